// AVX2/FMA versions of the transform passes, chosen at run time when the processor has
// them. Four complex values per vector; the data need not be aligned.
#include <cstddef>

#include "fft_engine.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define KELVO_AVX2 __attribute__((target("avx2,fma")))

namespace kelvo {
namespace {

KELVO_AVX2 inline __m256 Load(const float* p) { return _mm256_loadu_ps(p); }
KELVO_AVX2 inline void Store(float* p, __m256 v) { _mm256_storeu_ps(p, v); }

KELVO_AVX2 inline __m256 SignOdd() { return _mm256_setr_ps(0, -0.f, 0, -0.f, 0, -0.f, 0, -0.f); }
KELVO_AVX2 inline __m256 SignEven() { return _mm256_setr_ps(-0.f, 0, -0.f, 0, -0.f, 0, -0.f, 0); }

// v times -i (forward) or +i (inverse).
template <bool Inv>
KELVO_AVX2 inline __m256 Rot(__m256 v) {
    __m256 s = _mm256_permute_ps(v, 0xB1);
    return _mm256_xor_ps(s, Inv ? SignEven() : SignOdd());
}

KELVO_AVX2 inline __m256 Conj(__m256 v) { return _mm256_xor_ps(v, SignOdd()); }

// v times w (forward) or conj(w) (inverse), w's re and im given duplicated per lane.
template <bool Inv>
KELVO_AVX2 inline __m256 MulSplit(__m256 v, __m256 wr, __m256 wi) {
    __m256 sw = _mm256_mul_ps(_mm256_permute_ps(v, 0xB1), wi);
    return Inv ? _mm256_fmsubadd_ps(v, wr, sw) : _mm256_fmaddsub_ps(v, wr, sw);
}

template <bool Inv>
KELVO_AVX2 inline __m256 Mul(__m256 v, __m256 w) {
    return MulSplit<Inv>(v, _mm256_moveldup_ps(w), _mm256_movehdup_ps(w));
}

// Reverses the order of the four complex values.
KELVO_AVX2 inline __m256 Reverse(__m256 v) {
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0x1B));
}

template <bool Inv>
KELVO_AVX2 inline void Butterfly(__m256 a, __m256 b, __m256 c, __m256 d, __m256& y0, __m256& y1,
                                 __m256& y2, __m256& y3) {
    __m256 t0 = _mm256_add_ps(a, c), t1 = _mm256_sub_ps(a, c);
    __m256 t2 = _mm256_add_ps(b, d), t3 = Rot<Inv>(_mm256_sub_ps(b, d));
    y0 = _mm256_add_ps(t0, t2);
    y1 = _mm256_add_ps(t1, t3);
    y2 = _mm256_sub_ps(t0, t2);
    y3 = _mm256_sub_ps(t1, t3);
}

template <bool Inv>
KELVO_AVX2 void FirstT(const float* x, float* y, const float* tw, std::size_t m) {
    for (std::size_t p = 0; p < m; p += 4, tw += 24) {
        __m256 y0, y1, y2, y3;
        Butterfly<Inv>(Load(x + 2 * p), Load(x + 2 * (p + m)), Load(x + 2 * (p + 2 * m)),
                       Load(x + 2 * (p + 3 * m)), y0, y1, y2, y3);
        y1 = Mul<Inv>(y1, Load(tw));
        y2 = Mul<Inv>(y2, Load(tw + 8));
        y3 = Mul<Inv>(y3, Load(tw + 16));
        // Output k of group p goes to 4p + k: a 4x4 transpose of complex values.
        __m256d a0 = _mm256_unpacklo_pd(_mm256_castps_pd(y0), _mm256_castps_pd(y1));
        __m256d a1 = _mm256_unpackhi_pd(_mm256_castps_pd(y0), _mm256_castps_pd(y1));
        __m256d a2 = _mm256_unpacklo_pd(_mm256_castps_pd(y2), _mm256_castps_pd(y3));
        __m256d a3 = _mm256_unpackhi_pd(_mm256_castps_pd(y2), _mm256_castps_pd(y3));
        float* o = y + 8 * p;
        Store(o, _mm256_castpd_ps(_mm256_permute2f128_pd(a0, a2, 0x20)));
        Store(o + 8, _mm256_castpd_ps(_mm256_permute2f128_pd(a1, a3, 0x20)));
        Store(o + 16, _mm256_castpd_ps(_mm256_permute2f128_pd(a0, a2, 0x31)));
        Store(o + 24, _mm256_castpd_ps(_mm256_permute2f128_pd(a1, a3, 0x31)));
    }
}

