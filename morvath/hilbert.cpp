// Hilbert transform of a trace (DOHILBERT).
#include <kelvo.h>
#include <morvath.h>

#include <new>

#include "trace_common.h"

namespace morvath {
namespace {

void Hilbert(const float* samples, float* result, int32_t n, int32_t direction) {
    const int64_t m = TraceTransformLength(n);
    const int32_t order = TransformOrder(m);
    std::vector<float> work = ZeroedWork(m + 2);
    for (int64_t i = 0; i <= n; ++i) work[i] = samples[i];

    vlksRealFft(work.data(), order, VLK_FORWARD);
    // Multiply each line by +i (direction 1) or -i (any other). The inverse ignores the
    // imaginary parts of the zero-frequency and Nyquist lines, which removes both.
    for (int64_t k = 0; k <= m / 2; ++k) {
        const float re = work[2 * k], im = work[2 * k + 1];
        if (direction == 1) {
            work[2 * k] = -im;
            work[2 * k + 1] = re;
        } else {
            work[2 * k] = im;
            work[2 * k + 1] = -re;
        }
    }
    vlksCcsFft(work.data(), order, VLK_INVERSE);
    for (int64_t i = 0; i <= n; ++i) result[i] = work[i];
}

}  // namespace
}  // namespace morvath

extern "C" int32_t DOHILBERT(const float* samples, float* result, const int32_t* n,
                             const int32_t* direction) {
    if (samples == nullptr || result == nullptr || n == nullptr || *n < 0) return 0;
    try {
        morvath::Hilbert(samples, result, *n, direction != nullptr ? *direction : 0);
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
