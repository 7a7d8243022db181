/*
 * Tests the exported sample converters, the two's-complement decoders and MAXARRAY against
 * expected floats. Sources are built as big- or little-endian byte images of floats or integers.
 * Convert runs a converter over them with one guard element past the end and returns the status,
 * the samples, and the factor the converter wrote back. Same compares floats so that NaN matches
 * NaN. The cases cover normalising to the peak or to the larger of factor and peak, fixed and
 * plain copies, empty and null input, every length from 0 to 37, and non-finite samples.
 */
#include "segd/sample_convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "varnel.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Floats = std::vector<float>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Writes v most significant byte first; PutLittle writes the reverse order, so the same values
// serve both byte orders.
void PutBig(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
void PutLittle(Bytes& b, uint32_t v) {
    for (int s = 0; s <= 24; s += 8) b.push_back(static_cast<uint8_t>(v >> s));
}

Bytes BigSingles(const Floats& v) {
    Bytes b;
    for (float x : v) PutBig(b, std::bit_cast<uint32_t>(x));
    return b;
}
Bytes LittleSingles(const Floats& v) {
    Bytes b;
    for (float x : v) PutLittle(b, std::bit_cast<uint32_t>(x));
    return b;
}

using Converter = int32_t (*)(const uint8_t*, const int32_t*, float*, float*);

struct Result {
    int32_t status;
    Floats samples;
    float factor;
};

// The sample count is the byte count divided by 4, so any leftover bytes are ignored. The factor
// goes in by pointer and comes back with whatever the converter left in it.
Result Convert(Converter f, const Bytes& src, float factor) {
    const int32_t n = static_cast<int32_t>(src.size() / 4);
    Floats dst(static_cast<std::size_t>(n) + 1, 99.0f);  // one guard element past the end
    const int32_t status = f(src.data(), &n, dst.data(), &factor);
    EXPECT_EQ(dst.back(), 99.0f) << "wrote past the last sample";
    dst.pop_back();
    return {status, dst, factor};
}

// The same value, NaN equal to NaN.
bool Same(float a, float b) { return std::isnan(a) ? std::isnan(b) : a == b; }

}  // namespace

// Samples are divided by the peak alone, whatever factor is passed: factor 3 still turns 2 and -4
// into 0.5 and -1. An all-zero or empty trace returns -1 with factor 0. With an infinite sample
// the peak is infinite, so Inf/Inf gives NaN and 1/Inf gives 0.
TEST(SampleConverters, BigSingleNormalisesToThePeak) {
    struct Case {
        float factorIn;
        Floats in;
        int32_t status;
        Floats out;
        float factorOut;
    } cases[] = {
        {1, {2, -4}, 0, {0.5f, -1}, 1},
        {3, {2, -4}, 0, {0.5f, -1}, 12},
        {0, {2, -4}, 0, {0.5f, -1}, 1},  // a factor of 0 is taken as 1
        {1, {0, 0, 0}, -1, {0, 0, 0}, 0},
        {5, {}, -1, {}, 0},
        {1, {kNaN, 2, -8}, 0, {kNaN, 0.25f, -1}, 1},  // NaN never becomes the peak
        {2, {kInf, 1}, 0, {kNaN, 0}, kInf},
    };
    for (const auto& c : cases) {
        const Result r = Convert(ARRAYBIGSINGLETOLITTLENORM, BigSingles(c.in), c.factorIn);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(Same(r.factor, c.factorOut)) << r.factor;
        ASSERT_EQ(r.samples.size(), c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i)
            EXPECT_TRUE(Same(r.samples[i], c.out[i])) << i << ": " << r.samples[i];
    }
}

// The fixed converter divides each sample by the given factor, 1.5 / 0.5 = 3, and leaves infinity
// as it is. The not-normalised one copies the samples and raises the peak to their largest
// magnitude, infinity included. The plain one only copies.
TEST(SampleConverters, FixedNotNormAndPlain) {
    const Bytes src = BigSingles({1.5f, -3, 0, kInf});
    const int32_t n = 4;
    Floats dst(4);

    const float half = 0.5f;
    EXPECT_EQ(ARRAYBIGSINGLETOLITTLEFIXED(src.data(), &n, dst.data(), &half), 0);
    EXPECT_EQ(dst, (Floats{3, -6, 0, kInf}));

    float peak = 1;
    EXPECT_EQ(ARRAYBIGSINGLETOLITTLENOTNORM(src.data(), &n, dst.data(), &peak), 0);
    EXPECT_EQ(dst, (Floats{1.5f, -3, 0, kInf}));
    EXPECT_EQ(peak, kInf);
    const int32_t three = 3;
    peak = 10;  // keeps the larger of the value passed in and the samples' peak
    ARRAYBIGSINGLETOLITTLENOTNORM(src.data(), &three, dst.data(), &peak);
    EXPECT_EQ(peak, 10);
    peak = 1;
    ARRAYBIGSINGLETOLITTLENOTNORM(src.data(), &three, dst.data(), &peak);
    EXPECT_EQ(peak, 3);

    std::fill(dst.begin(), dst.end(), 0.0f);
    EXPECT_EQ(arraybigsingletolittle(src.data(), &n, dst.data()), 0);
    EXPECT_EQ(dst, (Floats{1.5f, -3, 0, kInf}));
}