KELVO_AVX2 void First(const float* x, float* y, const float* tw, std::size_t m, bool inverse) {
    if (inverse)
        FirstT<true>(x, y, tw, m);
    else
        FirstT<false>(x, y, tw, m);
}

template <bool Inv>
KELVO_AVX2 void MiddleT(const float* x, float* y, const float* tw, std::size_t m, std::size_t s) {
    const std::size_t f = 2 * s;  // floats per stride
    for (std::size_t p = 0; p < m; ++p, tw += 6) {
        const float* xa = x + f * p;
        const float* xb = xa + f * m;
        const float* xc = xb + f * m;
        const float* xd = xc + f * m;
        float* ya = y + f * 4 * p;
        __m256 w1r = _mm256_broadcast_ss(tw), w1i = _mm256_broadcast_ss(tw + 1);
        __m256 w2r = _mm256_broadcast_ss(tw + 2), w2i = _mm256_broadcast_ss(tw + 3);
        __m256 w3r = _mm256_broadcast_ss(tw + 4), w3i = _mm256_broadcast_ss(tw + 5);
        for (std::size_t q = 0; q < f; q += 8) {
            __m256 y0, y1, y2, y3;
            Butterfly<Inv>(Load(xa + q), Load(xb + q), Load(xc + q), Load(xd + q), y0, y1, y2, y3);
            Store(ya + q, y0);
            Store(ya + f + q, MulSplit<Inv>(y1, w1r, w1i));
            Store(ya + 2 * f + q, MulSplit<Inv>(y2, w2r, w2i));
            Store(ya + 3 * f + q, MulSplit<Inv>(y3, w3r, w3i));
        }
    }
}

KELVO_AVX2 void Middle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                       bool inverse) {
    if (s < 4) return GenericKernels().middle(x, y, tw, m, s, inverse);
    if (inverse)
        MiddleT<true>(x, y, tw, m, s);
    else
        MiddleT<false>(x, y, tw, m, s);
}

template <bool Inv>
KELVO_AVX2 void Last4T(const float* x, float* y, std::size_t s) {
    const std::size_t f = 2 * s;
    for (std::size_t q = 0; q < f; q += 8) {
        __m256 y0, y1, y2, y3;
        Butterfly<Inv>(Load(x + q), Load(x + f + q), Load(x + 2 * f + q), Load(x + 3 * f + q), y0,
                       y1, y2, y3);
        Store(y + q, y0);
        Store(y + f + q, y1);
        Store(y + 2 * f + q, y2);
        Store(y + 3 * f + q, y3);
    }
}

KELVO_AVX2 void Last4(const float* x, float* y, std::size_t s, bool inverse) {
    if (s < 4) return GenericKernels().last4(x, y, s, inverse);
    if (inverse)
        Last4T<true>(x, y, s);
    else
        Last4T<false>(x, y, s);
}

// The 8-point DFT of p[0], p[f], ... p[7f], four transforms side by side.
template <bool Inv>
KELVO_AVX2 inline void Radix8(const float* p, std::size_t f, __m256 out[8]) {
    const __m256 h = _mm256_set1_ps(0.70710678118654752f);
    __m256 e0, e1, e2, e3, o0, o1, o2, o3;
    Butterfly<Inv>(Load(p), Load(p + 2 * f), Load(p + 4 * f), Load(p + 6 * f), e0, e1, e2, e3);
    Butterfly<Inv>(Load(p + f), Load(p + 3 * f), Load(p + 5 * f), Load(p + 7 * f), o0, o1, o2, o3);
    // o1 (1 -+ i)/sqrt2 = (o1 + rot o1)/sqrt2; o2 rot; o3 (-1 -+ i)/sqrt2 = (rot o3 - o3)/sqrt2.
    o1 = _mm256_mul_ps(h, _mm256_add_ps(o1, Rot<Inv>(o1)));
    o2 = Rot<Inv>(o2);
    o3 = _mm256_mul_ps(h, _mm256_sub_ps(Rot<Inv>(o3), o3));
    out[0] = _mm256_add_ps(e0, o0);
    out[1] = _mm256_add_ps(e1, o1);
    out[2] = _mm256_add_ps(e2, o2);
    out[3] = _mm256_add_ps(e3, o3);
    out[4] = _mm256_sub_ps(e0, o0);
    out[5] = _mm256_sub_ps(e1, o1);
    out[6] = _mm256_sub_ps(e2, o2);
    out[7] = _mm256_sub_ps(e3, o3);
}

