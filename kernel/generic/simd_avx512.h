// The AVX-512 vector for the shared pass templates (fft_passes.h): eight complex floats.
// Included by fft_avx512.cpp only, after its target pragma.
#pragma once

#include <immintrin.h>

#include <cstddef>

namespace kelvo::avx512 {

struct Simd {
    using V = __m512;
    static constexpr std::size_t kComplex = 8;  // complex values per vector

    static V Load(const float* p) { return _mm512_loadu_ps(p); }
    static void Store(float* p, V v) { _mm512_storeu_ps(p, v); }
    static V Set1(float f) { return _mm512_set1_ps(f); }
    static V Add(V a, V b) { return _mm512_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_ps(a, b); }
    static V Swap(V v) { return _mm512_shuffle_ps(v, v, 0xB1); }
    static V SignOdd() { return _mm512_castsi512_ps(_mm512_set1_epi64(0x8000000000000000ll)); }
    static V SignEven() { return _mm512_castsi512_ps(_mm512_set1_epi64(0x80000000ll)); }
    static V Xor(V a, V b) {
        return _mm512_castsi512_ps(
            _mm512_xor_si512(_mm512_castps_si512(a), _mm512_castps_si512(b)));
    }
    static V FmAddSub(V a, V b, V c) { return _mm512_fmaddsub_ps(a, b, c); }
    static V FmSubAdd(V a, V b, V c) { return _mm512_fmsubadd_ps(a, b, c); }
    static V DupRe(V w) { return _mm512_moveldup_ps(w); }
    static V DupIm(V w) { return _mm512_movehdup_ps(w); }
};

}  // namespace kelvo::avx512
