// The AVX2/FMA vector for the shared pass templates (fft_passes.h): four complex floats.
// Included by fft_avx2.cpp only, after its target pragma.
#pragma once

#include <immintrin.h>

#include <cstddef>

namespace kelvo::avx2 {

struct Simd {
    using V = __m256;
    static constexpr std::size_t kComplex = 4;  // complex values per vector

    static V Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, V v) { _mm256_storeu_ps(p, v); }
    static V Set1(float f) { return _mm256_set1_ps(f); }
    static V Add(V a, V b) { return _mm256_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V Swap(V v) { return _mm256_permute_ps(v, 0xB1); }  // re and im exchanged
    static V SignOdd() { return _mm256_setr_ps(0, -0.f, 0, -0.f, 0, -0.f, 0, -0.f); }
    static V SignEven() { return _mm256_setr_ps(-0.f, 0, -0.f, 0, -0.f, 0, -0.f, 0); }
    static V Xor(V a, V b) { return _mm256_xor_ps(a, b); }
    // a b + (-c, +c) per complex value (forward) or a b + (+c, -c) (inverse).
    static V FmAddSub(V a, V b, V c) { return _mm256_fmaddsub_ps(a, b, c); }
    static V FmSubAdd(V a, V b, V c) { return _mm256_fmsubadd_ps(a, b, c); }
    static V DupRe(V w) { return _mm256_moveldup_ps(w); }
    static V DupIm(V w) { return _mm256_movehdup_ps(w); }
};

}  // namespace kelvo::avx2
