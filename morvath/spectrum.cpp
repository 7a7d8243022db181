// Amplitude and phase spectrum (FFTI) and the four-quadrant arctangent (ATAN2).
#include "spectrum.h"

#include <kelvo.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "trace_common.h"
#include "windows.h"

namespace morvath {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Lines weaker than this fraction of the strongest carry only rounding noise of the
// single-precision transform: their phase is reported as 0 rather than as noise.
constexpr double kPhaseFloor = 1e-6;

int32_t Spectrum(const float* samples, float* phase, float* amplitude, int32_t n, float* scale,
                 const char* window) {
    const float factor = *scale;
    // A sample that is not a number would make every line one: nothing is written.
    if (!AllFinite(samples, n, factor)) return 0;
    const int64_t m = TraceTransformLength(n);
    std::vector<float> work = ZeroedWork(m + 2);
    for (int64_t i = 0; i <= n; ++i) work[i] = factor == 1.0f ? samples[i] : samples[i] * factor;

    const WindowKind kind = ParseWindowCode(window);
    if (kind == WindowKind::kBlackmanHarris) {
        ApplyBlackmanHarris(work.data(), n);
    } else {
        ApplyWindow(kind, work.data(), static_cast<int64_t>(n) + 1);
    }

    vlksRealFft(work.data(), TransformOrder(m), VLK_FORWARD);

    const int64_t lines = m / 2 + 1;
    // Samples near the float range's end can overflow the transform's sums.
    if (!AllFinite(work.data(), 2 * lines - 1)) return 0;
    double peak = 0;
    for (int64_t j = 0; j < lines; ++j) {
        const double re = work[2 * j], im = work[2 * j + 1];
        peak = std::max(peak, std::sqrt(re * re + im * im));
    }
    if (!std::isfinite(static_cast<float>(peak))) return 0;
    for (int64_t j = 0; j < lines; ++j) {
        const double re = work[2 * j], im = work[2 * j + 1];
        const double a = std::sqrt(re * re + im * im);
        amplitude[j] = static_cast<float>(peak != 0 ? a / peak : a);
        phase[j] = a > kPhaseFloor * peak
                       ? static_cast<float>(Atan2Quadrant(im, re) * kDegreesPerRadian)
                       : 0.0f;
    }
    *scale = static_cast<float>(peak);
    return static_cast<int32_t>(lines);
}

}  // namespace

double Atan2Quadrant(double y, double x) {
    // A zero y of either sign on the negative x axis is half a turn, never minus half a turn.
    if (y == 0 && x < 0) return kPi;
    return std::atan2(y, x);
}

}  // namespace morvath

extern "C" {

float ATAN2(const float* y, const float* x) {
    if (y == nullptr || x == nullptr) return 0.0f;
    return static_cast<float>(morvath::Atan2Quadrant(*y, *x));
}

int32_t FFTI(const float* samples, float* phase, float* amplitude, const int32_t* n, float* scale,
             const char* window) {
    if (samples == nullptr || phase == nullptr || amplitude == nullptr || n == nullptr ||
        scale == nullptr || *n < 0) {
        return 0;
    }
    try {
        return morvath::Spectrum(samples, phase, amplitude, *n, scale, window);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // extern "C"
