// Sample converters: raw sample bytes to 32-bit floats, one pass of decoding (which also
// finds the peak where needed) and at most one pass of scaling, never allocating. On x86
// the passes work on four samples at a time with SSE2 (always present on x86-64); every
// step is the same IEEE operation as the scalar code, so both give identical results.
#include "segd/sample_convert.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "varnel/segd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define VARNEL_SSE2 1
#endif

namespace varnel {
namespace {

enum class Source { BigSingle, LittleSingle, LittleInt32, BigInt32 };

inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;  // the 4 bytes as a little-endian word
}

template <Source S>
inline float Decode1(const std::uint8_t* p) {
    const std::uint32_t v = Load32(p);
    if constexpr (S == Source::BigSingle) return std::bit_cast<float>(__builtin_bswap32(v));
    if constexpr (S == Source::LittleSingle) return std::bit_cast<float>(v);
    if constexpr (S == Source::LittleInt32) return static_cast<float>(static_cast<std::int32_t>(v));
    if constexpr (S == Source::BigInt32)
        return static_cast<float>(static_cast<std::int32_t>(__builtin_bswap32(v)));
}

#if VARNEL_SSE2
inline __m128i Bswap32x4(__m128i v) {
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));  // bytes within words
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));           // words within dwords
    return _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
}

template <Source S>
inline __m128 Decode4(const std::uint8_t* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (S == Source::BigSingle || S == Source::BigInt32) v = Bswap32x4(v);
    if constexpr (S == Source::BigSingle || S == Source::LittleSingle) return _mm_castsi128_ps(v);
    return _mm_cvtepi32_ps(v);
}

inline __m128 Abs4(__m128 x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }
#endif

// "peak = |x| when |x| > peak": a NaN sample never becomes the peak.
inline float KeepLarger(float peak, float x) {
    const float a = std::fabs(x);
    return a > peak ? a : peak;
}

// Decodes n samples into dst, with Divided each divided by `divisor` on the way. With
// FindPeak, returns the largest |sample| met, the search starting from `peak`; otherwise
// returns `peak` unchanged.
template <Source S, bool FindPeak, bool Divided = false>
float DecodeSamples(const std::uint8_t* src, std::size_t n, float* dst, float peak,
                    float divisor = 1) {
    std::size_t i = 0;
#if VARNEL_SSE2
    // Two accumulators hide the latency of the max; maxps keeps its second operand when the
    // first is NaN, as KeepLarger does.
    __m128 p0 = _mm_set1_ps(peak), p1 = p0;
    const __m128 d = _mm_set1_ps(divisor);
    for (; i + 8 <= n; i += 8) {
        __m128 a = Decode4<S>(src + 4 * i), b = Decode4<S>(src + 4 * i + 16);
        if constexpr (Divided) {
            a = _mm_div_ps(a, d);
            b = _mm_div_ps(b, d);
        }
        _mm_storeu_ps(dst + i, a);
        _mm_storeu_ps(dst + i + 4, b);
        if constexpr (FindPeak) {
            p0 = _mm_max_ps(Abs4(a), p0);
            p1 = _mm_max_ps(Abs4(b), p1);
        }
    }
    if constexpr (FindPeak) {
        alignas(16) float lanes[8];
        _mm_store_ps(lanes, p0);
        _mm_store_ps(lanes + 4, p1);
        for (float l : lanes) peak = l > peak ? l : peak;
    }
#endif
    for (; i < n; ++i) {
        dst[i] = Divided ? Decode1<S>(src + 4 * i) / divisor : Decode1<S>(src + 4 * i);
        if constexpr (FindPeak) peak = KeepLarger(peak, dst[i]);
    }
    return peak;
}

void Divide(float* dst, std::size_t n, float divisor) {
    std::size_t i = 0;
#if VARNEL_SSE2
    const __m128 d = _mm_set1_ps(divisor);
    for (; i + 4 <= n; i += 4) _mm_storeu_ps(dst + i, _mm_div_ps(_mm_loadu_ps(dst + i), d));
#endif
    for (; i < n; ++i) dst[i] /= divisor;
}

// Whether a converter call has anything to convert.
std::size_t Count(const std::uint8_t* src, const std::int32_t* n, const float* dst) {
    return src && n && dst && *n > 0 ? static_cast<std::size_t>(*n) : 0;
}

// The converters that divide by the larger of the caller's factor and the peak.
template <Source S>
std::int32_t NormaliseFromFactor(const std::uint8_t* src, const std::int32_t* n, float* dst,
                                 float* factor) {
    const std::size_t count = Count(src, n, dst);
    const float s = factor ? *factor : 0.0f;
    const float divisor = DecodeSamples<S, true>(src, count, dst, s == 0 ? 1.0f : s);
    if (factor) *factor = s * divisor;
    if (divisor == 0) return -1;
    Divide(dst, count, divisor);
    return 0;
}

}  // namespace

