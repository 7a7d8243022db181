// The complex transform engine: self-sorting radix-4 passes (the last one radix 8 for odd
// orders, 16 for even ones) that ping-pong between the data and a work buffer, natural order
// in and out; long transforms run in blocks that stay in cache.
#pragma once

#include <cstddef>

namespace kelvo {

// The radices of the passes of a transform of an order, first to last.
struct Plan {
    int count;
    int radix[16];
};
Plan MakePlan(int order, bool lanes);  // lanes: a plain transform, first pass at stride 1

// Transforms of 2^kBlockedFrom ... 2^kBlockedTo points (where data and work buffer outgrow
// the first-level cache) run blocked (see fft_engine.cpp): their
// passes work on blocks of BlockRun(order) columns that stay in cache. Longer ones measured
// quicker plain (2^20 complex about 10%): their blocks' columns, pages apart, span more
// pages than the address translation caches hold. The first stage of a blocked transform has
// 2^BlockedStageA(order) points. Runs of 16 columns measured quicker than runs of 8 or 32
// at every blocked order (with the middle results in tiles of one run).
constexpr int kBlockedFrom = 13;
constexpr int kBlockedTo = 19;
constexpr bool Blocked(int order) { return order >= kBlockedFrom && order <= kBlockedTo; }
constexpr int BlockedStageA(int order) { return order / 2; }
constexpr std::size_t BlockRun(int) { return 16; }

// Floats in the twiddle table of an order, and its builder.
std::size_t TwiddleFloats(int order);
void BuildTwiddles(float* table, int order);

// Plain transforms up to 2^kAsideTo points whose data do not start on a 64-byte boundary
// run their middle passes between two work buffers of their own, which do: the wide
// passes need that (see fft_avx512.cpp). Longer plain ones run no wide passes. The second
// buffer starts kAsideSlack bytes further on or less, at a fixed distance from the data
// modulo 4 KiB (see ComplexTransform).
constexpr int kAsideTo = kBlockedFrom - 1;
constexpr std::size_t kAsideSlack = 4096;

// Complex values of work buffer that a transform of the order needs: besides the transform's
// own, a blocked one has two block buffers for its longer stage, a short plain one a second
// buffer for data not on a 64-byte boundary.
constexpr std::size_t WorkValues(int order) {
    if (order < 3) return 0;
    const std::size_t n = std::size_t{1} << order;
    if (Blocked(order))
        return n + 2 * BlockRun(order) * (std::size_t{1} << (order - BlockedStageA(order)));
    return order <= kAsideTo ? 2 * n + kAsideSlack / 8 : n;
}

// Transforms x (2^order interleaved complex floats) in place, times scale; work holds
// WorkValues(order) complex floats. inverse selects the exponent sign +.
void ComplexTransform(float* x, float* work, const float* twiddles, int order, bool inverse,
                      float scale = 1.0f);

// The passes a transform is built from, one set per instruction set. A column q of a pass
// at stride s is the run of values q, q + s, q + 2s ... (see fft_engine.cpp).
struct PassKernels {
    // First pass of a long transform (stride 1, m >= 4): reads x, writes y.
    void (*first)(const float* x, float* y, const float* tw, std::size_t m, bool inverse);
    // The same with radix 16 (m >= 4).
    void (*first16)(const float* x, float* y, const float* tw, std::size_t m, bool inverse);
    // A radix-4 pass with twiddles at stride s (vector passes need s >= 4), reading the rows
    // of x at stride xs >= s (xs = s but in the first pass of a block).
    void (*middle)(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                   std::size_t xs, bool inverse);
    // The same with radix 8 (the blocked transforms' stages) and 16 (plain 4,096 points).
    void (*middle8)(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                    std::size_t xs, bool inverse);
    void (*middle16)(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                     std::size_t xs, bool inverse);
    // The last passes: radix 2, 4, 8 and 16 at stride s, without twiddles, every output
    // times scale (the inverse's 1/N, saving a sweep of its own). Output k of column q goes
    // to y[q % run + ys (q / run) + ys (s / run) k]; with run = ys = s that is q + s k, and
    // x may equal y.
    using LastPass = void (*)(const float* x, float* y, std::size_t s, std::size_t run,
                              std::size_t ys, bool inverse, float scale);
    LastPass last[4];  // indexed by log2(radix) - 1
    // The twiddle step of the blocked transforms, which also turns columns into tiles of run
    // rows: out[k % run + run i + ts (k / run)] = buf[i + run k] t1[k] t2[len i + k]
    // (conjugated twiddles for the inverse), i < run, k < len; run and len multiples of 4.
    void (*twist)(const float* buf, float* out, const float* t1, const float* t2, std::size_t run,
                  std::size_t len, std::size_t ts, bool inverse);
    // Real-transform split and its reverse (see fft_engine.cpp), over the pairs k, N/2-k.
    void (*split)(float* z, const float* roots, std::size_t half);
    // unsplit also multiplies by scale (the inverse's 1/N, saving a sweep of its own).
    void (*unsplit)(float* z, const float* roots, std::size_t half, float scale);
    // The whole real transform of 16 points into the packed spectrum (x[0] ... x[17]), and
    // the reverse of 16 points (conjugating the spectrum first when conj, scaling the result);
    // roots is the split table of order 4. Null when the set runs these through the passes.
    void (*real16)(float* x, const float* roots);
    void (*ccs16)(float* x, const float* roots, bool conj, float scale);
    // The same for 32 points (roots of order 5).
    void (*real32)(float* x, const float* roots);
    void (*ccs32)(float* x, const float* roots, bool conj, float scale);
};

const PassKernels& GenericKernels();

// The split step and its reverse for the pairs k, half-k with k = from ... half/2.
void SplitFrom(float* z, const float* roots, std::size_t from, std::size_t half);
void UnsplitFrom(float* z, const float* roots, std::size_t from, std::size_t half, float scale);
const PassKernels* Avx2Kernels();  // null when the build or the processor lacks AVX2/FMA
// The AVX2 set with the long-stride passes in AVX-512; null without AVX-512F (or AVX2).
const PassKernels* Avx512Kernels();

// The kernels in use; chosen once from the processor, switchable for tests.
extern const PassKernels* g_activeKernels;
inline const PassKernels& ActiveKernels() { return *g_activeKernels; }
void UseKernels(const PassKernels& kernels);

}  // namespace kelvo
