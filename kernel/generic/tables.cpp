/*
 * Builds the per-order transform tables on request: twiddles through BuildTwiddles, bit-reversal
 * swap pairs, and the first quarter of the forward unit roots, which the real-split and
 * packed-inverse kinds both receive. Each builder returns an aligned block, or null when
 * allocation fails, and unknown kinds give null.
 */
#include "tables.h"

#include <cmath>

#include "aligned.h"
#include "fft_engine.h"

namespace kelvo {

void UnitRoot(std::uint64_t k, std::uint64_t len, double& c, double& s) {
    k %= len;
    bool negSin = false, negCos = false, swap = false;
    // Each step folds k into a smaller arc and records the sign change or swap it implies, leaving
    // k at most len/8. Example: len 8, k 3 becomes k 1 with negCos, so c = -cos 45° and s = sin
    // 45°, the values for 135°.
    if (2 * k > len) {
        k = len - k;
        negSin = true;
    }
    if (4 * k > len) {
        k = len / 2 - k;
        negCos = true;
    }
    if (8 * k > len) {
        k = len / 4 - k;
        swap = true;
    }
    const long double twoPi = 6.283185307179586476925286766559L;
    long double a = twoPi * static_cast<long double>(k) / static_cast<long double>(len);
    long double cc = cosl(a), ss = sinl(a);
    if (swap) {
        long double t = cc;
        cc = ss;
        ss = t;
    }
    c = static_cast<double>(negCos ? -cc : cc);
    s = static_cast<double>(negSin ? -ss : ss);
}

namespace {

void* BuildTwiddleTable(int order) {
    std::size_t floats = TwiddleFloats(order);
    auto* t = static_cast<float*>(AlignedAlloc((floats + 8) * sizeof(float)));
    if (t != nullptr) BuildTwiddles(t, order);
    return t;
}

void* BuildBitRev(int order) {
    std::uint64_t n = std::uint64_t{1} << order;
    std::uint64_t count = 0;
    auto reverse = [order](std::uint64_t i) {
        std::uint64_t r = 0;
        for (int b = 0; b < order; ++b) r |= ((i >> b) & 1u) << (order - 1 - b);
        return r;
    };
    // A first pass counts the pairs to size the block and a second fills it; keeping only i < r
    // stores each swap once and skips self-reversed indices. Order 3 gives (1, 4) and (3, 6).
    for (std::uint64_t i = 0; i < n; ++i)
        if (i < reverse(i)) ++count;
    void* t = AlignedAlloc(sizeof(std::uint64_t) + count * 2 * sizeof(std::uint32_t));
    if (t == nullptr) return nullptr;
    *static_cast<std::uint64_t*>(t) = count;
    std::uint32_t* pairs = BitRevPairs(t);
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t r = reverse(i);
        if (i < r) {
            pairs[2 * at] = static_cast<std::uint32_t>(i);
            pairs[2 * at + 1] = static_cast<std::uint32_t>(r);
            ++at;
        }
    }
    return t;
}

// e^{-2 pi i k/N} for k = 0 ... N/4, with room for vector reads past the end.
void* BuildRoots(int order) {
    std::uint64_t n = std::uint64_t{1} << order;
    std::uint64_t count = n / 4 + 1;
    auto* t = static_cast<float*>(AlignedAlloc((count + 8) * 2 * sizeof(float)));
    if (t == nullptr) return nullptr;
    // The eight spare entries hold the continuing roots rather than zeros, and negating s gives
    // the negative-exponent sign; order 3 stores 1, (0.707, -0.707), (0, -1) and then the spare
    // ones.
    for (std::uint64_t k = 0; k < count + 8; ++k) {
        double c, s;
        UnitRoot(k, n, c, s);
        t[2 * k] = static_cast<float>(c);
        t[2 * k + 1] = static_cast<float>(-s);
    }
    return t;
}

}  // namespace

void* BuildTable(TableKind kind, int order) {
    switch (kind) {
        case kComplexTwiddle:
            return BuildTwiddleTable(order);
        case kBitRevPairs:
            return BuildBitRev(order);
        case kRealSplit:
        case kPackedInverse:
            return BuildRoots(order);
        default:
            return nullptr;
    }
}

}  // namespace kelvo
