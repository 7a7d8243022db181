// The observable contract of the float transforms beyond plain accuracy: the smallest
// orders, scaling, ordering flags and the per-thread table cache.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "context.h"
#include "kelvo.h"

namespace {

// Draws n floats uniformly from [-1, 1) with a Mersenne Twister seeded by seed, so the same seed
// always yields the same vector and each order or test gets its own repeatable input.
std::vector<float> Noise(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<float> v(n);
    for (auto& x : v) x = d(gen);
    return v;
}

// The real transform writes a packed spectrum of n + 2 floats as (re, im) pairs for bins 0 to n/2.
// For one sample that is [x0, 0], so 99 becomes 0 and the third float is left alone. For [3, 5] it
// is DC 3 + 5 = 8 and Nyquist 3 - 5 = -2, both with zero imaginary parts.
TEST(RealTransforms, SmallestOrders) {
    float one[3] = {7, 99, 5};
    vlksRealFft(one, 0, VLK_FORWARD);
    EXPECT_EQ(one[0], 7);
    EXPECT_EQ(one[1], 0);
    EXPECT_EQ(one[2], 5);  // beyond the packed spectrum of one sample

    float two[4] = {3, 5, 99, 99};
    vlksRealFft(two, 1, VLK_FORWARD);
    EXPECT_EQ(std::vector<float>(two, two + 4), (std::vector<float>{8, 0, -2, 0}));

    // With N = 1 the inverse neither scales nor clears the second float, so both values survive.
    float same[2] = {4, 6};
    vlksCcsFft(same, 0, VLK_INVERSE);
    EXPECT_EQ(same[0], 4);
    EXPECT_EQ(same[1], 6);

    // Order 1 inverse reads p = DC real (6) and q = Nyquist real (2), ignores both imaginary slots
    // (123 and -7), and includes the 1/N factor.
    float packed[4] = {6, 123, 2, -7};
    vlksCcsFft(packed, 1, VLK_INVERSE);
    EXPECT_EQ(packed[0], 4);  // (p + q) / 2
    EXPECT_EQ(packed[1], 2);  // (p - q) / 2
}

// The buffer needs n + 2 floats for the packed spectrum. A constant 0.75 over 1024 samples gives
// DC 768, and every other float, including the Nyquist pair, is near zero. The default inverse
// divides by N and restores 0.75.
TEST(RealTransforms, ConstantSignalAndBack) {
    const int order = 10, n = 1 << order;
    std::vector<float> x(n + 2, 0.75f);
    vlksRealFft(x.data(), order, VLK_FORWARD);
    EXPECT_FLOAT_EQ(x[0], 0.75f * n);
    for (int i = 1; i < n + 2; ++i) ASSERT_NEAR(x[i], 0.0f, 1e-4f) << i;
    vlksCcsFft(x.data(), order, VLK_INVERSE);
    for (int i = 0; i < n; ++i) ASSERT_NEAR(x[i], 0.75f, 1e-6f) << i;
}

// The default inverse scales by 1/N, so a round trip returns x. VLK_NO_SCALE skips that, giving
// N·x, so the tolerance grows with n as well. Only the first n floats are compared, because the
// last two belong to the packed spectrum.
TEST(RealTransforms, RoundTripGivesTheInputBackAndNoScaleGivesItTimesN) {
    for (int order : {2, 3, 7, 12}) {
        const int n = 1 << order;
        auto x = Noise(n + 2, order);
        auto y = x;
        vlksRealFft(y.data(), order, VLK_FORWARD);
        vlksCcsFft(y.data(), order, VLK_INVERSE);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], x[i], 2e-6f) << order << " " << i;
        // The first round trip overwrote y in place, so the input is restored before the unscaled
        // pass.
        y = x;
        vlksRealFft(y.data(), order, VLK_FORWARD);
        vlksCcsFft(y.data(), order, VLK_INVERSE | VLK_NO_SCALE);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], x[i] * n, 2e-6f * n) << order << " " << i;
    }
}

// One point is its own transform in either direction. At order 1 the forward transform is a single
// butterfly: (1+2i) + (3+4i) = 4+6i, and (1+2i) - (3+4i) = -2-2i.
TEST(ComplexTransform, OrderZeroChangesNothingInEitherDirection) {
    VlkComplex v = {2.5f, -1.5f};
    vlkcFft(&v, 0, VLK_INVERSE);
    EXPECT_EQ(v.re, 2.5f);
    EXPECT_EQ(v.im, -1.5f);
    VlkComplex two[2] = {{1, 2}, {3, 4}};
    vlkcFft(two, 1, VLK_FORWARD);
    EXPECT_EQ(two[0].re, 4);
    EXPECT_EQ(two[0].im, 6);
    EXPECT_EQ(two[1].re, -2);
    EXPECT_EQ(two[1].im, -2);
}

