// AVX2/FMA versions of the transform passes, chosen at run time when the processor has
// them. Four complex values per vector; the data need not be aligned.
#include <cstddef>

#include "fft_engine.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Everything below, the shared passes included, is AVX2/FMA code.
// (Clang has no GCC target pragma: it gives every function below the same target.)
#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "fft_passes.h"
#include "simd_avx2.h"

namespace kelvo {
namespace {

using P = Passes<avx2::Simd>;

inline __m256 Load(const float* p) { return _mm256_loadu_ps(p); }
inline void Store(float* p, __m256 v) { _mm256_storeu_ps(p, v); }

inline __m256 SignOdd() { return avx2::Simd::SignOdd(); }

template <bool Inv>
inline __m256 Rot(__m256 v) {
    return P::Rot<Inv>(v);
}

inline __m256 Conj(__m256 v) { return _mm256_xor_ps(v, SignOdd()); }

template <bool Inv>
inline __m256 Mul(__m256 v, __m256 w) {
    return P::Mul<Inv>(v, w);
}

// Reverses the order of the four complex values.
inline __m256 Reverse(__m256 v) {
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0x1B));
}

template <bool Inv>
inline void Butterfly(__m256 a, __m256 b, __m256 c, __m256 d, __m256& y0, __m256& y1, __m256& y2,
                      __m256& y3) {
    P::Butterfly<Inv>(a, b, c, d, y0, y1, y2, y3);
}

// 4x4 transpose of complex values: out[j] holds value j of in[0] ... in[3].
inline void Transpose(__m256 y0, __m256 y1, __m256 y2, __m256 y3, __m256 out[4]) {
    __m256d a0 = _mm256_unpacklo_pd(_mm256_castps_pd(y0), _mm256_castps_pd(y1));
    __m256d a1 = _mm256_unpackhi_pd(_mm256_castps_pd(y0), _mm256_castps_pd(y1));
    __m256d a2 = _mm256_unpacklo_pd(_mm256_castps_pd(y2), _mm256_castps_pd(y3));
    __m256d a3 = _mm256_unpackhi_pd(_mm256_castps_pd(y2), _mm256_castps_pd(y3));
    out[0] = _mm256_castpd_ps(_mm256_permute2f128_pd(a0, a2, 0x20));
    out[1] = _mm256_castpd_ps(_mm256_permute2f128_pd(a1, a3, 0x20));
    out[2] = _mm256_castpd_ps(_mm256_permute2f128_pd(a0, a2, 0x31));
    out[3] = _mm256_castpd_ps(_mm256_permute2f128_pd(a1, a3, 0x31));
}

template <bool Inv>
void FirstT(const float* x, float* y, const float* tw, std::size_t m) {
    for (std::size_t p = 0; p < m; p += 4, tw += 24) {
        __m256 y0, y1, y2, y3;
        Butterfly<Inv>(Load(x + 2 * p), Load(x + 2 * (p + m)), Load(x + 2 * (p + 2 * m)),
                       Load(x + 2 * (p + 3 * m)), y0, y1, y2, y3);
        y1 = Mul<Inv>(y1, Load(tw));
        y2 = Mul<Inv>(y2, Load(tw + 8));
        y3 = Mul<Inv>(y3, Load(tw + 16));
        // Output k of group p goes to 4p + k: a 4x4 transpose of complex values.
        __m256 t[4];
        Transpose(y0, y1, y2, y3, t);
        float* o = y + 8 * p;
        for (int k = 0; k < 4; ++k) Store(o + 8 * k, t[k]);
    }
}

void First(const float* x, float* y, const float* tw, std::size_t m, bool inverse) {
    if (inverse)
        FirstT<true>(x, y, tw, m);
    else
        FirstT<false>(x, y, tw, m);
}

// The radix-16 first pass: sixteen vectors of four groups p, their outputs k turned into
// rows 16p + k by 4x4 transposes.
template <bool Inv>
void First16T(const float* x, float* y, const float* tw, std::size_t m) {
    for (std::size_t p = 0; p < m; p += 4, tw += 120) {
        __m256 v[16];
        for (std::size_t l = 0; l < 16; ++l) v[l] = Load(x + 2 * (p + l * m));
        P::Dft<16, Inv>(v);
        for (int k = 1; k < 16; ++k) v[k] = Mul<Inv>(v[k], Load(tw + 8 * (k - 1)));
        float* o = y + 32 * p;
        for (int k0 = 0; k0 < 16; k0 += 4) {
            __m256 t[4];
            Transpose(v[k0], v[k0 + 1], v[k0 + 2], v[k0 + 3], t);
            for (int j = 0; j < 4; ++j) Store(o + 32 * j + 2 * k0, t[j]);
        }
    }
}

