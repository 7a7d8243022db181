// Cross-correlation of two traces (XCORR).
#include <kelvo.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "trace_common.h"

namespace morvath {
namespace {

void CrossCorrelate(const float* a, const float* b, int32_t n, float* out, bool removeBias,
                    bool normalize, float* bScale, float aScale) {
    const int64_t width = 2 * static_cast<int64_t>(n) + 1;  // lags 0 ... 2n
    std::vector<float> scaledA = ZeroedWork(n);
    for (int32_t i = 0; i < n; ++i) scaledA[i] = aScale * a[i];
    // b sits at the middle of a zero-filled array so that lag n is the zero shift. b holds
    // n values: the slot after them stays 0.
    std::vector<float> paddedB = ZeroedWork(width);
    for (int32_t i = 0; i < n; ++i) paddedB[n + i] = b[i];

    vlksCrossCorr(scaledA.data(), n, paddedB.data(), static_cast<int32_t>(width), out, 0,
                  static_cast<int32_t>(width));

    if (removeBias) {
        const float lowest = *std::min_element(out, out + width);
        for (int64_t k = 0; k < width; ++k) out[k] += std::fabs(lowest);
    }
    if (normalize) {
        const float highest = *std::max_element(out, out + width);
        if (highest != 0.0f) {
            for (int64_t k = 0; k < width; ++k) out[k] /= highest;
        }
        *bScale = highest;
    }
}

}  // namespace
}  // namespace morvath

extern "C" int32_t XCORR(const float* a, const float* b, const int32_t* n, float* out,
                         const int32_t* removeBias, const int32_t* normalize, float* bScale,
                         const float* aScale) {
    if (bScale != nullptr) *bScale = 1.0f;
    if (n == nullptr || out == nullptr) return 0;
    if (*n <= 0) {  // nothing to correlate; the kernel would refuse an empty vector
        out[0] = 0.0f;
        return 0;
    }
    if (a == nullptr || b == nullptr || bScale == nullptr) return 0;
    if (*n > (INT32_MAX - 1) / 2) return 0;  // the lag count 2n+2 would not fit the kernel's int32
    try {
        morvath::CrossCorrelate(a, b, *n, out, removeBias != nullptr && *removeBias == 1,
                                normalize != nullptr && *normalize == 1, bScale,
                                aScale != nullptr ? *aScale : 1.0f);
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
