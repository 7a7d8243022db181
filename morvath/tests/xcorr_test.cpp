#include <gtest/gtest.h>
#include <morvath.h>

#include <algorithm>
#include <vector>

namespace {

struct Correlation {
    std::vector<float> out;
    float bScale = -7;
};

Correlation Correlate(const std::vector<float>& a, const std::vector<float>& b, int32_t n,
                      int32_t removeBias, int32_t normalize, float aScale = 1) {
    Correlation c;
    c.out.assign(2 * std::max(n, 0) + 2, -99);
    XCORR(a.data(), b.data(), &n, c.out.data(), &removeBias, &normalize, &c.bScale, &aScale);
    return c;
}

TEST(Xcorr, SelfCorrelationPeaksAtLagN) {
    const std::vector<float> a = {1, -2, 3, 0.5f, -1};
    const int32_t n = 5;
    const Correlation c = Correlate(a, a, n, 0, 1);
    EXPECT_FLOAT_EQ(c.bScale, 1 + 4 + 9 + 0.25f + 1);  // the autocorrelation peak
    EXPECT_FLOAT_EQ(c.out[n], 1.0f);
    EXPECT_EQ(std::max_element(c.out.begin(), c.out.begin() + 2 * n + 1) - c.out.begin(), n);
    EXPECT_EQ(c.out[2 * n + 1], 0.0f);
}

TEST(Xcorr, LagsAndScales) {
    // out(k) = sum aScale*a(m) * b(m + k - n): b delayed by 2 peaks at lag n + 2.
    const std::vector<float> a = {0, 1, 2, 0, 0, 0}, b = {0, 0, 0, 1, 2, 0};
    const int32_t n = 6;
    const Correlation raw = Correlate(a, b, n, 0, 0, 3);
    EXPECT_EQ(raw.bScale, 1.0f);
    const float expected[] = {0, 0, 0, 0, 0, 0, 0, 3 * 2, 3 * 5, 3 * 2, 0, 0, 0, 0};
    for (int k = 0; k < 2 * n + 2; ++k) EXPECT_NEAR(raw.out[k], expected[k], 1e-5) << k;

    // Removing the bias lifts the lags by the magnitude of their minimum.
    const std::vector<float> neg = {0, -1, -2, 0, 0, 0};
    const Correlation biased = Correlate(neg, b, n, 1, 0);
    for (int k = 0; k <= 2 * n; ++k) EXPECT_NEAR(biased.out[k], 5 - expected[k] / 3, 1e-5) << k;
    EXPECT_NEAR(biased.out[2 * n + 1], 0, 1e-6);  // past the lags the bias is not added
}

TEST(Xcorr, ReadsOnlyNValuesOfB) {
    // The value after b's n values is not part of the trace: it must not leak into lag n+1.
    const std::vector<float> a = {1, 2, 3};
    const std::vector<float> b = {4, 5, 6};
    const std::vector<float> bWithNeighbour = {4, 5, 6, 1000};
    EXPECT_EQ(Correlate(a, b, 3, 0, 0).out, Correlate(a, bWithNeighbour, 3, 0, 0).out);
}

TEST(Xcorr, DegenerateInputs) {
    // n = 0: nothing to correlate.
    const Correlation empty = Correlate({}, {}, 0, 1, 1);
    EXPECT_EQ(empty.out[0], 0.0f);
    EXPECT_EQ(empty.bScale, 1.0f);
    // All zeros: the maximum is 0, the values stay 0 (no division by zero).
    const Correlation zeros = Correlate({0, 0}, {0, 0}, 2, 0, 1);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(zeros.out[k], 0.0f);
    EXPECT_EQ(zeros.bScale, 0.0f);
}

}  // namespace