void First16(const float* x, float* y, const float* tw, std::size_t m, bool inverse) {
    if (inverse)
        First16T<true>(x, y, tw, m);
    else
        First16T<false>(x, y, tw, m);
}

void Middle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s, std::size_t xs,
            bool inverse) {
    if (s < 4) return GenericKernels().middle(x, y, tw, m, s, xs, inverse);
    P::Middle(x, y, tw, m, s, xs, inverse);
}

void Middle8(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
             std::size_t xs, bool inverse) {
    if (s < 4) return GenericKernels().middle8(x, y, tw, m, s, xs, inverse);
    P::Middle8(x, y, tw, m, s, xs, inverse);
}

void Middle16(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
              std::size_t xs, bool inverse) {
    if (s < 4) return GenericKernels().middle16(x, y, tw, m, s, xs, inverse);
    P::Middle16(x, y, tw, m, s, xs, inverse);
}

template <int R>
void Last(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys, bool inverse,
          float scale) {
    constexpr int kBit = R == 2 ? 0 : R == 4 ? 1 : R == 8 ? 2 : 3;
    if (run < 4) return GenericKernels().last[kBit](x, y, s, run, ys, inverse, scale);
    P::Last<R>(x, y, s, run, ys, inverse, scale);
}

// The twiddle step of the blocked transforms (fft_engine.h), four by four values; four
// output rows at a time, each written straight along its tiles.
template <bool Inv>
void TwistT(const float* buf, float* out, const float* t1, const float* t2, std::size_t run,
            std::size_t len, std::size_t ts) {
    for (std::size_t i = 0; i < run; i += 4) {
        for (std::size_t k = 0; k < len; k += 4) {
            const __m256 w1 = Load(t1 + 2 * k);
            const float* b = buf + 2 * (i + run * k);
            __m256 t[4];
            Transpose(Load(b), Load(b + 2 * run), Load(b + 4 * run), Load(b + 6 * run), t);
            float* o = out + 2 * (k % run + run * i + ts * (k / run));
            for (std::size_t j = 0; j < 4; ++j) {
                const __m256 w2 = Load(t2 + 2 * (k + len * (i + j)));
                Store(o + 2 * run * j, Mul<Inv>(t[j], Mul<false>(w1, w2)));
            }
        }
    }
}

void Twist(const float* buf, float* out, const float* t1, const float* t2, std::size_t run,
           std::size_t len, std::size_t ts, bool inverse) {
    if (inverse)
        TwistT<true>(buf, out, t1, t2, run, len, ts);
    else
        TwistT<false>(buf, out, t1, t2, run, len, ts);
}

// Complex values 0, 2, 1, 3 of v.
inline __m256 Order0213(__m256 v) {
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0xD8));
}

// The whole 8-point transform (values 0-3 in a, 4-7 in b): a radix-2 step, then the
// 4-point transforms of the sums and of the turned differences side by side, interleaved
// on output.
template <bool Inv>
inline void Dft8Unordered(__m256& a, __m256& b) {
    const float h = 0.70710678118654752f;
    const __m256 w = _mm256_setr_ps(1, 0, h, -h, 0, -1, -h, -h);
    __m256 u = _mm256_add_ps(a, b), v = Mul<Inv>(_mm256_sub_ps(a, b), w);
    __m256 p = _mm256_permute2f128_ps(u, v, 0x20), q = _mm256_permute2f128_ps(u, v, 0x31);
    __m256 sum = _mm256_add_ps(p, q), dif = _mm256_sub_ps(p, q);
    dif = _mm256_blend_ps(dif, Rot<Inv>(dif), 0xCC);
    __m256 lo = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(sum), _mm256_castps_pd(dif)));
    __m256 hi = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(sum), _mm256_castps_pd(dif)));
    a = _mm256_add_ps(lo, hi);
    b = _mm256_sub_ps(lo, hi);
}

// The same in natural order.
template <bool Inv>
inline void Dft8(__m256& a, __m256& b) {
    Dft8Unordered<Inv>(a, b);
    a = Order0213(a);
    b = Order0213(b);
}

template <bool Inv>
void Dft8(const float* x, float* y) {
    __m256 a = Load(x), b = Load(x + 8);
    Dft8<Inv>(a, b);
    Store(y, a);
    Store(y + 8, b);
}

// The values 0, 7, 6, 5 (first) and 4, 3, 2, 1 (second) of the 8 in a and b: the partners
// half-k of k = 0 ... 7 in the real transforms' split step.
inline void Partners(__m256 a, __m256 b, __m256& first, __m256& second) {
    const __m256i order = _mm256_setr_epi32(0, 1, 6, 7, 4, 5, 2, 3);
    __m256 pa = _mm256_permutevar8x32_ps(a, order), pb = _mm256_permutevar8x32_ps(b, order);
    first = _mm256_blend_ps(pb, pa, 0x03);
    second = _mm256_blend_ps(pa, pb, 0x03);
}

