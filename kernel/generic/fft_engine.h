// The complex transform engine: self-sorting radix-4 passes (the last one radix 8 for odd
// orders) that ping-pong between the data and a work buffer, natural order in and out.
#pragma once

#include <cstddef>

namespace kelvo {

// The radices of the passes of a transform of an order, first to last.
struct Plan {
    int count;
    int radix[16];
};
Plan MakePlan(int order);

// Floats in the twiddle table of an order, and its builder.
std::size_t TwiddleFloats(int order);
void BuildTwiddles(float* table, int order);

// Transforms x (2^order interleaved complex floats) in place, unscaled; work holds
// 2^order complex floats. inverse selects the exponent sign +.
void ComplexTransform(float* x, float* work, const float* twiddles, int order, bool inverse);

// The passes a transform is built from, one set per instruction set.
struct PassKernels {
    // First pass of a long transform (stride 1, m >= 4): reads x, writes y.
    void (*first)(const float* x, float* y, const float* tw, std::size_t m, bool inverse);
    // A radix-4 pass with twiddles at stride s (vector passes need s >= 4).
    void (*middle)(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                   bool inverse);
    // The last pass: radix-4 or radix-8 at stride s, without twiddles; x may equal y.
    // Radix-2 serves the transform of two points.
    void (*last4)(const float* x, float* y, std::size_t s, bool inverse);
    void (*last8)(const float* x, float* y, std::size_t s, bool inverse);
    void (*last2)(const float* x, float* y, std::size_t s);
    // Real-transform split and its reverse (see fft_engine.cpp), over the pairs k, N/2-k.
    void (*split)(float* z, const float* roots, std::size_t half);
    // unsplit also multiplies by scale (the inverse's 1/N, saving a sweep of its own).
    void (*unsplit)(float* z, const float* roots, std::size_t half, float scale);
    // The whole real transform of 16 points into the packed spectrum (x[0] ... x[17]), and
    // the reverse of 16 points (conjugating the spectrum first when conj, scaling the result);
    // roots is the split table of order 4. Null when the set runs these through the passes.
    void (*real16)(float* x, const float* roots);
    void (*ccs16)(float* x, const float* roots, bool conj, float scale);
};

const PassKernels& GenericKernels();

// The split step and its reverse for the pairs k, half-k with k = from ... half/2.
void SplitFrom(float* z, const float* roots, std::size_t from, std::size_t half);
void UnsplitFrom(float* z, const float* roots, std::size_t from, std::size_t half, float scale);
const PassKernels* Avx2Kernels();  // null when the build or the processor lacks AVX2/FMA
// The AVX2 set with the long-stride passes in AVX-512; null without AVX-512F (or AVX2).
const PassKernels* Avx512Kernels();

// The kernels in use; chosen once from the processor, switchable for tests.
const PassKernels& ActiveKernels();
void UseKernels(const PassKernels& kernels);

}  // namespace kelvo