template <bool Inv>
KELVO_AVX2 void Last8T(const float* x, float* y, std::size_t s) {
    const std::size_t f = 2 * s;
    for (std::size_t q = 0; q < f; q += 8) {
        __m256 o[8];
        Radix8<Inv>(x + q, f, o);
        for (int k = 0; k < 8; ++k) Store(y + k * f + q, o[k]);
    }
}

// Complex values 0, 2, 1, 3 of v.
KELVO_AVX2 inline __m256 Order0213(__m256 v) {
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0xD8));
}

// The whole 8-point transform (values 0-3 in a, 4-7 in b): a radix-2 step, then the
// 4-point transforms of the sums and of the turned differences side by side, interleaved
// on output.
template <bool Inv>
KELVO_AVX2 inline void Dft8(__m256& a, __m256& b) {
    const float h = 0.70710678118654752f;
    const __m256 w = _mm256_setr_ps(1, 0, h, -h, 0, -1, -h, -h);
    __m256 u = _mm256_add_ps(a, b), v = Mul<Inv>(_mm256_sub_ps(a, b), w);
    __m256 p = _mm256_permute2f128_ps(u, v, 0x20), q = _mm256_permute2f128_ps(u, v, 0x31);
    __m256 sum = _mm256_add_ps(p, q), dif = _mm256_sub_ps(p, q);
    dif = _mm256_blend_ps(dif, Rot<Inv>(dif), 0xCC);
    __m256 lo = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(sum), _mm256_castps_pd(dif)));
    __m256 hi = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(sum), _mm256_castps_pd(dif)));
    a = Order0213(_mm256_add_ps(lo, hi));
    b = Order0213(_mm256_sub_ps(lo, hi));
}

template <bool Inv>
KELVO_AVX2 void Dft8(const float* x, float* y) {
    __m256 a = Load(x), b = Load(x + 8);
    Dft8<Inv>(a, b);
    Store(y, a);
    Store(y + 8, b);
}

// The values 0, 7, 6, 5 (first) and 4, 3, 2, 1 (second) of the 8 in a and b: the partners
// half-k of k = 0 ... 7 in the real transforms' split step.
KELVO_AVX2 inline void Partners(__m256 a, __m256 b, __m256& first, __m256& second) {
    const __m256i order = _mm256_setr_epi32(0, 1, 6, 7, 4, 5, 2, 3);
    __m256 pa = _mm256_permutevar8x32_ps(a, order), pb = _mm256_permutevar8x32_ps(b, order);
    first = _mm256_blend_ps(pb, pa, 0x03);
    second = _mm256_blend_ps(pa, pb, 0x03);
}

// The real transform of 16 points whole in registers (the split of fft_engine.cpp for
// k = 0 ... 7 at once), so that no pass waits for the stores of the one before.
KELVO_AVX2 void Real16(float* x, const float* roots) {
    const __m256 h = _mm256_set1_ps(0.5f);
    __m256 a = Load(x), b = Load(x + 8);
    Dft8<false>(a, b);
    const float d = _mm_cvtss_f32(_mm256_castps256_ps128(a));
    const float e = _mm_cvtss_f32(_mm_movehdup_ps(_mm256_castps256_ps128(a)));
    __m256 pa, pb;
    Partners(a, b, pa, pb);
    pa = Conj(pa);
    pb = Conj(pb);
    __m256 ta = Mul<false>(_mm256_mul_ps(h, Rot<false>(_mm256_sub_ps(a, pa))), Load(roots));
    __m256 tb = Mul<false>(_mm256_mul_ps(h, Rot<false>(_mm256_sub_ps(b, pb))), Load(roots + 8));
    a = _mm256_add_ps(_mm256_mul_ps(h, _mm256_add_ps(a, pa)), ta);
    b = _mm256_add_ps(_mm256_mul_ps(h, _mm256_add_ps(b, pb)), tb);
    // X[0] = d + e and X[8] = d - e, both real.
    a = _mm256_blend_ps(a, _mm256_setr_ps(d + e, 0, 0, 0, 0, 0, 0, 0), 0x03);
    Store(x, a);
    Store(x + 8, b);
    x[16] = d - e;
    x[17] = 0.0f;
}