// The real transform of 16 points whole in registers (the split of fft_engine.cpp for
// k = 0 ... 7 at once), so that no pass waits for the stores of the one before.
void Real16(float* x, const float* roots) {
    const __m256 h = _mm256_set1_ps(0.5f);
    __m256 a = Load(x), b = Load(x + 8);
    Dft8Unordered<false>(a, b);
    const float d = _mm_cvtss_f32(_mm256_castps256_ps128(a));
    const float e = _mm_cvtss_f32(_mm_movehdup_ps(_mm256_castps256_ps128(a)));
    // The partners (see Partners) straight from values 0, 2, 1, 3 of each half, one shuffle
    // sooner on the data's path.
    const __m256i order = _mm256_setr_epi32(0, 1, 6, 7, 2, 3, 4, 5);
    __m256 pa = Conj(_mm256_blend_ps(_mm256_permutevar8x32_ps(b, order), a, 0x03));
    __m256 pb = Conj(_mm256_blend_ps(_mm256_permutevar8x32_ps(a, order), b, 0x03));
    a = Order0213(a);
    b = Order0213(b);
    // (a - pa) times -i h W in one complex multiply: -i h W = h (Im W - i Re W), made from
    // the table alone, off the data's path.
    const __m256 ra = Load(roots), rb = Load(roots + 8);
    const __m256 nh = _mm256_set1_ps(-0.5f);
    __m256 ta = P::MulSplit<false>(_mm256_sub_ps(a, pa), _mm256_mul_ps(h, _mm256_movehdup_ps(ra)),
                                   _mm256_mul_ps(nh, _mm256_moveldup_ps(ra)));
    __m256 tb = P::MulSplit<false>(_mm256_sub_ps(b, pb), _mm256_mul_ps(h, _mm256_movehdup_ps(rb)),
                                   _mm256_mul_ps(nh, _mm256_moveldup_ps(rb)));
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
void Ccs16(float* x, const float* roots, bool conj, float scale) {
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
    // (a - pa) times i conj(W) = Im W + i Re W in one complex multiply.
    const __m256 ra = Load(roots), rb = Load(roots + 8);
    __m256 oa =
        P::MulSplit<false>(_mm256_sub_ps(a, pa), _mm256_movehdup_ps(ra), _mm256_moveldup_ps(ra));
    __m256 ob =
        P::MulSplit<false>(_mm256_sub_ps(b, pb), _mm256_movehdup_ps(rb), _mm256_moveldup_ps(rb));
    a = _mm256_add_ps(_mm256_add_ps(a, pa), oa);
    b = _mm256_add_ps(_mm256_add_ps(b, pb), ob);
    a = _mm256_blend_ps(a, _mm256_setr_ps(d + e, d - e, 0, 0, 0, 0, 0, 0), 0x03);
    Dft8<true>(a, b);
    const __m256 f = _mm256_set1_ps(scale);
    Store(x, _mm256_mul_ps(a, f));
    Store(x + 8, _mm256_mul_ps(b, f));
}

// The 8-point transform alone stays in registers; longer last passes are the shared ones.
void Last8(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys, bool inverse,
           float scale) {
    if (s > 1) return Last<8>(x, y, s, run, ys, inverse, scale);
    inverse ? Dft8<true>(x, y) : Dft8<false>(x, y);
    if (scale != 1.0f)
        for (int i = 0; i < 16; ++i) y[i] *= scale;
}

// The whole 16-point transform in registers: 4-point transforms down the four vectors
// (over x[j + 4i], j the lane), lane j of output k1 times w^{j k1} (w = e^{-2 pi i/16}),
// a 4 x 4 transpose, 4-point transforms again; vector k2 then holds X[4 k2 ... 4 k2 + 3].
template <bool Inv>
void Dft16(__m256 a[4]) {
    const float c = 0.92387953251128674f, s = 0.38268343236508977f;
    const float h = 0.70710678118654752f;
    __m256 t[4];
    Butterfly<Inv>(a[0], a[1], a[2], a[3], a[0], a[1], a[2], a[3]);
    a[1] = Mul<Inv>(a[1], _mm256_setr_ps(1, 0, c, -s, h, -h, s, -c));   // w^0 ... w^3
    a[2] = Mul<Inv>(a[2], _mm256_setr_ps(1, 0, h, -h, 0, -1, -h, -h));  // w^0 ... w^6
    a[3] = Mul<Inv>(a[3], _mm256_setr_ps(1, 0, s, -c, -h, -h, -c, s));  // w^0 ... w^9
    Transpose(a[0], a[1], a[2], a[3], t);
    Butterfly<Inv>(t[0], t[1], t[2], t[3], a[0], a[1], a[2], a[3]);
}

template <bool Inv>
void Dft16(const float* x, float* y, float scale) {
    __m256 a[4] = {Load(x), Load(x + 8), Load(x + 16), Load(x + 24)};
    Dft16<Inv>(a);
    const __m256 f = _mm256_set1_ps(scale);
    for (int k = 0; k < 4; ++k) Store(y + 8 * k, scale != 1.0f ? _mm256_mul_ps(a[k], f) : a[k]);
}

// So does the 16-point one.
void Last16(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys, bool inverse,
            float scale) {
    if (s > 1) return Last<16>(x, y, s, run, ys, inverse, scale);
    inverse ? Dft16<true>(x, y, scale) : Dft16<false>(x, y, scale);
}

// The partners half-k of k = 4j ... 4j+3 (half = 16) among the 16 values in v: lane 0
// value 16-4j (mod 16), then 15-4j ... 13-4j.
inline __m256 Partners16(const __m256 v[4], int j) {
    const __m256i order = _mm256_setr_epi32(0, 1, 6, 7, 4, 5, 2, 3);
    return _mm256_blend_ps(_mm256_permutevar8x32_ps(v[3 - j], order), v[(4 - j) % 4], 0x03);
}

// The real transform of 32 points whole in registers, as Real16.
void Real32(float* x, const float* roots) {
    const __m256 h = _mm256_set1_ps(0.5f), nh = _mm256_set1_ps(-0.5f);
    __m256 v[4] = {Load(x), Load(x + 8), Load(x + 16), Load(x + 24)};
    Dft16<false>(v);
    const float d = _mm_cvtss_f32(_mm256_castps256_ps128(v[0]));
    const float e = _mm_cvtss_f32(_mm_movehdup_ps(_mm256_castps256_ps128(v[0])));
    __m256 p[4];
    for (int j = 0; j < 4; ++j) p[j] = Conj(Partners16(v, j));
    for (int j = 0; j < 4; ++j) {
        const __m256 r = Load(roots + 8 * j);
        const __m256 t =
            P::MulSplit<false>(_mm256_sub_ps(v[j], p[j]), _mm256_mul_ps(h, _mm256_movehdup_ps(r)),
                               _mm256_mul_ps(nh, _mm256_moveldup_ps(r)));
        v[j] = _mm256_add_ps(_mm256_mul_ps(h, _mm256_add_ps(v[j], p[j])), t);
    }
    v[0] = _mm256_blend_ps(v[0], _mm256_setr_ps(d + e, 0, 0, 0, 0, 0, 0, 0), 0x03);
    for (int j = 0; j < 4; ++j) Store(x + 8 * j, v[j]);
    x[32] = d - e;
    x[33] = 0.0f;
}

// The reverse of 32 points whole in registers, as Ccs16.
void Ccs32(float* x, const float* roots, bool conj, float scale) {
    const float d = x[0], e = x[32];
    __m256 v[4] = {Load(x), Load(x + 8), Load(x + 16), Load(x + 24)};
    if (conj)
        for (auto& u : v) u = Conj(u);
    __m256 p[4];
    // The partner of k = 0 is X[16], not X[0]; lane 0 is replaced below in any case.
    for (int j = 0; j < 4; ++j) p[j] = Conj(Partners16(v, j));
    for (int j = 0; j < 4; ++j) {
        const __m256 r = Load(roots + 8 * j);
        const __m256 o = P::MulSplit<false>(_mm256_sub_ps(v[j], p[j]), _mm256_movehdup_ps(r),
                                            _mm256_moveldup_ps(r));
        v[j] = _mm256_add_ps(_mm256_add_ps(v[j], p[j]), o);
    }
    v[0] = _mm256_blend_ps(v[0], _mm256_setr_ps(d + e, d - e, 0, 0, 0, 0, 0, 0), 0x03);
    Dft16<true>(v);
    const __m256 f = _mm256_set1_ps(scale);
    for (int j = 0; j < 4; ++j) Store(x + 8 * j, _mm256_mul_ps(v[j], f));
}

// The vector steps below take the pairs k ... k+3 and half-k-3 ... half-k; the last step
// of a half that is a multiple of 8 holds the middle value half/2 in both vectors, and both
// give it the same value.
void Split(float* z, const float* roots, std::size_t half) {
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

void Unsplit(float* z, const float* roots, std::size_t half, float scale) {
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

const PassKernels kAvx2 = {
    First,   First16, Middle, Middle8, Middle16, {Last<2>, Last<4>, Last8, Last16}, Twist, Split,
    Unsplit, Real16,  Ccs16,  Real32,  Ccs32};

}  // namespace

const PassKernels* Avx2Kernels() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return &kAvx2;
    return nullptr;
}

}  // namespace kelvo

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace kelvo {
const PassKernels* Avx2Kernels() { return nullptr; }
}  // namespace kelvo

#endif
