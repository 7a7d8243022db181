#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(DoHilbert, WholePeriodCosineBecomesSineBothDirections) {
    // m = 256 for both n: 8 whole periods (plus a constant, which the transform removes).
    for (int32_t n : {255, 256}) {
        for (int32_t direction : {0, 1, 7}) {
            std::vector<float> trace(n + 1), result(n + 1, 99.0f);
            for (int i = 0; i <= n; ++i) trace[i] = 3.0f + std::cos(2 * kPi * 8 * i / 256);
            EXPECT_EQ(DOHILBERT(trace.data(), result.data(), &n, &direction), 0);
            const double sign = direction == 1 ? -1 : 1;
            for (int i = 0; i < 256 && i <= n; ++i) {
                ASSERT_NEAR(result[i], sign * std::sin(2 * kPi * 8 * i / 256), 1e-5)
                    << "n=" << n << " direction=" << direction << " i=" << i;
            }
            // With n = 256, sample n lies past the transform: it comes back as 0, not as a
            // leftover spectrum value.
            if (n == 256) {
                EXPECT_EQ(result[256], 0.0f);
            }
        }
    }
}

TEST(DoHilbert, SingleSampleAndNegativeCount) {
    int32_t n = 0, direction = 0;
    float trace[1] = {4}, result[1] = {9};
    EXPECT_EQ(DOHILBERT(trace, result, &n, &direction), 0);
    EXPECT_EQ(result[0], 0.0f);  // only a zero-frequency line, which is removed
    n = -3;
    result[0] = 9;
    EXPECT_EQ(DOHILBERT(trace, result, &n, &direction), 0);
    EXPECT_EQ(result[0], 9.0f);
}

}  // namespace