// Mirrors the low `bits` bits of i and drops any higher bits. With bits = 3, 1 (001) becomes 4
// (100) and 6 (110) becomes 3 (011). The mapping is its own inverse.
unsigned Reverse(unsigned i, int bits) {
    unsigned r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    return r;
}

// The natural-order result is the reference. VLK_OUT_BIT_REVERSED must store bin i at Reverse(i).
// VLK_IN_BIT_REVERSED must take input scattered that way and still return bins in natural order.
TEST(ComplexTransform, OrderingFlags) {
    for (int order : {1, 2, 5, 8}) {
        const unsigned n = 1u << order;
        auto raw = Noise(2 * n, 100 + order);
        std::vector<VlkComplex> in(n), natural(n);
        // Consecutive noise values become the real and imaginary parts, seeded apart from the
        // real-transform tests.
        for (unsigned i = 0; i < n; ++i) in[i] = {raw[2 * i], raw[2 * i + 1]};
        natural = in;
        vlkcFft(natural.data(), order, VLK_FORWARD);

        auto flagged = in;  // 32 alone is the same as no ordering bit
        vlkcFft(flagged.data(), order, VLK_FORWARD | VLK_NATURAL_ORDER);
        for (unsigned i = 0; i < n; ++i) ASSERT_EQ(flagged[i].re, natural[i].re);

        auto outRev = in;
        vlkcFft(outRev.data(), order, VLK_FORWARD | VLK_OUT_BIT_REVERSED);
        for (unsigned i = 0; i < n; ++i) {
            ASSERT_NEAR(outRev[Reverse(i, order)].re, natural[i].re, 1e-5f);
            ASSERT_NEAR(outRev[Reverse(i, order)].im, natural[i].im, 1e-5f);
        }

        std::vector<VlkComplex> inRev(n);
        for (unsigned i = 0; i < n; ++i) inRev[Reverse(i, order)] = in[i];
        vlkcFft(inRev.data(), order, VLK_FORWARD | VLK_IN_BIT_REVERSED);
        for (unsigned i = 0; i < n; ++i) {
            ASSERT_NEAR(inRev[i].re, natural[i].re, 1e-5f);
            ASSERT_NEAR(inRev[i].im, natural[i].im, 1e-5f);
        }
    }
}

// Freeing twice first empties this thread's cache whatever earlier tests built, and a second free
// with nothing cached must be harmless. An order-11 real transform keys a split table at 11 and a
// complex twiddle table at the half order 10. VLK_INIT_ONLY builds both without data, a real
// transform then reuses the same pointers, and VLK_FREE_TABLES clears both along with the float
// scratch block. For the complex transform, the bit-reversed output flag adds a pair table that is
// freed together with the twiddles.
TEST(TableCache, InitOnlyBuildsAndFreeReleasesThisThreadsTables) {
    auto& ctx = kelvo::Context();
    vlksRealFft(nullptr, 11, VLK_FREE_TABLES);
    vlksRealFft(nullptr, 11, VLK_FREE_TABLES);  // nothing cached: nothing happens
    ASSERT_EQ(ctx.tables[kelvo::kRealSplit][11], nullptr);

    vlksRealFft(nullptr, 11, VLK_INIT_ONLY);
    void* split = ctx.tables[kelvo::kRealSplit][11];
    void* twiddles = ctx.tables[kelvo::kComplexTwiddle][10];
    EXPECT_NE(split, nullptr);
    EXPECT_NE(twiddles, nullptr);
    auto x = Noise((1 << 11) + 2, 5);
    vlksRealFft(x.data(), 11, VLK_FORWARD);
    EXPECT_EQ(ctx.tables[kelvo::kRealSplit][11], split);  // reused, not rebuilt
    EXPECT_EQ(ctx.tables[kelvo::kComplexTwiddle][10], twiddles);

    vlksRealFft(nullptr, 11, VLK_FREE_TABLES);
    EXPECT_EQ(ctx.tables[kelvo::kRealSplit][11], nullptr);
    EXPECT_EQ(ctx.tables[kelvo::kComplexTwiddle][10], nullptr);
    EXPECT_EQ(ctx.scratch[kelvo::kFloatScratch].block, nullptr);

    vlkcFft(nullptr, 9, VLK_INIT_ONLY | VLK_OUT_BIT_REVERSED);
    EXPECT_NE(ctx.tables[kelvo::kBitRevPairs][9], nullptr);
    vlkcFft(nullptr, 9, VLK_FREE_TABLES | VLK_OUT_BIT_REVERSED);
    EXPECT_EQ(ctx.tables[kelvo::kBitRevPairs][9], nullptr);
    EXPECT_EQ(ctx.tables[kelvo::kComplexTwiddle][9], nullptr);

    // Freeing ignores every other argument, even an order out of range.
    vlkcFft(nullptr, 77, VLK_FREE_TABLES);
    // The 16-bit real entry point also accepts the free flag, with scale mode 0 and a null factor
    // pointer.
    vlkwRealFft(nullptr, -3, VLK_FREE_TABLES, 0, nullptr);
}

}  // namespace
