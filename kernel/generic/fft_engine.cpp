#include "fft_engine.h"

#include <cstdint>
#include <cstring>

#include "tables.h"

namespace kelvo {

// A transform of N = 2^order points is a chain of passes. Pass j has radix r and works on
// sub-transforms of length n at stride s (n s = N): with m = n/r, output k of group p is
// the r-point DFT of x[q + s(p + l m)], l = 0 ... r-1, times w^{kp} (w = e^{-2 pi i/n}),
// stored at q + s(r p + k). Every pass is radix 4 (those of 4,096 points radix 16) except
// the last one, radix 2, 4, 8 or 16 with m = 1, so without twiddles and able to work in place. The
// twiddles of the passes lie one after another, (r-1) m complex values each: per p, w^p ...
// w^{(r-1)p}; the first pass (stride 1) keeps them in groups of four p (w^p for four p, then w^2p
// ... w^{(r-1)p}) so that a vector pass reads them straight.

Plan MakePlan(int order, bool lanes) {
    Plan plan{};
    if (order <= 0) return plan;
    int rest = order;
    // A plain transform of 256 points or more starts with a radix-16 pass, vectorised over
    // p: two radix-4 steps in registers, and no pass at stride 4 (one vector per twiddle).
    if (lanes && order >= 8) {
        plan.radix[plan.count++] = 16;
        rest -= 4;
    }
    // Radix-8 middle passes measured no faster than radix-4 ones here: the eight twiddles
    // per group cost what the saved pass gains. Only the last pass, which has no
    // twiddles, takes three bits for odd orders and four for even ones (16 points: the
    // whole transform, in registers in the vector sets).
    if (lanes && order == 12) {
        // 4,096 points as three radix-16 passes: one sweep of data and work buffers less
        // than 16, 4, 4, 16, where they outgrow the first-level cache.
        plan.radix[plan.count++] = 16;
        plan.radix[plan.count++] = 16;
        return plan;
    }
    if (!lanes && order == 7) {
        // A blocked transform's stage of 128 points: radix 8 and 16, one sweep of the block
        // buffers less than radix 4, 4 and 8 (2^13-2^15 points 4-6% quicker; radix-8 passes
        // in the stages of 512 points measured no quicker).
        plan.radix[plan.count++] = 8;
        plan.radix[plan.count++] = 16;
        return plan;
    }
    const int lastBits = rest % 2 == 1 ? 3 : (rest >= 4 ? 4 : 2);
    for (; rest > lastBits; rest -= 2) plan.radix[plan.count++] = 4;
    plan.radix[plan.count++] = 1 << rest;
    return plan;
}

namespace {
bool LaneLayout(std::size_t s, int radix, std::size_t m) {
    return s == 1 && (radix == 4 || radix == 16) && m >= 4;
}

// Floats of the twiddles of the passes of a plain (unblocked) transform.
std::size_t PassTwiddleFloats(int order, bool lanes) {
    const Plan plan = MakePlan(order, lanes);
    std::size_t total = 0, n = std::size_t{1} << order;
    for (int j = 0; j + 1 < plan.count; ++j) {
        total += 2 * (plan.radix[j] - 1) * (n / plan.radix[j]);
        n /= plan.radix[j];
    }
    return total;
}

// The twiddles of the passes of a plain transform; lanes: the first pass runs at stride 1.
float* BuildPassTwiddles(float* t, int order, bool lanes) {
    const Plan plan = MakePlan(order, lanes);
    std::size_t n = std::size_t{1} << order, s = lanes ? 1 : 4;
    for (int j = 0; j + 1 < plan.count; ++j) {
        const int r = plan.radix[j];
        const std::size_t m = n / r;
        for (std::size_t p = 0; p < m; ++p) {
            for (int k = 1; k < r; ++k) {
                double c, si;
                UnitRoot(k * p, n, c, si);
                float* at = LaneLayout(s, r, m)
                                ? t + (p / 4) * (r - 1) * 8 + (k - 1) * 8 + (p % 4) * 2
                                : t + p * 2 * (r - 1) + (k - 1) * 2;
                at[0] = static_cast<float>(c);
                at[1] = static_cast<float>(-si);
            }
        }
        t += 2 * (r - 1) * m;
        n /= r;
        s *= r;
    }
    return t;
}

// e^{-2 pi i (a b)/n} for a < rows (a = step row), b < len, into t row after row.
float* BuildProducts(float* t, std::size_t rows, std::size_t step, std::size_t len, std::size_t n) {
    for (std::size_t a = 0; a < rows; ++a)
        for (std::size_t b = 0; b < len; ++b, t += 2) {
            double c, si;
            UnitRoot(static_cast<std::uint64_t>(a * step) * b, n, c, si);
            t[0] = static_cast<float>(c);
            t[1] = static_cast<float>(-si);
        }
    return t;
}

}  // namespace

// A blocked transform's table: the passes of its two stages, then the twiddles between
// them as products t1 t2 (see BlockedTransform).
std::size_t TwiddleFloats(int order) {
    if (!Blocked(order)) return PassTwiddleFloats(order, true);
    const int a = BlockedStageA(order);
    const std::size_t n = std::size_t{1} << order, len = std::size_t{1} << a;
    const std::size_t run = BlockRun(order);
    return PassTwiddleFloats(a, false) + PassTwiddleFloats(order - a, false) +
           2 * (n / run + run * len);
}

void BuildTwiddles(float* table, int order) {
    if (!Blocked(order)) {
        BuildPassTwiddles(table, order, true);
        return;
    }
    const int a = BlockedStageA(order);
    const std::size_t n = std::size_t{1} << order, len = std::size_t{1} << a;
    float* t = BuildPassTwiddles(table, a, false);
    t = BuildPassTwiddles(t, order - a, false);
    const std::size_t run = BlockRun(order);
    t = BuildProducts(t, (n / len) / run, run, len, n);
    BuildProducts(t, run, 1, len, n);
}

namespace {

// ---- Generic passes: plain C++, any processor. ----

template <bool Inv>
inline void Radix4(const float* a, const float* b, const float* c, const float* d, float out[8]) {
    float t0r = a[0] + c[0], t0i = a[1] + c[1];
    float t1r = a[0] - c[0], t1i = a[1] - c[1];
    float t2r = b[0] + d[0], t2i = b[1] + d[1];
    float er = b[0] - d[0], ei = b[1] - d[1];
    // (b - d) turned by -i (forward) or +i (inverse).
    float t3r = Inv ? -ei : ei, t3i = Inv ? er : -er;
    out[0] = t0r + t2r;
    out[1] = t0i + t2i;
    out[2] = t1r + t3r;
    out[3] = t1i + t3i;
    out[4] = t0r - t2r;
    out[5] = t0i - t2i;
    out[6] = t1r - t3r;
    out[7] = t1i - t3i;
}

template <bool Inv>
inline void Twiddle(float* v, const float* w) {
    float wr = w[0], wi = Inv ? -w[1] : w[1];
    float r = v[0] * wr - v[1] * wi;
    float i = v[0] * wi + v[1] * wr;
    v[0] = r;
    v[1] = i;
}

template <bool Inv>
void GenericPass(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                 std::size_t xs) {
    bool lane = LaneLayout(s, 4, m);
    for (std::size_t p = 0; p < m; ++p) {
        const float* w1 = lane ? tw + (p / 4) * 24 + (p % 4) * 2 : tw + p * 6;
        const float* w2 = lane ? w1 + 8 : w1 + 2;
        const float* w3 = lane ? w1 + 16 : w1 + 4;
        for (std::size_t q = 0; q < s; ++q) {
            float o[8];
            Radix4<Inv>(x + 2 * (q + xs * p), x + 2 * (q + xs * (p + m)),
                        x + 2 * (q + xs * (p + 2 * m)), x + 2 * (q + xs * (p + 3 * m)), o);
            Twiddle<Inv>(o + 2, w1);
            Twiddle<Inv>(o + 4, w2);
            Twiddle<Inv>(o + 6, w3);
            for (int k = 0; k < 4; ++k) {
                y[2 * (q + s * (4 * p + k))] = o[2 * k];
                y[2 * (q + s * (4 * p + k)) + 1] = o[2 * k + 1];
            }
        }
    }
}

template <bool Inv>
inline void Radix8(const float* p, std::size_t f, float out[16]);

template <bool Inv>
inline void Radix16(const float* p, std::size_t f, float out[32]);

// A middle pass of radix R (8 or 16) at stride s, each butterfly's outputs twiddled.
template <int R, bool Inv>
void GenericPassR(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                  std::size_t xs) {
    for (std::size_t p = 0; p < m; ++p)
        for (std::size_t q = 0; q < s; ++q) {
            float o[2 * R];
            if constexpr (R == 8)
                Radix8<Inv>(x + 2 * (q + xs * p), 2 * xs * m, o);
            else
                Radix16<Inv>(x + 2 * (q + xs * p), 2 * xs * m, o);
            for (int k = 1; k < R; ++k) Twiddle<Inv>(o + 2 * k, tw + 2 * (R - 1) * p + 2 * (k - 1));
            for (int k = 0; k < R; ++k) {
                y[2 * (q + s * (R * p + k))] = o[2 * k];
                y[2 * (q + s * (R * p + k)) + 1] = o[2 * k + 1];
            }
        }
}

template <int R>
void GenericMiddleR(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                    std::size_t xs, bool inverse) {
    if (inverse)
        GenericPassR<R, true>(x, y, tw, m, s, xs);
    else
        GenericPassR<R, false>(x, y, tw, m, s, xs);
}

void GenericFirst(const float* x, float* y, const float* tw, std::size_t m, bool inverse) {
    if (inverse)
        GenericPass<true>(x, y, tw, m, 1, 1);
    else
        GenericPass<false>(x, y, tw, m, 1, 1);
}

void GenericMiddle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                   std::size_t xs, bool inverse) {
    if (inverse)
        GenericPass<true>(x, y, tw, m, s, xs);
    else
        GenericPass<false>(x, y, tw, m, s, xs);
}

// The 8-point DFT of p[0], p[f], ... p[7f] into out (8 complex values).
template <bool Inv>
inline void Radix8(const float* p, std::size_t f, float out[16]) {
    const float h = 0.70710678118654752f;
    float e[8], o[8];
    Radix4<Inv>(p, p + 2 * f, p + 4 * f, p + 6 * f, e);
    Radix4<Inv>(p + f, p + 3 * f, p + 5 * f, p + 7 * f, o);
    // o[k] times e^{-+2 pi i k/8}: k = 1 by (1 -+ i)/sqrt2, 2 by -+i, 3 by (-1 -+ i)/sqrt2.
    float r, i;
    r = o[2], i = o[3];
    o[2] = h * (r + (Inv ? -i : i));
    o[3] = h * (i + (Inv ? r : -r));
    r = o[4], i = o[5];
    o[4] = Inv ? -i : i;
    o[5] = Inv ? r : -r;
    r = o[6], i = o[7];
    o[6] = h * (-r + (Inv ? -i : i));
    o[7] = h * (-i + (Inv ? r : -r));
    for (int k = 0; k < 4; ++k) {
        out[2 * k] = e[2 * k] + o[2 * k];
        out[2 * k + 1] = e[2 * k + 1] + o[2 * k + 1];
        out[2 * k + 8] = e[2 * k] - o[2 * k];
        out[2 * k + 9] = e[2 * k + 1] - o[2 * k + 1];
    }
}

// The 16-point DFT of p[0], p[f], ... p[15f]: 4-point DFTs over l = j + 4i, outputs k1
// times w^{j k1} (w = e^{-2 pi i/16}), then 4-point DFTs over j into X[k1 + 4 k2].
template <bool Inv>
inline void Radix16(const float* p, std::size_t f, float out[32]) {
    const float c = 0.92387953251128674f, s = 0.38268343236508977f;
    const float h = 0.70710678118654752f;
    // w^e for e = 0 ... 9.
    static const float kW[10][2] = {{1, 0},   {c, -s},  {h, -h},  {s, -c}, {0, -1},
                                    {-s, -c}, {-h, -h}, {-c, -s}, {-1, 0}, {-c, s}};
    float a[32];
    for (int j = 0; j < 4; ++j)
        Radix4<Inv>(p + f * j, p + f * (j + 4), p + f * (j + 8), p + f * (j + 12), a + 8 * j);
    for (int j = 1; j < 4; ++j)
        for (int k1 = 1; k1 < 4; ++k1) Twiddle<Inv>(a + 2 * (4 * j + k1), kW[j * k1]);
    for (int k1 = 0; k1 < 4; ++k1) {
        float o[8];
        Radix4<Inv>(a + 2 * k1, a + 2 * (4 + k1), a + 2 * (8 + k1), a + 2 * (12 + k1), o);
        for (int k2 = 0; k2 < 4; ++k2) {
            out[2 * (k1 + 4 * k2)] = o[2 * k2];
            out[2 * (k1 + 4 * k2) + 1] = o[2 * k2 + 1];
        }
    }
}

template <bool Inv>
void GenericFirst16T(const float* x, float* y, const float* tw, std::size_t m) {
    for (std::size_t p = 0; p < m; ++p) {
        float o[32];
        Radix16<Inv>(x + 2 * p, 2 * m, o);
        for (int k = 1; k < 16; ++k)
            Twiddle<Inv>(o + 2 * k, tw + (p / 4) * 120 + (k - 1) * 8 + (p % 4) * 2);
        for (int f = 0; f < 32; ++f) y[32 * p + f] = o[f];
    }
}

void GenericFirst16(const float* x, float* y, const float* tw, std::size_t m, bool inverse) {
    if (inverse)
        GenericFirst16T<true>(x, y, tw, m);
    else
        GenericFirst16T<false>(x, y, tw, m);
}

template <int R, bool Inv>
void GenericLastT(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys,
                  float scale) {
    const std::size_t fy = ys * (s / run);
    for (std::size_t q = 0; q < s; ++q) {
        float o[2 * R];
        const float* p = x + 2 * q;
        if constexpr (R == 2) {
            for (int c = 0; c < 2; ++c) {
                o[c] = p[c] + p[2 * s + c];
                o[2 + c] = p[c] - p[2 * s + c];
            }
        } else if constexpr (R == 4) {
            Radix4<Inv>(p, p + 2 * s, p + 4 * s, p + 6 * s, o);
        } else if constexpr (R == 8) {
            Radix8<Inv>(p, 2 * s, o);
        } else {
            Radix16<Inv>(p, 2 * s, o);
        }
        float* out = y + 2 * (q % run + ys * (q / run));
        for (int k = 0; k < R; ++k) {
            out[2 * fy * k] = scale * o[2 * k];
            out[2 * fy * k + 1] = scale * o[2 * k + 1];
        }
    }
}

template <int R>
void GenericLast(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys,
                 bool inverse, float scale) {
    if (inverse)
        GenericLastT<R, true>(x, y, s, run, ys, scale);
    else
        GenericLastT<R, false>(x, y, s, run, ys, scale);
}

template <bool Inv>
void GenericTwistT(const float* buf, float* out, const float* t1, const float* t2, std::size_t run,
                   std::size_t len, std::size_t ts) {
    for (std::size_t i = 0; i < run; ++i)
        for (std::size_t k = 0; k < len; ++k) {
            const float* u = t2 + 2 * (len * i + k);
            float w[2] = {t1[2 * k] * u[0] - t1[2 * k + 1] * u[1],
                          t1[2 * k] * u[1] + t1[2 * k + 1] * u[0]};
            float v[2] = {buf[2 * (i + run * k)], buf[2 * (i + run * k) + 1]};
            Twiddle<Inv>(v, w);
            const std::size_t at = k % run + run * i + ts * (k / run);
            out[2 * at] = v[0];
            out[2 * at + 1] = v[1];
        }
}

void GenericTwist(const float* buf, float* out, const float* t1, const float* t2, std::size_t run,
                  std::size_t len, std::size_t ts, bool inverse) {
    if (inverse)
        GenericTwistT<true>(buf, out, t1, t2, run, len, ts);
    else
        GenericTwistT<false>(buf, out, t1, t2, run, len, ts);
}

// The real transform of N points runs a complex one over z[n] = x[2n] + i x[2n+1],
// half = N/2 points, and separates the result Z: with A = Z[k], B = conj(Z[half-k]),
// even part E = (A + B)/2, odd part O = (A - B)/2i and W = e^{-2 pi i k/N},
// X[k] = E + W O and X[half-k] = conj(E - W O). The reverse builds Z'[k] = 2 Z[k] from
// X[k] and X[half-k] the same way, so that the unscaled inverse of Z' is x itself.
inline void SplitPair(float* z, const float* roots, std::size_t k, std::size_t half) {
    float* l = z + 2 * k;
    float* r = z + 2 * (half - k);
    float ar = l[0], ai = l[1], br = r[0], bi = -r[1];
    float fer = 0.5f * (ar + br), fei = 0.5f * (ai + bi);
    float dr = ar - br, di = ai - bi;
    float forr = 0.5f * di, foi = -0.5f * dr;
    float wr = roots[2 * k], wi = roots[2 * k + 1];
    float tr = wr * forr - wi * foi, ti = wr * foi + wi * forr;
    l[0] = fer + tr;
    l[1] = fei + ti;
    if (r != l) {
        r[0] = fer - tr;
        r[1] = -(fei - ti);
    }
}

inline void UnsplitPair(float* z, const float* roots, std::size_t k, std::size_t half,
                        float scale) {
    float* l = z + 2 * k;
    float* r = z + 2 * (half - k);
    float pr = l[0], pi = l[1], qr = r[0], qi = -r[1];
    float er = pr + qr, ei = pi + qi;
    float dr = pr - qr, di = pi - qi;
    float wr = roots[2 * k], wi = -roots[2 * k + 1];  // conj(W^k)
    float orr = wr * dr - wi * di, oi = wr * di + wi * dr;
    // Z'[k] = E + iO, Z'[half-k] = conj(E - iO)
    l[0] = scale * (er - oi);
    l[1] = scale * (ei + orr);
    if (r != l) {
        r[0] = scale * (er + oi);
        r[1] = -scale * (ei - orr);
    }
}

void GenericSplit(float* z, const float* roots, std::size_t half) { SplitFrom(z, roots, 1, half); }

void GenericUnsplit(float* z, const float* roots, std::size_t half, float scale) {
    UnsplitFrom(z, roots, 1, half, scale);
}

const PassKernels kGeneric = {
    GenericFirst,
    GenericFirst16,
    GenericMiddle,
    GenericMiddleR<8>,
    GenericMiddleR<16>,
    {GenericLast<2>, GenericLast<4>, GenericLast<8>, GenericLast<16>},
    GenericTwist,
    GenericSplit,
    GenericUnsplit,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const PassKernels* ChooseKernels() {
    if (const PassKernels* avx512 = Avx512Kernels()) return avx512;
    const PassKernels* avx2 = Avx2Kernels();
    return avx2 != nullptr ? avx2 : &kGeneric;
}

}  // namespace

void SplitFrom(float* z, const float* roots, std::size_t from, std::size_t half) {
    for (std::size_t k = from; 2 * k <= half; ++k) SplitPair(z, roots, k, half);
}

void UnsplitFrom(float* z, const float* roots, std::size_t from, std::size_t half, float scale) {
    for (std::size_t k = from; 2 * k <= half; ++k) UnsplitPair(z, roots, k, half, scale);
}

const PassKernels& GenericKernels() { return kGeneric; }

// Chosen when the library is loaded, so that no call checks a local static's guard; tests
// switch it to run the generic passes on a processor with AVX2.
const PassKernels* g_activeKernels = ChooseKernels();

void UseKernels(const PassKernels& kernels) { g_activeKernels = &kernels; }

namespace {

int Log2(int r) { return r == 2 ? 0 : r == 4 ? 1 : r == 8 ? 2 : 3; }

// run interleaved transforms of 2^order points, value j of column i at x[i + xs j], into
// y[i + ys j]; a and b hold run 2^order complex values each, the passes ping-pong between
// them. The plain passes of the order with their twiddles tw, from stride run on.
void Batch(const PassKernels& k, const float* x, std::size_t xs, float* y, std::size_t ys,
           const float* tw, int order, std::size_t run, float* a, float* b, bool inverse,
           float scale) {
    const Plan plan = MakePlan(order, false);
    std::size_t s = run, n = std::size_t{1} << order, rows = xs;
    const float* src = x;
    float* dst = a;
    for (int j = 0; j + 1 < plan.count; ++j) {
        const int r = plan.radix[j];
        const std::size_t m = n / r;
        (r == 8 ? k.middle8 : k.middle)(src, dst, tw, m, s, rows, inverse);
        tw += 2 * (r - 1) * m;
        src = dst;
        dst = (dst == a) ? b : a;
        s *= r;
        n /= r;
        rows = s;
    }
    k.last[Log2(plan.radix[plan.count - 1])](src, y, s, run, ys, inverse, scale);
}

// N = S L points as L columns of S (x[c + L t]): the S-point transforms of the columns,
// run = BlockRun(order) columns at a time, each value k1 of column c times
// e^{-2 pi i c k1/N} and stored in tiles, at work[k1 % run + run c + run L (k1 / run)];
// then the L-point transforms over c, run values k1 (one tile, whole and contiguous) at a
// time, value k2 to x[k1 + S k2]. Every pass of a block stays in cache; the whole
// transform is swept only twice, and the second stage reads its blocks straight along.
void BlockedTransform(const PassKernels& k, float* x, float* work, const float* tables, int order,
                      bool inverse, float scale) {
    const int a = BlockedStageA(order), b = order - a;
    const std::size_t S = std::size_t{1} << a, L = std::size_t{1} << b;
    const float* twA = tables;
    const float* twB = twA + PassTwiddleFloats(a, false);
    const float* t1 = twB + PassTwiddleFloats(b, false);
    const std::size_t run = BlockRun(order);
    const float* t2 = t1 + 2 * (L / run) * S;
    float* bufA = work + (std::size_t{2} << order);
    float* bufB = bufA + 2 * run * L;
    for (std::size_t c0 = 0; c0 < L; c0 += run) {
        Batch(k, x + 2 * c0, L, bufA, run, twA, a, run, bufA, bufB, inverse, 1.0f);
        k.twist(bufA, work + 2 * run * c0, t1 + 2 * S * (c0 / run), t2, run, S, run * L, inverse);
    }
    // The rows reach x through bufA, one whole run of values after another: the last
    // pass's sixteen output streams, N/16 apart, would each evict the others' half-written
    // cache lines (measured: that pass alone took over 40% of the transform).
    for (std::size_t q0 = 0; q0 < S; q0 += run) {
        Batch(k, work + 2 * L * q0, run, bufA, run, twB, b, run, bufA, bufB, inverse, scale);
        for (std::size_t k2 = 0; k2 < L; ++k2) {
            // The next run's lines fetched to the second-level cache while this run's are
            // written: each is a page apart, beyond the reach of the hardware's prefetcher.
            __builtin_prefetch(x + 2 * (q0 + run + S * k2), 1, 2);
            // Whole cache lines of constant size, so that the copies stay inline.
            for (std::size_t i = 0; i < 2 * run; i += 16)
                std::memcpy(x + 2 * (q0 + S * k2) + i, bufA + 2 * run * k2 + i, 16 * sizeof(float));
        }
    }
}

}  // namespace

void ComplexTransform(float* x, float* work, const float* twiddles, int order, bool inverse,
                      float scale) {
    const PassKernels& k = ActiveKernels();
    if (Blocked(order)) return BlockedTransform(k, x, work, twiddles, order, inverse, scale);
    const Plan plan = MakePlan(order, true);
    if (plan.count == 0) return;
    // The passes ping-pong between x and work; the last one works in place when the ones
    // before leave the data in x, so the result always ends in x without a copy. Data off a
    // 64-byte boundary is only read by the first pass and written by the last one.
    const auto at = reinterpret_cast<std::uintptr_t>(x);
    const bool aside = order <= kAsideTo && (at & 63) != 0;
    float* other = x;
    if (aside) {
        // The last pass reads the second buffer while it writes x: a load whose address
        // matches a store still in flight modulo 4 KiB waits for it. The buffer starts
        // 512 bytes past x's 64-byte line modulo 4 KiB; where it fell just below x modulo
        // 2 KiB, 2^10 and 2^12 points measured 20-30% slower.
        other = work + (std::size_t{2} << order);
        const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(other);
        other += (((at & ~std::uintptr_t{63}) + 512 - from) & (kAsideSlack - 1)) / sizeof(float);
    }
    const float* src = x;
    float* dst = work;
    std::size_t s = 1, n = std::size_t{1} << order;
    const float* tw = twiddles;
    for (int j = 0; j + 1 < plan.count; ++j) {
        const int r = plan.radix[j];
        const std::size_t m = n / r;
        if (LaneLayout(s, r, m))
            (r == 16 ? k.first16 : k.first)(src, dst, tw, m, inverse);
        else
            (r == 16 ? k.middle16 : k.middle)(src, dst, tw, m, s, s, inverse);
        tw += 2 * (r - 1) * m;
        src = dst;
        dst = (dst == work) ? other : work;
        s *= r;
        n /= r;
    }
    k.last[Log2(plan.radix[plan.count - 1])](src, x, s, s, s, inverse, scale);
}

}  // namespace kelvo