// The reverse: the 16 real values of the packed spectrum x (conjugated first when conj),
// times scale, whole in registers.
KELVO_AVX2 void Ccs16(float* x, const float* roots, bool conj, float scale) {
    const float d = x[0], e = x[16];
    __m256 a = Load(x), b = Load(x + 8);
    if (conj) {
        a = Conj(a);
        b = Conj(b);
    }
    __m256 pa, pb;
    Partners(a, b, pa, pb);
    // The partner of k = 0 is X[8], not X[0]; lane 0 is replaced below in any case.
    pa = Conj(pa);
    pb = Conj(pb);
    __m256 oa = Rot<true>(Mul<true>(_mm256_sub_ps(a, pa), Load(roots)));
    __m256 ob = Rot<true>(Mul<true>(_mm256_sub_ps(b, pb), Load(roots + 8)));
    a = _mm256_add_ps(_mm256_add_ps(a, pa), oa);
    b = _mm256_add_ps(_mm256_add_ps(b, pb), ob);
    a = _mm256_blend_ps(a, _mm256_setr_ps(d + e, d - e, 0, 0, 0, 0, 0, 0), 0x03);
    Dft8<true>(a, b);
    const __m256 f = _mm256_set1_ps(scale);
    Store(x, _mm256_mul_ps(a, f));
    Store(x + 8, _mm256_mul_ps(b, f));
}

KELVO_AVX2 void Last8(const float* x, float* y, std::size_t s, bool inverse) {
    if (s == 1) return inverse ? Dft8<true>(x, y) : Dft8<false>(x, y);
    if (s < 4) return GenericKernels().last8(x, y, s, inverse);
    if (inverse)
        Last8T<true>(x, y, s);
    else
        Last8T<false>(x, y, s);
}

KELVO_AVX2 void Last2(const float* x, float* y, std::size_t s) {
    if (s < 4) return GenericKernels().last2(x, y, s);
    const std::size_t f = 2 * s;
    for (std::size_t q = 0; q < f; q += 8) {
        __m256 a = Load(x + q), b = Load(x + f + q);
        Store(y + q, _mm256_add_ps(a, b));
        Store(y + f + q, _mm256_sub_ps(a, b));
    }
}

// The vector steps below take the pairs k ... k+3 and half-k-3 ... half-k; the last step
// of a half that is a multiple of 8 holds the middle value half/2 in both vectors, and both
// give it the same value.
KELVO_AVX2 void Split(float* z, const float* roots, std::size_t half) {
    const __m256 h = _mm256_set1_ps(0.5f);
    std::size_t k = 1;
    for (; 2 * k + 6 <= half; k += 4) {
        float* l = z + 2 * k;
        float* r = z + 2 * (half - k - 3);
        __m256 a = Load(l);
        __m256 b = Conj(Reverse(Load(r)));
        __m256 fe = _mm256_mul_ps(h, _mm256_add_ps(a, b));
        __m256 fo = _mm256_mul_ps(h, Rot<false>(_mm256_sub_ps(a, b)));
        __m256 t = Mul<false>(fo, Load(roots + 2 * k));
        Store(l, _mm256_add_ps(fe, t));
        Store(r, Reverse(Conj(_mm256_sub_ps(fe, t))));
    }
    SplitFrom(z, roots, k, half);
}

KELVO_AVX2 void Unsplit(float* z, const float* roots, std::size_t half, float scale) {
    const __m256 f = _mm256_set1_ps(scale);
    std::size_t k = 1;
    for (; 2 * k + 6 <= half; k += 4) {
        float* l = z + 2 * k;
        float* r = z + 2 * (half - k - 3);
        __m256 p = Load(l);
        __m256 q = Conj(Reverse(Load(r)));
        __m256 e = _mm256_add_ps(p, q);
        __m256 o = Mul<true>(_mm256_sub_ps(p, q), Load(roots + 2 * k));
        __m256 io = Rot<true>(o);
        Store(l, _mm256_mul_ps(f, _mm256_add_ps(e, io)));
        Store(r, _mm256_mul_ps(f, Reverse(Conj(_mm256_sub_ps(e, io)))));
    }
    UnsplitFrom(z, roots, k, half, scale);
}

const PassKernels kAvx2 = {First, Middle, Last4, Last8, Last2, Split, Unsplit, Real16, Ccs16};

}  // namespace

const PassKernels* Avx2Kernels() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return &kAvx2;
    return nullptr;
}

}  // namespace kelvo

#else

namespace kelvo {
const PassKernels* Avx2Kernels() { return nullptr; }
}  // namespace kelvo

#endif
