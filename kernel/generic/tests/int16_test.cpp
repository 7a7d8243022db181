// The 16-bit transforms: conversion through floats and back under each scale mode, and
// the exact integer sums of the smallest orders.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvo.h"

namespace {

// Eight samples of 5000 put 40000 at DC, above the int16 maximum, so block scaling shifts right
// once: factor becomes 1 and DC becomes 20000. The 99 passed in is overwritten, so factor is only
// an output here. Eight samples of 100 give 800, which fits, so factor is 0.
TEST(RealFft16, BlockScalingHalvesWhenThePeakIs40000) {
    std::vector<int16_t> x(8 + 2, 5000);
    int32_t factor = 99;
    vlkwRealFft(x.data(), 3, VLK_FORWARD, VLK_SCALE_BLOCK, &factor);
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(x[0], 20000);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(x[i], 0) << i;

    // In range: no shift.
    std::vector<int16_t> y(8 + 2, 100);
    vlkwRealFft(y.data(), 3, VLK_FORWARD, VLK_SCALE_BLOCK, &factor);
    EXPECT_EQ(factor, 0);
    EXPECT_EQ(y[0], 800);
}

// FIXED shifts right by factor and truncates toward zero: 1000/8 = 125, 1001/8 = 125.125 → 125,
// and -1001/8 → -125 rather than -126. A factor of -1 doubles the value: 40000 wraps to 40000 -
// 65536 = -25536 under FIXED, and clamps under FIXED_SAT.
TEST(RealFft16, ScaleModes) {
    // x = [a, 0, 0, 0] gives X[k] = a for every k: the conversion alone decides the result.
    struct Case {
        int16_t a;
        int32_t mode, factor;
        int16_t want;
    } cases[] = {
        {30000, VLK_SCALE_ROUND, 0, 30000},
        {-32768, VLK_SCALE_SATURATE, 0, -32768},
        {1000, VLK_SCALE_FIXED, 3, 125},
        {1001, VLK_SCALE_FIXED, 3, 125},  // truncated
        {-1001, VLK_SCALE_FIXED, 3, -125},
        {20000, VLK_SCALE_FIXED, -1, -25536},     // 40000 keeps its low 16 bits
        {20000, VLK_SCALE_FIXED_SAT, -1, 32767},  // 40000 saturates
        {-20000, VLK_SCALE_FIXED_SAT, -1, -32768},
        {1234, 8, 0, 1234},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case, since the transform works in place.
        std::vector<int16_t> x(4 + 2, 0);
        x[0] = c.a;
        int32_t factor = c.factor;
        vlkwRealFft(x.data(), 2, VLK_FORWARD, c.mode, &factor);
        EXPECT_EQ(x[0], c.want) << c.a << " mode " << c.mode << " factor " << c.factor;
        // x[2] and x[4] are the real parts of bins 1 and 2, and x[1] is the imaginary part of DC.
        EXPECT_EQ(x[2], c.want);
        EXPECT_EQ(x[4], c.want);
        EXPECT_EQ(x[1], 0);
    }
}

// Ties go to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2, -1.5 → -2. A null factor pointer is
// accepted in round mode.
TEST(RealFft16, RoundingIsToNearestEven) {
    // Inverse of order 2 divides by 4: [2, 0, 0, 0] gives 0.5 everywhere, [6,0,0,0] 1.5.
    for (auto [in, want] : {std::pair<int16_t, int16_t>{2, 0}, {6, 2}, {10, 2}, {-6, -2}}) {
        std::vector<int16_t> x = {in, 0, 0, 0, 0, 0};
        vlkwRealFft(x.data(), 2, VLK_INVERSE, VLK_SCALE_ROUND, nullptr);
        EXPECT_EQ(x[0], want) << in;
    }
}

// At order 0 the single sample is kept and the DC imaginary slot is cleared from 55 to 0. At order
// 1 the sum 40000 saturates under round mode while the difference 20000 fits, and the trailing 9s
// are overwritten by the imaginary parts.
TEST(RealFft16, SmallestOrdersAreExactSums) {
    int16_t one[2] = {-7, 55};
    vlkwRealFft(one, 0, VLK_FORWARD, VLK_SCALE_ROUND, nullptr);
    EXPECT_EQ(one[0], -7);
    EXPECT_EQ(one[1], 0);

    int16_t two[4] = {30000, 10000, 9, 9};
    vlkwRealFft(two, 1, VLK_FORWARD, VLK_SCALE_ROUND, nullptr);
    EXPECT_EQ(two[0], 32767);  // 40000 saturates
    EXPECT_EQ(two[2], 20000);
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(two[3], 0);

    // Block scaling shifts the whole spectrum by one instead of saturating, so both bins halve:
    // 40000 → 20000 and 20000 → 10000.
    int16_t block[4] = {30000, 10000};
    int32_t factor = 0;
    vlkwRealFft(block, 1, VLK_FORWARD, VLK_SCALE_BLOCK, &factor);
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(block[0], 20000);
    EXPECT_EQ(block[2], 10000);

    int16_t inv[4] = {3, 4};
    vlkwRealFft(inv, 1, VLK_INVERSE, VLK_SCALE_ROUND, nullptr);
    EXPECT_EQ(inv[0], 4);  // (7 + 1) >> 1
    EXPECT_EQ(inv[2], 0);  // (-1 + 1) >> 1

    // The fixed shift of 2 divides each part by 4: -300 → -75 and 17 / 4 = 4.25 → 4.
    VlkComplex16 v = {-300, 17};
    int32_t shift = 2;
    vlkvFft(&v, 0, VLK_FORWARD, VLK_SCALE_FIXED, &shift);
    EXPECT_EQ(v.re, -75);
    EXPECT_EQ(v.im, 4);
}

// Inputs stay within |re| ≤ 100 and im < 50, so no bin of 64 samples can exceed about 64·112 ≈
// 7200 and no saturation occurs. Round mode must then equal nearbyint, which rounds to nearest
// even in the default mode, of the float result.
TEST(ComplexFft16, MatchesTheFloatTransform) {
    const int order = 6, n = 1 << order;
    std::vector<VlkComplex16> v(n);
    std::vector<VlkComplex> f(n);
    for (int i = 0; i < n; ++i) {
        v[i] = {static_cast<int16_t>((i * 37) % 200 - 100), static_cast<int16_t>((i * 11) % 50)};
        f[i] = {static_cast<float>(v[i].re), static_cast<float>(v[i].im)};
    }
    vlkvFft(v.data(), order, VLK_FORWARD, VLK_SCALE_ROUND, nullptr);
    vlkcFft(f.data(), order, VLK_FORWARD);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(v[i].re, static_cast<int16_t>(std::nearbyint(f[i].re))) << i;
        EXPECT_EQ(v[i].im, static_cast<int16_t>(std::nearbyint(f[i].im))) << i;
    }
    // And back, scaled by 1/N in floats before the conversion.
    vlkvFft(v.data(), order, VLK_INVERSE, VLK_SCALE_ROUND, nullptr);
    // A tolerance of 1 allows for the rounding already applied to the forward spectrum.
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(v[i].re, (i * 37) % 200 - 100, 1) << i;
        EXPECT_NEAR(v[i].im, (i * 11) % 50, 1) << i;
    }
}

// VLK_INIT_ONLY needs no data, scale mode or factor, and returns status 0 on success.
TEST(ComplexFft16, InitOnlyReturnsTheStatus) {
    EXPECT_EQ(vlkvFft(nullptr, 10, VLK_INIT_ONLY, 0, nullptr), 0);
    EXPECT_EQ(vlkwRealFft(nullptr, 10, VLK_INIT_ONLY, 0, nullptr), 0);
}

}  // namespace
