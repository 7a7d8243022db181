/*
 * Converts blocks of transform results, floats or 64-bit integers, to int16 under a scale mode.
 * Saturate clamps to the int16 range and maps NaN to 0, while Low16 wraps the integer part to its
 * low 16 bits; each mode ends in one of them. Block mode scans the block for its largest magnitude
 * and most negative value, scales by the power of two that BlockShift picks, and writes that shift
 * through blockShift when it is non-null.
 */
#include "int16_convert.h"

#include <cmath>

#include "kelvo.h"

namespace kelvo {

namespace {

// NaN fails v == v and becomes 0; in-range values are cast, which drops any fraction, so callers
// round or truncate first. Example: 40000.0 gives 32767.
int16_t Saturate(double v) {
    if (!(v == v)) return 0;
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return static_cast<int16_t>(v);
}

// The low 16 bits of the integer part; values beyond any integer type wrap as the
// nearest representable integer would.
int16_t Low16(double v) {
    if (!(v == v)) return 0;
    v = std::trunc(v);
    // fmod keeps the sign of v, so negatives are lifted into [0, 65536): -1.0 becomes 65535, which
    // reads back as int16 -1, and 70000.0 becomes 4464.
    v = std::fmod(v, 65536.0);
    if (v < 0) v += 65536.0;
    auto u = static_cast<uint32_t>(v);
    return static_cast<int16_t>(static_cast<uint16_t>(u));
}

// floor(log2 |peak|) - 14 when |peak| lies outside the 16-bit range, else 0.
int32_t BlockShift(double peakMagnitude, double mostNegative) {
    if (!(peakMagnitude > 32767.0 || mostNegative < -32768.0)) return 0;
    if (!std::isfinite(peakMagnitude)) return 0;
    // The peak is below 2^(e+1) for e = floor(log2 peak), so dividing by 2^(e-14) leaves it below
    // 32768. Example: peak 40000 gives e = 15 and shift 1, so 40000 becomes 20000.
    return static_cast<int32_t>(std::floor(std::log2(peakMagnitude))) - 14;
}

int64_t RoundShift(int64_t v, int32_t shift) {
    // A left shift past 47 bits changes neither the saturated value nor the low 16 bits.
    if (shift <= 0) return v * (int64_t{1} << (shift < -47 ? 47 : -shift));
    if (shift > 62) return 0;
    // Adding half the divisor before the arithmetic shift rounds to nearest, with ties toward plus
    // infinity: 5 with shift 1 gives 3, and -5 gives -2.
    return (v + (int64_t{1} << (shift - 1))) >> shift;
}

}  // namespace

void FloatsTo16(const float* src, std::size_t count, int16_t* dst, int32_t scaleMode,
                int32_t factor, int32_t* blockShift) {
    switch (scaleMode) {
        case VLK_SCALE_ROUND:
        case VLK_SCALE_SATURATE:
            for (std::size_t i = 0; i < count; ++i)
                dst[i] = Saturate(std::nearbyint(double{src[i]}));
            return;
        case VLK_SCALE_FIXED:
            for (std::size_t i = 0; i < count; ++i)
                dst[i] = Low16(std::ldexp(double{src[i]}, -factor));
            return;
        case VLK_SCALE_FIXED_SAT:
            for (std::size_t i = 0; i < count; ++i)
                dst[i] = Saturate(std::trunc(std::ldexp(double{src[i]}, -factor)));
            return;
        case VLK_SCALE_BLOCK: {
            // Both start at 0, so an empty or in-range block yields shift 0; fmax and fmin pass
            // over a NaN element and keep the other argument.
            double peak = 0, lowest = 0;
            for (std::size_t i = 0; i < count; ++i) {
                peak = std::fmax(peak, std::fabs(double{src[i]}));
                lowest = std::fmin(lowest, double{src[i]});
            }
            const int32_t s = BlockShift(peak, lowest);
            for (std::size_t i = 0; i < count; ++i)
                dst[i] = Saturate(std::trunc(std::ldexp(double{src[i]}, -s)));
            if (blockShift != nullptr) *blockShift = s;
            return;
        }
        default:
            for (std::size_t i = 0; i < count; ++i) dst[i] = Low16(src[i]);
            return;
    }
}

void IntsTo16(const int64_t* src, std::size_t count, int16_t* dst, int32_t scaleMode,
              int32_t factor, int32_t inverseShift, int32_t* blockShift) {
    int32_t shift = inverseShift;
    if (scaleMode == VLK_SCALE_FIXED || scaleMode == VLK_SCALE_FIXED_SAT) shift += factor;
    int64_t v[4];
    // One rounded shift covers the inverse shift and factor together, so the two round only once.
    for (std::size_t i = 0; i < count; ++i) v[i] = RoundShift(src[i], shift);
    if (scaleMode == VLK_SCALE_BLOCK) {
        double peak = 0, lowest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            peak = std::fmax(peak, std::fabs(static_cast<double>(v[i])));
            lowest = std::fmin(lowest, static_cast<double>(v[i]));
        }
        const int32_t s = BlockShift(peak, lowest);
        for (std::size_t i = 0; i < count; ++i) v[i] = RoundShift(v[i], s);
        if (blockShift != nullptr) *blockShift = s;
    }
    // FIXED and unknown modes wrap instead, keeping the low 16 bits: 70000 becomes 4464 and -1
    // stays -1.
    const bool saturate = scaleMode == VLK_SCALE_ROUND || scaleMode == VLK_SCALE_SATURATE ||
                          scaleMode == VLK_SCALE_FIXED_SAT || scaleMode == VLK_SCALE_BLOCK;
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = saturate ? Saturate(static_cast<double>(v[i]))
                          : static_cast<int16_t>(static_cast<uint16_t>(v[i] & 0xFFFF));
}

}  // namespace kelvo