// The three converters that divide by the larger of the caller's factor and the peak.
TEST(SampleConverters, NormaliseFromTheCallersFactor) {
    // For 2 and -4 with factor 8, the larger of 8 and 4 is 8, giving 0.25 and -0.5. In every case
    // the returned factor equals the factor passed times the divisor: 8 × 8 = 64, 2 × 200 = 400,
    // and -1 × 0 = -0.0 for the all-zero trace. The integer bytes read as 100 and -200
    // (0xFFFFFF38). 0x80000000 is -2147483648, whose magnitude becomes the float 2147483648.
    struct Case {
        Converter f;
        Bytes in;
        float factorIn;
        int32_t status;
        Floats out;
        float factorOut;
    } cases[] = {
        {ARRAYLITTLESINGLETOLITTLENORM, LittleSingles({0.25f, -0.5f}), 1, 0, {0.25f, -0.5f}, 1},
        {ARRAYLITTLESINGLETOLITTLENORM, LittleSingles({2, -4}), 1, 0, {0.5f, -1}, 4},
        {ARRAYLITTLESINGLETOLITTLENORM, LittleSingles({2, -4}), 0, 0, {0.5f, -1}, 0},
        {ARRAYLITTLESINGLETOLITTLENORM, LittleSingles({2, -4}), 8, 0, {0.25f, -0.5f}, 64},
        {ARRAYLITTLESINGLETOLITTLENORM, LittleSingles({0, 0}), 1, 0, {0, 0}, 1},
        // A negative factor lets an all-zero trace give a zero divisor.
        {ARRAYLITTLESINGLETOLITTLENORM, LittleSingles({0, 0}), -1, -1, {0, 0}, -0.0f},
        {ARRAYLITTLELONGINTTOLITTLESINGLENORM,
         {100, 0, 0, 0, 0x38, 0xFF, 0xFF, 0xFF},
         1,
         0,
         {0.5f, -1},
         200},
        {ARRAYBIGLONGINTTOLITTLESINGLENORM,
         {0, 0, 0, 100, 0xFF, 0xFF, 0xFF, 0x38},
         2,
         0,
         {0.5f, -1},
         400},
        {ARRAYBIGLONGINTTOLITTLESINGLENORM,
         {0x80, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF},
         1,
         0,
         {-1, 1},
         2147483648.0f},
    };
    for (const auto& c : cases) {
        const Result r = Convert(c.f, c.in, c.factorIn);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.factor, c.factorOut);
        EXPECT_EQ(r.samples, c.out);
    }
}

