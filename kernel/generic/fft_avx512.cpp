// AVX-512 versions of the long-stride transform passes, chosen at run time when the
// processor has AVX-512F: the shared passes (fft_passes.h) over eight complex values per
// vector. The passes with short strides, the first pass, the blocked transforms' twiddle
// step and the real split steps stay those of the AVX2 set. The wide passes measured about
// 10% quicker than the AVX2 ones only while the transform stays in the first two cache
// levels and their output lies on 64-byte boundaries (wide loads across two cache lines
// still measured 3% quicker in the blocked transforms' first passes, wide stores across
// two lines 5-10% quicker in the last passes of plain ones, where the input lies on those
// boundaries); elsewhere the AVX2 passes run.
#include <cstddef>
#include <cstdint>

#include "fft_engine.h"

#if defined(__x86_64__)
#include <immintrin.h>

// (Clang has no GCC target pragma: it gives every function below the same target.)
#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx512f,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")
#endif

#include "fft_passes.h"
#include "simd_avx512.h"

namespace kelvo {
namespace {

using P = Passes<avx512::Simd>;

const PassKernels* g_avx2 = nullptr;

// Whether the wide passes suit a pass at stride s (in runs of run values) over points
// values, p being the data that must lie on 64-byte boundaries (see above).
inline bool Wide(const float* p, std::size_t s, std::size_t run, std::size_t points) {
    constexpr std::size_t kMaxPoints = std::size_t{1} << 13;
    return s >= 8 && run >= 8 && points <= kMaxPoints &&
           (reinterpret_cast<std::uintptr_t>(p) & 63) == 0;
}

void Middle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s, std::size_t xs,
            bool inverse) {
    if (!Wide(y, s, s, 4 * m * s)) return g_avx2->middle(x, y, tw, m, s, xs, inverse);
    P::Middle(x, y, tw, m, s, xs, inverse);
}

void Middle8(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
             std::size_t xs, bool inverse) {
    if (!Wide(y, s, s, 8 * m * s)) return g_avx2->middle8(x, y, tw, m, s, xs, inverse);
    P::Middle8(x, y, tw, m, s, xs, inverse);
}

void Middle16(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
              std::size_t xs, bool inverse) {
    if (!Wide(y, s, s, 16 * m * s)) return g_avx2->middle16(x, y, tw, m, s, xs, inverse);
    P::Middle16(x, y, tw, m, s, xs, inverse);
}

template <int R>
void Last(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys, bool inverse,
          float scale) {
    constexpr int kBit = R == 2 ? 0 : R == 4 ? 1 : R == 8 ? 2 : 3;
    if (!Wide(x, s, run, R * s)) return g_avx2->last[kBit](x, y, s, run, ys, inverse, scale);
    P::Last<R>(x, y, s, run, ys, inverse, scale);
}

PassKernels MakeAvx512() {
    PassKernels k = *g_avx2;
    k.middle = Middle;
    k.middle8 = Middle8;
    k.middle16 = Middle16;
    k.last[0] = Last<2>;
    k.last[1] = Last<4>;
    k.last[2] = Last<8>;
    k.last[3] = Last<16>;
    return k;
}

}  // namespace

const PassKernels* Avx512Kernels() {
    g_avx2 = Avx2Kernels();
    __builtin_cpu_init();
    if (g_avx2 == nullptr || !__builtin_cpu_supports("avx512f")) return nullptr;
    static const PassKernels kAvx512 = MakeAvx512();
    return &kAvx512;
}

}  // namespace kelvo

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace kelvo {
const PassKernels* Avx512Kernels() { return nullptr; }
}  // namespace kelvo

#endif
