// Frequency-domain band limiting and notch (FILTERTRACE).
#include <kelvo.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "trace_common.h"

namespace morvath {
namespace {

constexpr int32_t kBadArgument = -1;
constexpr int32_t kNoMemory = -2;

// Sample intervals outside this range (seconds, as floats) are taken for a caller's mistake.
constexpr double kShortestInterval = 1e-6f;
constexpr double kLongestInterval = 1.0f;
// Width of the band edges' taper: with it, the ringing of a spike has fallen below -60 dB
// of its peak 800 ms away for any pass band 6 Hz wide or more.
constexpr double kTaperHz = 4.0;
// Zeros after the trace, at least this long and at least as long as the trace, keep what
// the filter spreads past one end from coming back at the other.
constexpr double kGuardSeconds = 1.0;
constexpr int32_t kLargestOrder = 31;  // the kernel's largest transform

struct Cuts {
    double dt;
    int32_t lowCut, highCut;
    double notchFreq, notchWidth;
};

bool Valid(const Cuts& c) {
    if (!(c.dt >= kShortestInterval && c.dt <= kLongestInterval)) return false;  // also NaN
    if (c.lowCut < 0 || c.highCut < 0) return false;
    return std::isfinite(c.notchFreq) && std::isfinite(c.notchWidth) && c.notchFreq >= 0 &&
           c.notchWidth >= 0;
}

// 0 at x = 0 up to 1 at x = 1: the running sum of a Blackman window, whose smooth ends make
// the edge's ringing die away quickly.
double Ramp(double x) {
    constexpr double kTwoPi = 6.283185307179586;
    return (0.42 * x - 0.5 * std::sin(kTwoPi * x) / kTwoPi +
            0.08 * std::sin(2 * kTwoPi * x) / (2 * kTwoPi)) /
           0.42;
}

// Gain of the band filter at frequency f: 0 at and below the low cut, rising over the
// taper above it; 0 at and above the high cut, falling over the taper below it.
double BandGain(double f, const Cuts& c) {
    double g = 1;
    if (c.lowCut > 0) {
        if (f <= c.lowCut) return 0;
        if (f < c.lowCut + kTaperHz) g *= Ramp((f - c.lowCut) / kTaperHz);
    }
    if (c.highCut > 0) {
        if (f >= c.highCut) return 0;
        if (f > c.highCut - kTaperHz) g *= Ramp((c.highCut - f) / kTaperHz);
    }
    return g;
}

// Applies the band gain and zeroes, as whole lines, every line whose bin (its frequency
// +- half a line) overlaps the notch band.
void Shape(std::vector<float>& work, int64_t m, const Cuts& c) {
    const double lineHz = 1.0 / (static_cast<double>(m) * c.dt);
    const int64_t last = m / 2;
    if (c.lowCut > 0 || c.highCut > 0) {
        for (int64_t k = 0; k <= last; ++k) {
            const double g = BandGain(static_cast<double>(k) * lineHz, c);
            work[2 * k] = static_cast<float>(work[2 * k] * g);
            work[2 * k + 1] = static_cast<float>(work[2 * k + 1] * g);
        }
    }
    if (c.notchFreq > 0 && c.notchWidth > 0) {
        const double lo = (c.notchFreq - c.notchWidth / 2) / lineHz;
        const double hi = (c.notchFreq + c.notchWidth / 2) / lineHz;
        const double first = std::max(std::floor(lo - 0.5) + 1, 0.0);
        const double end = std::min(std::ceil(hi + 0.5) - 1, static_cast<double>(last));
        for (auto k = static_cast<int64_t>(first); k <= end; ++k) work[2 * k] = work[2 * k + 1] = 0;
    }
}

int32_t Filter(float* samples, int32_t n, float* scale, const Cuts& c) {
    const float factor = *scale;
    if (!AllFinite(samples, n, factor)) return kBadArgument;
    const int64_t count = static_cast<int64_t>(n) + 1;
    const auto guard = static_cast<int64_t>(std::ceil(kGuardSeconds / c.dt));
    const int64_t m = TransformLength(count + std::max(count, guard));
    const int32_t order = TransformOrder(m);
    if (order > kLargestOrder) return kNoMemory;
    std::vector<float> work = ZeroedWork(m + 2);
    for (int64_t i = 0; i <= n; ++i) work[i] = factor == 1.0f ? samples[i] : samples[i] * factor;

    vlksRealFft(work.data(), order, VLK_FORWARD);
    Shape(work, m, c);
    vlksCcsFft(work.data(), order, VLK_INVERSE);

    // Samples near the float range's end can overflow the transform's sums.
    if (!AllFinite(work.data(), n)) return kBadArgument;
    float peak = 0.0f;
    for (int64_t i = 0; i <= n; ++i) {
        if (std::fabs(work[i]) > std::fabs(peak)) peak = work[i];
    }
    for (int64_t i = 0; i <= n; ++i) samples[i] = peak != 0.0f ? work[i] / peak : work[i];
    *scale = peak;
    return 0;
}

}  // namespace
}  // namespace morvath

extern "C" int32_t FILTERTRACE(float* samples, const int32_t* n, const float* dt, float* scale,
                               const int32_t* lowCut, const int32_t* highCut,
                               const float* notchFreq, const float* notchWidth) {
    if (samples == nullptr || n == nullptr || dt == nullptr || scale == nullptr) {
        return morvath::kBadArgument;
    }
    const morvath::Cuts cuts{
        *dt, lowCut != nullptr ? *lowCut : 0, highCut != nullptr ? *highCut : 0,
        notchFreq != nullptr ? *notchFreq : 0.0, notchWidth != nullptr ? *notchWidth : 0.0};
    if (!morvath::Valid(cuts)) return morvath::kBadArgument;
    if (*n < 0) return 0;
    try {
        return morvath::Filter(samples, *n, scale, cuts);
    } catch (const std::bad_alloc&) {
        return morvath::kNoMemory;
    }
}