// Every length across the vector width and its tail, against a sample-by-sample reference,
// with NaN and infinite samples in every position.
TEST(SampleConverters, AllLengthsMatchASampleBySampleReference) {
    // Special = -1 means no special sample. Otherwise one sample is replaced, NaN at odd positions
    // and -Inf at even ones.
    for (int n = 0; n <= 37; ++n) {
        for (int special = -1; special < n; ++special) {
            Floats v;
            for (int i = 0; i < n; ++i) v.push_back(static_cast<float>((i * 37 % 23) - 11) * 0.75f);
            if (special >= 0) v[static_cast<std::size_t>(special)] = special % 2 ? kNaN : -kInf;

            // The reference peak skips NaN, because a comparison with NaN is false, but a -Inf
            // sample makes it infinite.
            float peak = 0;
            for (float x : v)
                if (std::fabs(x) > peak) peak = std::fabs(x);
            const float divisor = std::max(peak, 1.0f);

            const Result big = Convert(ARRAYBIGSINGLETOLITTLENORM, BigSingles(v), 1);
            const Result little = Convert(ARRAYLITTLESINGLETOLITTLENORM, LittleSingles(v), 1);
            // The big-endian converter fails only on a zero peak, and then its samples equal the
            // inputs.
            EXPECT_EQ(big.status, peak == 0 ? -1 : 0);
            EXPECT_TRUE(Same(little.factor, divisor));
            for (int i = 0; i < n; ++i) {
                const float x = v[static_cast<std::size_t>(i)];
                EXPECT_TRUE(Same(big.samples[static_cast<std::size_t>(i)], peak ? x / peak : x))
                    << n << "/" << i;
                EXPECT_TRUE(Same(little.samples[static_cast<std::size_t>(i)], x / divisor))
                    << n << "/" << i;
            }
            // Starting from peak 0, the not-normalised converter must report the reference peak
            // and write nothing past n.
            float notPeak = 0;
            Floats plain(v.size() + 1, 99.0f);
            ARRAYBIGSINGLETOLITTLENOTNORM(BigSingles(v).data(), &n, plain.data(), &notPeak);
            EXPECT_TRUE(Same(notPeak, peak));
            EXPECT_EQ(plain.back(), 99.0f);

            // Integer sources: the same values as whole numbers.
            Bytes bigInts, littleInts;
            float intPeak = 1;
            for (int i = 0; i < n; ++i) {
                // k stays within -1000 to 1000, so every integer is exact in a float, and intPeak,
                // starting at 1, equals the divisor for factor 1.
                const int32_t k = (i * 7919 % 2001) - 1000;
                PutBig(bigInts, static_cast<uint32_t>(k));
                PutLittle(littleInts, static_cast<uint32_t>(k));
                intPeak = std::max(intPeak, static_cast<float>(std::abs(k)));
            }
            const Result bi = Convert(ARRAYBIGLONGINTTOLITTLESINGLENORM, bigInts, 1);
            const Result li = Convert(ARRAYLITTLELONGINTTOLITTLESINGLENORM, littleInts, 1);
            EXPECT_EQ(bi.factor, intPeak);
            EXPECT_EQ(bi.samples, li.samples);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(bi.samples[static_cast<std::size_t>(i)],
                          static_cast<float>((i * 7919 % 2001) - 1000) / intPeak);
        }
    }
}

// A negative count returns 0 and writes nothing, even with a null source, while a null count
// pointer gives -1; dst keeps its 7s throughout.
TEST(SampleConverters, NothingToConvert) {
    const Bytes src = BigSingles({1, 2});
    Floats dst(2, 7.0f);
    const int32_t negative = -5;
    float factor = 3;
    EXPECT_EQ(ARRAYBIGSINGLETOLITTLEFIXED(src.data(), &negative, dst.data(), &factor), 0);
    EXPECT_EQ(ARRAYBIGSINGLETOLITTLENORM(src.data(), nullptr, dst.data(), &factor), -1);
    EXPECT_EQ(arraybigsingletolittle(nullptr, &negative, dst.data()), 0);
    EXPECT_EQ(dst, (Floats{7, 7}));
}

// The sign comes from the top bit of the first of each 3 bytes: 7FFFFF is 8388607, 800000 is
// -8388608, FFFFFF is -1 and 000100 is 256. The fifth element is a guard.
TEST(SampleConverters, TwosComplementDecoders) {
    const Bytes b24 = {0x7F, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00};
    Floats out(5, 99.0f);
    varnel::DecodeBigInt24(b24.data(), 4, out.data());
    EXPECT_EQ(out, (Floats{8388607, -8388608, -1, 256, 99}));

    Bytes b32;
    const int32_t ints[] = {0, 1, -1, 256, -2147483647 - 1, 2147483647, 123456789, -70000, 3, -3};
    for (int32_t v : ints) PutBig(b32, static_cast<uint32_t>(v));
    Floats out32(11, 99.0f);
    varnel::DecodeBigInt32(b32.data(), 10, out32.data());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out32[static_cast<std::size_t>(i)], static_cast<float>(ints[i]));
    EXPECT_EQ(out32[10], 99.0f);
    EXPECT_EQ(out32[5], 2147483648.0f);  // rounded to the nearest float
}

// {1, Inf, -Inf, NaN, 0, ..., -4} peaks at 4, and {NaN, NaN} at 0. The count, not the vector size,
// bounds the scan, and a null array gives 0 even with count 3.
TEST(SampleConverters, MaxArrayIgnoresNonFiniteSamples) {
    struct Case {
        Floats a;
        float peak;
    } cases[] = {
        {{}, 0},
        {{-3, 3, 2}, 3},
        {{1, -7, 2, 5, 0, 0, 0, 0, 0, -6.5f}, 7},
        {{kNaN, 2, -1}, 2},
        {{1, kInf, -kInf, kNaN, 0, 0, 0, 0, 0, -4}, 4},
        {{kNaN, kNaN}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(varnel::MAXARRAY(c.a.data(), static_cast<int32_t>(c.a.size())), c.peak);
    const Floats some = {5, -9};
    EXPECT_EQ(varnel::MAXARRAY(some.data(), 1), 5);  // only the elements counted
    EXPECT_EQ(varnel::MAXARRAY(nullptr, 3), 0);
}
