// Amplitude and phase spectrum (FFTI) and the four-quadrant arctangent (ATAN2).
#include "spectrum.h"

#include <kelvo.h>
#include <morvath.h>

#include <cmath>
#include <new>

#include "trace_common.h"
#include "windows.h"

namespace morvath {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.5707963267949;
constexpr double kNearZero = 1e-7;

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

int32_t Spectrum(const float* samples, float* phase, float* amplitude, int32_t n, float* scale,
                 const char* window) {
    const int64_t m = TransformLength(n);
    std::vector<float> work = ZeroedWork(m + 3);
    const float factor = *scale;
    for (int64_t i = 0; i <= n; ++i) work[i] = factor == 1.0f ? samples[i] : samples[i] * factor;

    const WindowKind kind = ParseWindowCode(window);
    if (kind == WindowKind::kBlackmanHarris) {
        ApplyBlackmanHarris(work.data(), n);
    } else {
        ApplyWindow(kind, work.data(), n);
    }

    vlksRealFft(work.data(), TransformOrder(m), VLK_FORWARD);

    // The phase of a line comes from the line itself: a zero line has phase 0 through the
    // arctangent's near-zero rule.
    const int64_t lines = m / 2 + 1;
    double peak = 0;
    for (int64_t j = 0; j < lines; ++j) {
        const double re = work[2 * j], im = work[2 * j + 1];
        const double a = std::sqrt(re * re + im * im);
        amplitude[j] = static_cast<float>(a);
        phase[j] = static_cast<float>(Atan2Quadrant(im, re) * kDegreesPerRadian);
        if (a > peak) peak = a;
    }
    if (peak != 0) {
        for (int64_t j = 0; j < lines; ++j) amplitude[j] = static_cast<float>(amplitude[j] / peak);
    }
    *scale = static_cast<float>(peak);
    return static_cast<int32_t>(lines);
}

}  // namespace

double Atan2Quadrant(double y, double x) {
    if (std::fabs(x) < kNearZero) return kHalfPi * Sign(y);
    if (x < 0) return kPi * Sign(y) + std::atan(y / x);
    return std::atan(y / x);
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
