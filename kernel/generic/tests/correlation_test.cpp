// Auto- and cross-correlation against their defining sums, through both the direct and
// the FFT method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kelvo.h"

namespace {

// Deterministic uniform samples in [-1, 1); the callers derive their seeds from the lengths, so
// each case sees fixed data.
std::vector<float> Noise(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<float> v(n);
    for (auto& x : v) x = d(gen);
    return v;
}

// The defining sum in double: entry k - lo is the sum over m of a[m] b[m + k], skipping terms
// where m + k falls outside b, for every lag from lo to hi.
std::vector<double> CrossSums(const std::vector<float>& a, const std::vector<float>& b, int lo,
                              int hi) {
    std::vector<double> r;
    for (long k = lo; k <= hi; ++k) {
        double s = 0;
        for (long m = 0; m < static_cast<long>(a.size()); ++m)
            if (m + k >= 0 && m + k < static_cast<long>(b.size())) s += double(a[m]) * b[m + k];
        r.push_back(s);
    }
    return r;
}

TEST(CrossCorr, TwoByTwoExample) {
    float a[] = {1, 2}, b[] = {3, 4}, d[3];
    vlksCrossCorr(a, 2, b, 2, d, -1, 1);
    // Lag -1 is a[1] b[0] = 6, lag 0 is 1·3 + 2·4 = 11, and lag 1 is a[0] b[1] = 4.
    EXPECT_EQ(std::vector<float>(d, d + 3), (std::vector<float>{6, 11, 4}));
}

TEST(CrossCorr, MatchesTheSumsForShortAndLongInputs) {
    // Short inputs and few lags go the direct way; long inputs with many lags the FFT way.
    struct Case {
        int lenA, lenB, lo, hi;
    } cases[] = {
        {5, 3, -6, 6},
        {1, 1, 0, 0},
        {300, 200, -250, 250},
        {4000, 3000, -10, 900},
        {2000, 2500, -1999, 2499},
        {1000, 50, 40, 300},
        {64, 4096, -100, 4000},
    };
    for (const auto& c : cases) {
        auto a = Noise(c.lenA, c.lenA), b = Noise(c.lenB, c.lenB + 1);
        // Prefilled with 123 so any entry the call leaves unwritten fails the comparison.
        std::vector<float> d(c.hi - c.lo + 1, 123.0f);
        vlksCrossCorr(a.data(), c.lenA, b.data(), c.lenB, d.data(), c.lo, c.hi);
        auto want = CrossSums(a, b, c.lo, c.hi);
        // Rounding error in a sum of random terms grows with the square root of its length, so the
        // absolute tolerance scales with the shorter input.
        const double scale = std::sqrt(double(std::min(c.lenA, c.lenB)));
        for (std::size_t i = 0; i < d.size(); ++i)
            ASSERT_NEAR(d[i], want[i], 2e-6 * scale + 1e-6 * std::fabs(want[i]))
                << c.lenA << "x" << c.lenB << " lag " << c.lo + long(i);
    }
}

TEST(CrossCorr, LagsFarOutsideTheDataAreZero) {
    float a[] = {1, 2, 3}, b[] = {4, 5};
    std::vector<float> d(7, 9.0f);
    vlksCrossCorr(a, 3, b, 2, d.data(), -6, 0);  // lags -6 ... -3 overlap nothing
    // Lag -2 is 3·4 = 12, lag -1 is 2·4 + 3·5 = 23, and lag 0 is 1·4 + 2·5 = 14; the earlier lags
    // overlap nothing and read 0.
    EXPECT_EQ(d, (std::vector<float>{0, 0, 0, 0, 12, 23, 14}));
    std::vector<float> far(2, 9.0f);
    // Lags a million beyond the data still produce zeros rather than an error.
    vlksCrossCorr(a, 3, b, 2, far.data(), 1000000, 1000001);
    EXPECT_EQ(far, (std::vector<float>{0, 0}));
}

TEST(AutoCorr, UnbiasedExample) {
    float x[] = {1, 2, 3}, d[3];
    vlksAutoCorr(x, 3, d, 3, VLK_AUTOCORR_UNBIASED);
    // Unbiased divides lag k by len - k: lag 0 is 14/3, lag 1 is (2 + 6)/2, and lag 2 is 3/1.
    EXPECT_FLOAT_EQ(d[0], 14.0f / 3);
    EXPECT_FLOAT_EQ(d[1], 8.0f / 2);
    EXPECT_FLOAT_EQ(d[2], 3.0f / 1);
}

TEST(AutoCorr, NormalisationsAndBothMethods) {
    for (int len : {10, 5000}) {
        for (int lags : {1, 7, 600}) {
            if (lags > len) continue;
            auto x = Noise(len, len + lags);
            auto want = CrossSums(x, x, 0, lags - 1);
            for (int type : {0, 1, 2}) {
                std::vector<float> d(lags);
                vlksAutoCorr(x.data(), len, d.data(), lags, type);
                for (int k = 0; k < lags; ++k) {
                    // Type 0 keeps the raw sum, type 1 divides by len, and type 2 divides by len -
                    // k; in the normalised types the tolerance shrinks with the divisor.
                    double w = want[k] / (type == 0 ? 1.0 : type == 1 ? len : len - k);
                    double scale =
                        type == 0 ? std::sqrt(double(len)) : 1.0 / std::sqrt(double(len - k));
                    ASSERT_NEAR(d[k], w, 3e-6 * scale + 1e-6 * std::fabs(w))
                        << len << " " << lags << " type " << type << " lag " << k;
                }
            }
        }
    }
}

}  // namespace