void DecodeBigInt24(const std::uint8_t* src, std::size_t n, float* dst) {
    std::size_t i = 0;
    // Four-byte loads while a fourth byte follows the sample; the last one byte by byte.
    for (; i + 1 < n; ++i, src += 3)
        dst[i] = static_cast<float>(static_cast<std::int32_t>(__builtin_bswap32(Load32(src))) >> 8);
    for (; i < n; ++i, src += 3) {
        // The 24 bits placed high in a word, then shifted down arithmetically for the sign.
        const std::uint32_t v = (std::uint32_t{src[0]} << 24) | (std::uint32_t{src[1]} << 16) |
                                (std::uint32_t{src[2]} << 8);
        dst[i] = static_cast<float>(static_cast<std::int32_t>(v) >> 8);
    }
}

void DecodeBigInt32(const std::uint8_t* src, std::size_t n, float* dst) {
    DecodeSamples<Source::BigInt32, false>(src, n, dst, 0);
}

float MAXARRAY(const float* a, std::int32_t count) {
    const std::size_t n = a && count > 0 ? static_cast<std::size_t>(count) : 0;
    std::size_t i = 0;
    float best = 0;
#if VARNEL_SSE2
    // Non-finite lanes fail |x| < inf and are masked to 0.
    const __m128 inf = _mm_set1_ps(INFINITY);
    __m128 b0 = _mm_setzero_ps(), b1 = b0;
    for (; i + 8 <= n; i += 8) {
        const __m128 x = Abs4(_mm_loadu_ps(a + i)), y = Abs4(_mm_loadu_ps(a + i + 4));
        b0 = _mm_max_ps(_mm_and_ps(x, _mm_cmplt_ps(x, inf)), b0);
        b1 = _mm_max_ps(_mm_and_ps(y, _mm_cmplt_ps(y, inf)), b1);
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, _mm_max_ps(b0, b1));
    for (float l : lanes) best = l > best ? l : best;
#endif
    for (; i < n; ++i)
        if (std::isfinite(a[i])) best = KeepLarger(best, a[i]);
    return best;
}

}  // namespace varnel

using namespace varnel;

extern "C" {

int32_t ARRAYBIGSINGLETOLITTLEFIXED(const uint8_t* src, const int32_t* n, float* dst,
                                    const float* factor) {
    const std::size_t count = Count(src, n, dst);
    // Dividing by 1 changes nothing, and most traces are read with a factor of 1.
    if (factor && *factor != 1)
        DecodeSamples<Source::BigSingle, false, true>(src, count, dst, 0, *factor);
    else
        DecodeSamples<Source::BigSingle, false>(src, count, dst, 0);
    return 0;
}

int32_t ARRAYBIGSINGLETOLITTLENORM(const uint8_t* src, const int32_t* n, float* dst,
                                   float* factor) {
    const std::size_t count = Count(src, n, dst);
    const float s = factor && *factor != 0 ? *factor : 1.0f;
    const float peak = DecodeSamples<Source::BigSingle, true>(src, count, dst, 0);
    if (peak == 0) {
        if (factor) *factor = 0;
        return -1;
    }
    Divide(dst, count, peak);
    if (factor) *factor = s == 1 ? 1.0f : s * peak;
    return 0;
}

int32_t ARRAYBIGSINGLETOLITTLENOTNORM(const uint8_t* src, const int32_t* n, float* dst,
                                      float* peak) {
    const float found =
        DecodeSamples<Source::BigSingle, true>(src, Count(src, n, dst), dst, peak ? *peak : 0);
    if (peak) *peak = found;
    return 0;
}

int32_t ARRAYLITTLESINGLETOLITTLENORM(const uint8_t* src, const int32_t* n, float* dst,
                                      float* factor) {
    return NormaliseFromFactor<Source::LittleSingle>(src, n, dst, factor);
}

int32_t ARRAYLITTLELONGINTTOLITTLESINGLENORM(const uint8_t* src, const int32_t* n, float* dst,
                                             float* factor) {
    return NormaliseFromFactor<Source::LittleInt32>(src, n, dst, factor);
}

int32_t ARRAYBIGLONGINTTOLITTLESINGLENORM(const uint8_t* src, const int32_t* n, float* dst,
                                          float* factor) {
    return NormaliseFromFactor<Source::BigInt32>(src, n, dst, factor);
}

int32_t arraybigsingletolittle(const uint8_t* src, const int32_t* n, float* dst) {
    DecodeSamples<Source::BigSingle, false>(src, Count(src, n, dst), dst, 0);
    return 0;
}

}  // extern "C"
