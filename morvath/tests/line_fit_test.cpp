/*
 * Checks LINLEASTSQUARES against a table of point sets, each with the status, slope and intercept
 * it should give, then checks a fit over large x values. A fit returns 1; a refusal returns -1 and
 * leaves slope and intercept at 0.
 */
#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

namespace {

struct FitCase {
    const char* name;
    std::vector<float> x, y;
    int32_t status;
    float slope, intercept;
};

TEST(LinLeastSquares, FitsAndDegenerateCases) {
    // For "noisy points" the means are x 1.5 and y 2; Sxy = 6 and Sxx = 5, so slope 1.2 and
    // intercept 2 - 1.2 * 1.5 = 0.2.
    const FitCase cases[] = {
        {"exact line", {0, 1, 2}, {1, 3, 5}, 1, 2, 1},
        {"noisy points", {0, 1, 2, 3}, {0, 2, 2, 4}, 1, 1.2f, 0.2f},
        {"falling line", {-2, 0, 2}, {5, 1, -3}, 1, -2, 1},
        {"equal x", {4, 4, 4}, {1, 2, 3}, -1, 0, 0},
        {"one point", {1}, {7}, -1, 0, 0},
        {"no points", {}, {}, -1, 0, 0},
        // A point that is not a number is no point on a line: refused, not a NaN slope.
        {"NaN y", {0, 1, 2}, {1, NAN, 5}, -1, 0, 0},
        {"NaN x", {0, NAN, 2}, {1, 3, 5}, -1, 0, 0},
        {"infinite y", {0, 1, 2}, {1, 3, INFINITY}, -1, 0, 0},
        {"slope past the float range", {0, 1e-30f}, {0, 3e38f}, -1, 0, 0},
    };
    for (const FitCase& c : cases) {
        // Starting at 99 shows that a refused fit still overwrites both outputs with 0.
        float slope = 99, intercept = 99;
        EXPECT_EQ(LINLEASTSQUARES(c.x.data(), c.y.data(), static_cast<int32_t>(c.x.size()), &slope,
                                  &intercept),
                  c.status)
            << c.name;
        EXPECT_NEAR(slope, c.slope, 1e-6) << c.name;
        EXPECT_NEAR(intercept, c.intercept, 1e-6) << c.name;
    }
}

TEST(LinLeastSquares, SumsInDoublePrecision) {
    // Large x values: single-precision sums of x^2 would cancel in the determinant.
    std::vector<float> x, y;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(10000.0f + i);
        y.push_back(0.5f * i + 3.0f);
    }
    float slope = 0, intercept = 0;
    ASSERT_EQ(LINLEASTSQUARES(x.data(), y.data(), 1000, &slope, &intercept), 1);
    EXPECT_NEAR(slope, 0.5, 1e-6);
    // With x = 10000 + i, y = 0.5 * (x - 10000) + 3, so the intercept is 3 - 5000.
    EXPECT_NEAR(intercept, 3.0 - 5000.0, 1e-2);
}

}  // namespace
