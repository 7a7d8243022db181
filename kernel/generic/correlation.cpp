// Auto- and cross-correlation, by direct summation or, when the operation-count estimate
// favours it, by FFT convolution of power-of-two blocks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "aligned.h"
#include "checks.h"
#include "entries.h"
#include "kelvo.h"

namespace kelvo {

namespace {

std::int64_t Pow2AtLeast(std::int64_t x) {
    std::int64_t p = 1;
    while (p < x) p *= 2;
    return p;
}

int Lg(std::int64_t x) {
    int l = 0;
    while (x > 1) {
        x /= 2;
        ++l;
    }
    return l;
}

// Operation-count estimates of one FFT and of the spectrum products.
double F(std::int64_t x) { return 24.0 * std::floor(static_cast<double>(x) * Lg(x) / 2.0); }
double G4(std::int64_t x) { return x == 1 ? 8.0 : 40.0 * (static_cast<double>(x) / 2 - 1) + 8; }
double G5(std::int64_t x) { return x == 1 ? 8.0 : 36.0 * (static_cast<double>(x) / 2 - 1) + 8; }
double CeilDiv(std::int64_t a, std::int64_t b) { return static_cast<double>((a + b - 1) / b); }

// dst[k - lo] = sum a(m) b(m + k) for the d lags k = lo ... lo+d-1, every lag overlapping.
void DirectSums(const float* a, std::int64_t lenA, const float* b, std::int64_t lenB, float* dst,
                std::int64_t lo, std::int64_t d) {
    for (std::int64_t j = 0; j < d; ++j) {
        const std::int64_t k = lo + j;
        const std::int64_t from = std::max<std::int64_t>(0, -k);
        const std::int64_t to = std::min<std::int64_t>(lenA, lenB - k);
        // Four partial sums in double keep long sums accurate and let the loop pipeline.
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        std::int64_t m = from;
        for (; m + 4 <= to; m += 4) {
            s0 += static_cast<double>(a[m]) * b[m + k];
            s1 += static_cast<double>(a[m + 1]) * b[m + k + 1];
            s2 += static_cast<double>(a[m + 2]) * b[m + k + 2];
            s3 += static_cast<double>(a[m + 3]) * b[m + k + 3];
        }
        for (; m < to; ++m) s0 += static_cast<double>(a[m]) * b[m + k];
        dst[j] = static_cast<float>((s0 + s1) + (s2 + s3));
    }
}

// The same sums through FFTs: a is cut into blocks of L = P(d) values; block a0 against
// b(a0 + lo + t), t < 2L, is a circular correlation of length 2L that does not wrap for
// the d lags wanted. False when the work buffers cannot be had.
bool FftSums(const float* a, std::int64_t lenA, const float* b, std::int64_t lenB, float* dst,
             std::int64_t lo, std::int64_t d, std::int64_t blockLen) {
    const std::int64_t m = 2 * blockLen;
    const int order = Lg(m);
    auto* fa = static_cast<float*>(AlignedAlloc(static_cast<std::size_t>(m + 2) * sizeof(float)));
    auto* fb = static_cast<float*>(AlignedAlloc(static_cast<std::size_t>(m + 2) * sizeof(float)));
    auto* acc = static_cast<double*>(AlignedAlloc(static_cast<std::size_t>(d) * sizeof(double)));
    if (fa == nullptr || fb == nullptr || acc == nullptr) {
        AlignedFree(fa);
        AlignedFree(fb);
        AlignedFree(acc);
        return false;
    }
    std::fill(acc, acc + d, 0.0);
    for (std::int64_t a0 = 0; a0 < lenA; a0 += blockLen) {
        const std::int64_t count = std::min(blockLen, lenA - a0);
        // b indices this block can reach; skip blocks that see none of b.
        const std::int64_t first = a0 + lo, last = a0 + lo + count - 1 + d - 1;
        if (last < 0 || first >= lenB) continue;
        std::fill(fa, fa + m + 2, 0.0f);
        std::memcpy(fa, a + a0, static_cast<std::size_t>(count) * sizeof(float));
        for (std::int64_t t = 0; t < m; ++t) {
            const std::int64_t at = first + t;
            fb[t] = (at >= 0 && at < lenB) ? b[at] : 0.0f;
        }
        RealFft(fa, order, VLK_FORWARD);
        RealFft(fb, order, VLK_FORWARD);
        for (std::int64_t k = 0; k <= m / 2; ++k) {
            // conj(A) * B
            const float ar = fa[2 * k], ai = fa[2 * k + 1], br = fb[2 * k], bi = fb[2 * k + 1];
            fb[2 * k] = ar * br + ai * bi;
            fb[2 * k + 1] = ar * bi - ai * br;
        }
        CcsFft(fb, order, VLK_INVERSE);
        for (std::int64_t u = 0; u < d; ++u) acc[u] += fb[u];
    }
    for (std::int64_t u = 0; u < d; ++u) dst[u] = static_cast<float>(acc[u]);
    AlignedFree(fa);
    AlignedFree(fb);
    AlignedFree(acc);
    return true;
}

}  // namespace

}  // namespace kelvo

