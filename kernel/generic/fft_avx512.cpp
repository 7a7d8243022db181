// AVX-512 versions of the long-stride transform passes, chosen at run time when the
// processor has AVX-512F: eight complex values per vector. The passes with short strides,
// the first pass and the real split steps stay those of the AVX2 set. The wide passes
// measured about 10% quicker than the AVX2 ones only while the transform stays in the
// first two cache levels and its data lie on 64-byte boundaries (a wide load across two
// cache lines costs more than it gains); elsewhere the AVX2 passes run.
#include <cstddef>
#include <cstdint>

#include "fft_engine.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define KELVO_AVX512 __attribute__((target("avx512f,avx2,fma")))

namespace kelvo {
namespace {

KELVO_AVX512 inline __m512 Load(const float* p) { return _mm512_loadu_ps(p); }
KELVO_AVX512 inline void Store(float* p, __m512 v) { _mm512_storeu_ps(p, v); }

// v times -i (forward) or +i (inverse).
template <bool Inv>
KELVO_AVX512 inline __m512 Rot(__m512 v) {
    const __m512 odd = _mm512_castsi512_ps(_mm512_set1_epi64(0x8000000000000000ll));
    const __m512 even = _mm512_castsi512_ps(_mm512_set1_epi64(0x80000000ll));
    __m512 s = _mm512_shuffle_ps(v, v, 0xB1);
    return _mm512_castsi512_ps(
        _mm512_xor_si512(_mm512_castps_si512(s), _mm512_castps_si512(Inv ? even : odd)));
}

// v times w (forward) or conj(w) (inverse), w's re and im given duplicated per lane.
template <bool Inv>
KELVO_AVX512 inline __m512 MulSplit(__m512 v, __m512 wr, __m512 wi) {
    __m512 sw = _mm512_mul_ps(_mm512_shuffle_ps(v, v, 0xB1), wi);
    return Inv ? _mm512_fmsubadd_ps(v, wr, sw) : _mm512_fmaddsub_ps(v, wr, sw);
}

template <bool Inv>
KELVO_AVX512 inline void Butterfly(__m512 a, __m512 b, __m512 c, __m512 d, __m512& y0, __m512& y1,
                                   __m512& y2, __m512& y3) {
    __m512 t0 = _mm512_add_ps(a, c), t1 = _mm512_sub_ps(a, c);
    __m512 t2 = _mm512_add_ps(b, d), t3 = Rot<Inv>(_mm512_sub_ps(b, d));
    y0 = _mm512_add_ps(t0, t2);
    y1 = _mm512_add_ps(t1, t3);
    y2 = _mm512_sub_ps(t0, t2);
    y3 = _mm512_sub_ps(t1, t3);
}

template <bool Inv>
KELVO_AVX512 void MiddleT(const float* x, float* y, const float* tw, std::size_t m, std::size_t s) {
    const std::size_t f = 2 * s;  // floats per stride
    for (std::size_t p = 0; p < m; ++p, tw += 6) {
        const float* xa = x + f * p;
        const float* xb = xa + f * m;
        const float* xc = xb + f * m;
        const float* xd = xc + f * m;
        float* ya = y + f * 4 * p;
        __m512 w1r = _mm512_set1_ps(tw[0]), w1i = _mm512_set1_ps(tw[1]);
        __m512 w2r = _mm512_set1_ps(tw[2]), w2i = _mm512_set1_ps(tw[3]);
        __m512 w3r = _mm512_set1_ps(tw[4]), w3i = _mm512_set1_ps(tw[5]);
        for (std::size_t q = 0; q < f; q += 16) {
            __m512 y0, y1, y2, y3;
            Butterfly<Inv>(Load(xa + q), Load(xb + q), Load(xc + q), Load(xd + q), y0, y1, y2, y3);
            Store(ya + q, y0);
            Store(ya + f + q, MulSplit<Inv>(y1, w1r, w1i));
            Store(ya + 2 * f + q, MulSplit<Inv>(y2, w2r, w2i));
            Store(ya + 3 * f + q, MulSplit<Inv>(y3, w3r, w3i));
        }
    }
}

const PassKernels* g_avx2 = nullptr;

// Whether the wide passes suit a pass at stride s over points values from x to y.
inline bool Wide(const float* x, const float* y, std::size_t s, std::size_t points) {
    constexpr std::size_t kMaxPoints = std::size_t{1} << 13;
    const auto bits = reinterpret_cast<std::uintptr_t>(x) | reinterpret_cast<std::uintptr_t>(y);
    return s >= 8 && points <= kMaxPoints && (bits & 63) == 0;
}

KELVO_AVX512 void Middle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                         bool inverse) {
    if (!Wide(x, y, s, 4 * m * s)) return g_avx2->middle(x, y, tw, m, s, inverse);
    if (inverse)
        MiddleT<true>(x, y, tw, m, s);
    else
        MiddleT<false>(x, y, tw, m, s);
}

template <bool Inv>
KELVO_AVX512 void Last4T(const float* x, float* y, std::size_t s) {
    const std::size_t f = 2 * s;
    for (std::size_t q = 0; q < f; q += 16) {
        __m512 y0, y1, y2, y3;
        Butterfly<Inv>(Load(x + q), Load(x + f + q), Load(x + 2 * f + q), Load(x + 3 * f + q), y0,
                       y1, y2, y3);
        Store(y + q, y0);
        Store(y + f + q, y1);
        Store(y + 2 * f + q, y2);
        Store(y + 3 * f + q, y3);
    }
}

KELVO_AVX512 void Last4(const float* x, float* y, std::size_t s, bool inverse) {
    if (!Wide(x, y, s, 4 * s)) return g_avx2->last4(x, y, s, inverse);
    if (inverse)
        Last4T<true>(x, y, s);
    else
        Last4T<false>(x, y, s);
}

// The 8-point DFT of p[0], p[f], ... p[7f], eight transforms side by side.
template <bool Inv>
KELVO_AVX512 void Last8T(const float* x, float* y, std::size_t s) {
    const std::size_t f = 2 * s;
    const __m512 h = _mm512_set1_ps(0.70710678118654752f);
    for (std::size_t q = 0; q < f; q += 16) {
        const float* p = x + q;
        __m512 e0, e1, e2, e3, o0, o1, o2, o3;
        Butterfly<Inv>(Load(p), Load(p + 2 * f), Load(p + 4 * f), Load(p + 6 * f), e0, e1, e2, e3);
        Butterfly<Inv>(Load(p + f), Load(p + 3 * f), Load(p + 5 * f), Load(p + 7 * f), o0, o1, o2,
                       o3);
        o1 = _mm512_mul_ps(h, _mm512_add_ps(o1, Rot<Inv>(o1)));
        o2 = Rot<Inv>(o2);
        o3 = _mm512_mul_ps(h, _mm512_sub_ps(Rot<Inv>(o3), o3));
        float* o = y + q;
        Store(o, _mm512_add_ps(e0, o0));
        Store(o + f, _mm512_add_ps(e1, o1));
        Store(o + 2 * f, _mm512_add_ps(e2, o2));
        Store(o + 3 * f, _mm512_add_ps(e3, o3));
        Store(o + 4 * f, _mm512_sub_ps(e0, o0));
        Store(o + 5 * f, _mm512_sub_ps(e1, o1));
        Store(o + 6 * f, _mm512_sub_ps(e2, o2));
        Store(o + 7 * f, _mm512_sub_ps(e3, o3));
    }
}

KELVO_AVX512 void Last8(const float* x, float* y, std::size_t s, bool inverse) {
    if (!Wide(x, y, s, 8 * s)) return g_avx2->last8(x, y, s, inverse);
    if (inverse)
        Last8T<true>(x, y, s);
    else
        Last8T<false>(x, y, s);
}

KELVO_AVX512 void Last2(const float* x, float* y, std::size_t s) {
    if (!Wide(x, y, s, 2 * s)) return g_avx2->last2(x, y, s);
    const std::size_t f = 2 * s;
    for (std::size_t q = 0; q < f; q += 16) {
        __m512 a = Load(x + q), b = Load(x + f + q);
        Store(y + q, _mm512_add_ps(a, b));
        Store(y + f + q, _mm512_sub_ps(a, b));
    }
}

PassKernels MakeAvx512() {
    PassKernels k = *g_avx2;
    k.middle = Middle;
    k.last4 = Last4;
    k.last8 = Last8;
    k.last2 = Last2;
    return k;
}

}  // namespace

const PassKernels* Avx512Kernels() {
    g_avx2 = Avx2Kernels();
    __builtin_cpu_init();
    if (g_avx2 == nullptr || !__builtin_cpu_supports("avx512f")) return nullptr;
    static const PassKernels kAvx512 = MakeAvx512();
    return &kAvx512;
}

}  // namespace kelvo

#else

namespace kelvo {
const PassKernels* Avx512Kernels() { return nullptr; }
}  // namespace kelvo

#endif
