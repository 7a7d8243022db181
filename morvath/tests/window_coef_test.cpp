/*
 * Checks RETURNWINDOWCOEF against windows computed here in double precision. Each case gives a
 * code and a length, and every coefficient must match its formula while the second array holds its
 * exact negative. Codes other than H and K, such as BH, empty or unknown, are expected to give
 * Blackman. Lengths one and two give all ones, and zero writes nothing.
 */
#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The float literal widened to double, so the reference uses the same rounded value the library
// passes.
const double kKaiserAlpha = 0.03f;  // the library's parameter, as a float

double Blackman(int i, int n) {
    const double t = 2 * kPi * i / (n - 1);
    return 0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2 * t);
}
double Hamming(int i, int n) { return 0.54 - 0.46 * std::cos(2 * kPi * i / (n - 1)); }
double Kaiser(int i, int n) {
    const double a = kKaiserAlpha;
    return std::cyl_bessel_i(0.0, a * std::sqrt(double(i) * (n - 1 - i))) /
           std::cyl_bessel_i(0.0, a * (n - 1) / 2.0);
}

TEST(ReturnWindowCoef, EachCodeGivesItsWindowAndItsNegative) {
    const struct {
        const char* code;
        int n;
        std::function<double(int, int)> expected;
    } cases[] = {
        {"B", 5, Blackman},
        {" h ", 64, Hamming},
        {"k", 64, Kaiser},
        {"BH", 16, Blackman},
        {"", 16, Blackman},
        {"?", 3, Blackman},
        // Kaiser beyond the kernel's 2534 values is computed here, to the same definition.
        {"K", 2534, Kaiser},
        {"K", 2535, Kaiser},
        {"K", 6000, Kaiser},
    };
    for (const auto& c : cases) {
        std::vector<float> window(c.n, -9), negative(c.n, -9);
        EXPECT_EQ(RETURNWINDOWCOEF(&c.n, window.data(), negative.data(), c.code), 0);
        for (int i = 0; i < c.n; ++i) {
            const double w = c.expected(i, c.n);
            // Absolute plus relative tolerance: Blackman's end values are 0.42 - 0.5 + 0.08 = 0,
            // where only the 1e-6 term allows float rounding.
            ASSERT_NEAR(window[i], w, 1e-6 + 2e-6 * w)
                << "'" << c.code << "' n=" << c.n << " i=" << i;
            ASSERT_EQ(negative[i], -window[i]);
        }
    }
}

TEST(ReturnWindowCoef, TooShortForAWindow) {
    for (int n : {1, 2}) {
        std::vector<float> window(n, -9), negative(n, -9);
        EXPECT_EQ(RETURNWINDOWCOEF(&n, window.data(), negative.data(), "H"), 0);
        EXPECT_EQ(window, std::vector<float>(n, 1.0f));
        EXPECT_EQ(negative, std::vector<float>(n, -1.0f));
    }
    int zero = 0;
    float untouched = 5;
    // One float serves as both outputs; a count of zero must return before writing to either.
    EXPECT_EQ(RETURNWINDOWCOEF(&zero, &untouched, &untouched, "B"), 0);
    EXPECT_EQ(untouched, 5.0f);
}

}  // namespace
