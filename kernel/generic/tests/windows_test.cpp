// The window functions against their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kelvo.h"

namespace {

// An all-ones input makes each output element equal to the window weight itself.
std::vector<float> Ones(int n) { return std::vector<float>(n, 1.0f); }

void ExpectValues(const std::vector<float>& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST(Windows, ThreePointExamples) {
    auto v = Ones(3);
    vlksWinHann(v.data(), 3);
    ExpectValues(v, {0, 1, 0}, 1e-7);
    v = Ones(3);
    vlksWinHamming(v.data(), 3);
    ExpectValues(v, {0.08, 1, 0.08}, 1e-7);
    v = Ones(3);
    vlksWinBlackmanStd(v.data(), 3);
    ExpectValues(v, {0, 1, 0}, 1e-7);
}

// The step is 2/(n-1). n = 5 gives 0, 0.5, 1 exactly, hence the zero tolerance. n = 4 has no
// centre, so the weight 2/3 appears twice.
TEST(Windows, Bartlett) {
    auto v = Ones(5);
    vlksWinBartlett(v.data(), 5);
    ExpectValues(v, {0, 0.5, 1, 0.5, 0}, 0);
    v = Ones(4);
    vlksWinBartlett(v.data(), 4);
    ExpectValues(v, {0, 2.0 / 3, 2.0 / 3, 0}, 1e-7);
}

// Lengths 4 to 4097 cover even and odd sizes and a long cosine recurrence. Exact symmetry is
// required because each weight is computed once and written to both mirrored positions.
TEST(Windows, LongWindowsFollowTheirFormulas) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        std::function<void(float*, int)> apply;
        std::function<double(int, int)> w;
    } cases[] = {
        {"Hann", vlksWinHann,
         [&](int i, int n) { return 0.5 - 0.5 * std::cos(2 * pi * i / (n - 1)); }},
        {"Hamming", vlksWinHamming,
         [&](int i, int n) { return 0.54 - 0.46 * std::cos(2 * pi * i / (n - 1)); }},
        {"BlackmanStd", vlksWinBlackmanStd,
         [&](int i, int n) {
             double t = 2 * pi * i / (n - 1);
             return 0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2 * t);
         }},
        {"Blackman(0.3)", [](float* v, int n) { vlksWinBlackman(v, n, 0.3f); },
         [&](int i, int n) {
             // a is 0.3f widened to double, matching the float parameter the window receives, not
             // the exact decimal 0.3.
             double t = 2 * pi * i / (n - 1), a = 0.3f;
             return (0.5 + 0.5 * a) - 0.5 * std::cos(t) - 0.5 * a * std::cos(2 * t);
         }},
        {"BlackmanOpt", vlksWinBlackmanOpt,
         [&](int i, int n) {
             // The optimal Blackman uses alpha = -(0.5 / cos(π/(n-1)))².
             double x = 0.5 / std::cos(pi / (n - 1)), a = -x * x;
             double t = 2 * pi * i / (n - 1);
             return (0.5 + 0.5 * a) - 0.5 * std::cos(t) - 0.5 * a * std::cos(2 * t);
         }},
    };
    for (const auto& c : cases) {
        for (int n : {4, 7, 1000, 4097}) {
            auto v = Ones(n);
            c.apply(v.data(), n);
            for (int i = 0; i < n; ++i) {
                ASSERT_NEAR(v[i], c.w(i, n), 2e-7) << c.name << " n " << n << " i " << i;
                ASSERT_EQ(v[i], v[n - 1 - i]) << c.name << " not symmetric";
            }
        }
    }
}

TEST(Windows, BlackmanOptOnThreeUsesAQuarter) {
    // x = 0.5, alpha = -0.25: w(0) = 0.375 - 0.5 + 0.125 = 0.
    auto v = Ones(3);
    vlksWinBlackmanOpt(v.data(), 3);
    ExpectValues(v, {0, 1, 0}, 1e-7);
}

// Each element is multiplied by its weight: 2·0.5 = 1, 2·1 = 2, and -4·0 = 0.
TEST(Windows, WindowMultipliesTheData) {
    std::vector<float> v = {2, 2, 2, 2, -4};
    vlksWinBartlett(v.data(), 5);
    ExpectValues(v, {0, 1, 2, 1, 0}, 0);
}

// I0 is even, so the absolute value changes nothing mathematically and keeps the library call on
// non-negative arguments.
double I0(double x) { return std::cyl_bessel_i(0.0, std::fabs(x)); }

// With alpha 0 every weight is I0(0)/I0(0) = 1, so the data is left unchanged exactly. Otherwise
// weight i is I0(alpha·√(i(n-1-i))) divided by the centre value I0(alpha(n-1)/2). Negative alpha
// matches positive alpha because I0 is even.
TEST(Windows, Kaiser) {
    auto v = std::vector<float>{3, -1, 2, 5};
    vlksWinKaiser(v.data(), 4, 0.0f);
    ExpectValues(v, {3, -1, 2, 5}, 0);

    for (float alpha : {0.1f, 0.5f, -0.5f, 2.0f}) {
        const int n = 33;
        v = Ones(n);
        vlksWinKaiser(v.data(), n, alpha);
        for (int i = 0; i < n; ++i) {
            double want =
                I0(alpha * std::sqrt(double(i) * (n - 1 - i))) / I0(alpha * (n - 1) / 2.0);
            // The polynomial approximation of I0 is good to about 2e-7 relative.
            ASSERT_NEAR(v[i], want, 1e-6 * want + 1e-9) << alpha << " " << i;
        }
    }
    // The largest accepted parameter: (n-1)|alpha|/2 = 38.
    v = Ones(20);
    // With n = 20 and alpha 4, (20-1)·4/2 = 38, exactly the limit. The edge weight is
    // I0(0)/I0(38), and the even length pairs 9 with 10.
    vlksWinKaiser(v.data(), 20, 4.0f);
    EXPECT_FLOAT_EQ(v[0], static_cast<float>(1 / I0(38)));
    EXPECT_EQ(v[9], v[10]);
}

}  // namespace
