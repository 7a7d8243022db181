#include "fft_engine.h"

#include <cstdint>
#include <cstring>

#include "tables.h"

namespace kelvo {

// A transform of N = 2^order points is a chain of passes. Pass j has radix r and works on
// sub-transforms of length n at stride s (n s = N): with m = n/r, output k of group p is
// the r-point DFT of x[q + s(p + l m)], l = 0 ... r-1, times w^{kp} (w = e^{-2 pi i/n}),
// stored at q + s(r p + k). Every pass is radix 4 except the last one, radix 2, 4 or 8
// with m = 1, so without twiddles and able to work in place. The twiddles of the passes lie one
// after another, (r-1) m complex values each: per p, w^p ... w^{(r-1)p}; the first pass (stride 1)
// keeps them in groups of four p (w^p for four p, then w^2p, then w^3p) so that a vector pass reads
// them straight.

Plan MakePlan(int order) {
    Plan plan{};
    if (order <= 0) return plan;
    int rest = order;
    // Radix-8 middle passes measured no faster than radix-4 ones here: the eight twiddles
    // per group cost what the saved pass gains. Only the last pass, which has no
    // twiddles, takes three bits for odd orders.
    for (; rest > 3; rest -= 2) plan.radix[plan.count++] = 4;
    plan.radix[plan.count++] = 1 << rest;
    return plan;
}

namespace {
bool LaneLayout(std::size_t s, int radix, std::size_t m) { return s == 1 && radix == 4 && m >= 4; }
}  // namespace

std::size_t TwiddleFloats(int order) {
    const Plan plan = MakePlan(order);
    std::size_t total = 0, n = std::size_t{1} << order;
    for (int j = 0; j + 1 < plan.count; ++j) {
        total += 2 * (plan.radix[j] - 1) * (n / plan.radix[j]);
        n /= plan.radix[j];
    }
    return total;
}

void BuildTwiddles(float* table, int order) {
    const Plan plan = MakePlan(order);
    std::size_t n = std::size_t{1} << order, s = 1;
    float* t = table;
    for (int j = 0; j + 1 < plan.count; ++j) {
        const int r = plan.radix[j];
        const std::size_t m = n / r;
        for (std::size_t p = 0; p < m; ++p) {
            for (int k = 1; k < r; ++k) {
                double c, si;
                UnitRoot(k * p, n, c, si);
                float* at = LaneLayout(s, r, m) ? t + (p / 4) * 24 + (k - 1) * 8 + (p % 4) * 2
                                                : t + p * 2 * (r - 1) + (k - 1) * 2;
                at[0] = static_cast<float>(c);
                at[1] = static_cast<float>(-si);
            }
        }
        t += 2 * (r - 1) * m;
        n /= r;
        s *= r;
    }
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
void GenericPass(const float* x, float* y, const float* tw, std::size_t m, std::size_t s) {
    bool lane = LaneLayout(s, 4, m);
    for (std::size_t p = 0; p < m; ++p) {
        const float* w1 = lane ? tw + (p / 4) * 24 + (p % 4) * 2 : tw + p * 6;
        const float* w2 = lane ? w1 + 8 : w1 + 2;
        const float* w3 = lane ? w1 + 16 : w1 + 4;
        for (std::size_t q = 0; q < s; ++q) {
            float o[8];
            Radix4<Inv>(x + 2 * (q + s * p), x + 2 * (q + s * (p + m)),
                        x + 2 * (q + s * (p + 2 * m)), x + 2 * (q + s * (p + 3 * m)), o);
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

void GenericFirst(const float* x, float* y, const float* tw, std::size_t m, bool inverse) {
    if (inverse)
        GenericPass<true>(x, y, tw, m, 1);
    else
        GenericPass<false>(x, y, tw, m, 1);
}

void GenericMiddle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                   bool inverse) {
    if (inverse)
        GenericPass<true>(x, y, tw, m, s);
    else
        GenericPass<false>(x, y, tw, m, s);
}

template <bool Inv>
void GenericLast4T(const float* x, float* y, std::size_t s) {
    for (std::size_t q = 0; q < s; ++q) {
        float o[8];
        Radix4<Inv>(x + 2 * q, x + 2 * (q + s), x + 2 * (q + 2 * s), x + 2 * (q + 3 * s), o);
        for (int k = 0; k < 4; ++k) {
            y[2 * (q + s * k)] = o[2 * k];
            y[2 * (q + s * k) + 1] = o[2 * k + 1];
        }
    }
}

void GenericLast4(const float* x, float* y, std::size_t s, bool inverse) {
    if (inverse)
        GenericLast4T<true>(x, y, s);
    else
        GenericLast4T<false>(x, y, s);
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

template <bool Inv>
void GenericLast8T(const float* x, float* y, std::size_t s) {
    for (std::size_t q = 0; q < s; ++q) {
        float o[16];
        Radix8<Inv>(x + 2 * q, 2 * s, o);
        for (int k = 0; k < 8; ++k) {
            y[2 * (q + s * k)] = o[2 * k];
            y[2 * (q + s * k) + 1] = o[2 * k + 1];
        }
    }
}

void GenericLast8(const float* x, float* y, std::size_t s, bool inverse) {
    if (inverse)
        GenericLast8T<true>(x, y, s);
    else
        GenericLast8T<false>(x, y, s);
}

void GenericLast2(const float* x, float* y, std::size_t s) {
    for (std::size_t q = 0; q < 2 * s; ++q) {
        float a = x[q], b = x[q + 2 * s];
        y[q] = a + b;
        y[q + 2 * s] = a - b;
    }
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

const PassKernels kGeneric = {GenericFirst,   GenericMiddle, GenericLast4,
                              GenericLast8,   GenericLast2,  GenericSplit,
                              GenericUnsplit, nullptr,       nullptr};

const PassKernels* ChooseKernels() {
    if (const PassKernels* avx512 = Avx512Kernels()) return avx512;
    const PassKernels* avx2 = Avx2Kernels();
    return avx2 != nullptr ? avx2 : &kGeneric;
}

// Set only by tests that run the generic passes on a processor with AVX2.
const PassKernels* g_override = nullptr;

}  // namespace

void SplitFrom(float* z, const float* roots, std::size_t from, std::size_t half) {
    for (std::size_t k = from; 2 * k <= half; ++k) SplitPair(z, roots, k, half);
}

void UnsplitFrom(float* z, const float* roots, std::size_t from, std::size_t half, float scale) {
    for (std::size_t k = from; 2 * k <= half; ++k) UnsplitPair(z, roots, k, half, scale);
}

const PassKernels& GenericKernels() { return kGeneric; }

const PassKernels& ActiveKernels() {
    static const PassKernels* chosen = ChooseKernels();
    return g_override != nullptr ? *g_override : *chosen;
}

void UseKernels(const PassKernels& kernels) { g_override = &kernels; }

void ComplexTransform(float* x, float* work, const float* twiddles, int order, bool inverse) {
    const PassKernels& k = ActiveKernels();
    const Plan plan = MakePlan(order);
    if (plan.count == 0) return;
    // The passes ping-pong between x and work; the last one works in place when the ones
    // before leave the data in x, so the result always ends in x without a copy.
    const float* src = x;
    float* dst = work;
    std::size_t s = 1, n = std::size_t{1} << order;
    const float* tw = twiddles;
    for (int j = 0; j + 1 < plan.count; ++j) {
        const int r = plan.radix[j];
        const std::size_t m = n / r;
        if (LaneLayout(s, r, m))
            k.first(src, dst, tw, m, inverse);
        else
            k.middle(src, dst, tw, m, s, inverse);
        tw += 2 * (r - 1) * m;
        src = dst;
        dst = (dst == x) ? work : x;
        s *= r;
        n /= r;
    }
    switch (plan.radix[plan.count - 1]) {
        case 2:
            k.last2(src, x, s);
            break;
        case 4:
            k.last4(src, x, s, inverse);
            break;
        default:
            k.last8(src, x, s, inverse);
            break;
    }
}

}  // namespace kelvo