extern "C" {

KELVO_API void vlksCrossCorr(const float* srcA, int32_t lenA, const float* srcB, int32_t lenB,
                             float* dst, int32_t loLag, int32_t hiLag) {
    using namespace kelvo;
    static const char kName[] = "vlksCrossCorr";
    if (VLK_REJECT_IF(srcA == nullptr || srcB == nullptr, kName, "Null SRC buffer pointer")) return;
    if (VLK_REJECT_IF(dst == nullptr, kName, "Null DST buffer pointer")) return;
    if (VLK_REJECT_IF(lenA < 1 || lenB < 1, kName, "Invalid SRC buffer length")) return;
    if (VLK_REJECT_IF(hiLag < loLag, kName, "Invalid LAG value")) return;

    // Lags outside -(lenA-1) ... lenB-1 have no overlapping samples and are 0; the choice
    // of method is made for the lags that remain, which also keeps the FFT blocks bounded
    // by the input lengths whatever the lag range.
    const std::int64_t lo = std::max<std::int64_t>(loLag, -(std::int64_t{lenA} - 1));
    const std::int64_t hi = std::min<std::int64_t>(hiLag, std::int64_t{lenB} - 1);
    const std::int64_t total = std::int64_t{hiLag} - loLag + 1;
    if (lo > hi) {
        std::fill(dst, dst + total, 0.0f);
        return;
    }
    std::fill(dst, dst + (lo - loLag), 0.0f);
    std::fill(dst + (hi - loLag + 1), dst + total, 0.0f);
    float* out = dst + (lo - loLag);
    const std::int64_t d = hi - lo + 1;

    const std::int64_t l = Pow2AtLeast(d);
    const double direct = 4.0 * lenA * static_cast<double>(d);
    const double viaFft = 0.75 * F(l) + CeilDiv(lenA, l) * (30.0 * l + 0.75 * F(2 * l)) + G5(l);
    if (viaFft < direct && FftSums(srcA, lenA, srcB, lenB, out, lo, d, l)) return;
    DirectSums(srcA, lenA, srcB, lenB, out, lo, d);
}

KELVO_API void vlksAutoCorr(const float* src, int32_t len, float* dst, int32_t nLags,
                            int32_t type) {
    using namespace kelvo;
    static const char kName[] = "vlksAutoCorr";
    if (VLK_REJECT_IF(src == nullptr, kName, "Null SRC buffer pointer")) return;
    if (VLK_REJECT_IF(dst == nullptr, kName, "Null DST buffer pointer")) return;
    if (VLK_REJECT_IF(len < 1, kName, "Invalid SRC buffer length")) return;
    if (VLK_REJECT_IF(nLags < 1 || len < nLags, kName, "Invalid LAG value")) return;
    if (VLK_REJECT_IF(type < 0 || type > 2, kName, "Invalid auto-corr type")) return;

    const std::int64_t b = Pow2AtLeast(nLags);
    double direct = 0;
    for (std::int64_t i = 0; i < nLags; ++i) direct += 4.0 * static_cast<double>(len - i);
    const double viaFft = F(b) + CeilDiv(len, b) * (G4(b) + F(b) + 20.0 * b) + G5(b);
    if (!(viaFft < direct && FftSums(src, len, src, len, dst, 0, nLags, b)))
        DirectSums(src, len, src, len, dst, 0, nLags);
    if (type == VLK_AUTOCORR_BIASED) {
        for (int32_t k = 0; k < nLags; ++k) dst[k] /= static_cast<float>(len);
    } else if (type == VLK_AUTOCORR_UNBIASED) {
        for (int32_t k = 0; k < nLags; ++k) dst[k] /= static_cast<float>(len - k);
    }
}

}  // extern "C"
