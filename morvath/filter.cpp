// Frequency-domain band limiting and notch (FILTERTRACE).
#include <kelvo.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "trace_common.h"

namespace morvath {
namespace {

struct Cuts {
    float dt;
    int32_t lowCut, highCut;
    float notchFreq, notchWidth;
};

// 1 + dt*f*m rounded: the first line above frequency f, as a number the cut rules use.
double LineAbove(double dt, double f, int64_t m) {
    return RoundEven(1.0 + dt * f * static_cast<double>(m));
}

// Zeroes spectrum floats from ... to, kept inside the packed spectrum (floats 0 ... m+1).
void ZeroFloats(std::vector<float>& work, double from, double to, int64_t m) {
    const double lo = std::max(from, 0.0);
    const double hi = std::min(to, static_cast<double>(m + 1));
    if (!(lo <= hi)) return;  // empty, or not a number (a dt that is not a number)
    for (int64_t i = static_cast<int64_t>(lo); i <= hi; ++i) work[i] = 0.0f;
}

void Filter(float* samples, int32_t n, float* scale, const Cuts& c) {
    const int64_t m = TransformLength(n);
    const int32_t order = TransformOrder(m);
    std::vector<float> work = ZeroedWork(m + 3);
    const float factor = *scale;
    for (int64_t i = 0; i <= n; ++i) work[i] = factor == 1.0f ? samples[i] : samples[i] * factor;

    vlksRealFft(work.data(), order, VLK_FORWARD);
    if (c.lowCut > 0) ZeroFloats(work, 0, 2 * LineAbove(c.dt, c.lowCut, m) - 1, m);
    if (c.highCut > 0) ZeroFloats(work, 2 * LineAbove(c.dt, c.highCut, m), m, m);
    if (c.notchFreq > 0 && c.notchWidth > 0) {
        const double a = 2 * LineAbove(c.dt, c.notchFreq - c.notchWidth / 2.0, m);
        const double b = 2 * LineAbove(c.dt, c.notchFreq + c.notchWidth / 2.0, m);
        ZeroFloats(work, a, std::min(b, static_cast<double>(m)), m);
    }
    vlksCcsFft(work.data(), order, VLK_INVERSE);

    // Only samples 0 ... m-1 come out of the transform; when n is a power of two, sample n
    // would otherwise be a leftover spectrum value and could pass for the peak.
    for (int64_t i = m; i < m + 3; ++i) work[i] = 0.0f;
    float peak = 0.0f;
    for (int64_t i = 0; i <= n; ++i) {
        samples[i] = work[i];
        if (std::fabs(work[i]) > std::fabs(peak)) peak = work[i];
    }
    if (peak != 0.0f) {
        for (int64_t i = 0; i <= n; ++i) samples[i] /= peak;
    }
    *scale = peak;
}

}  // namespace
}  // namespace morvath

extern "C" int32_t FILTERTRACE(float* samples, const int32_t* n, const float* dt, float* scale,
                               const int32_t* lowCut, const int32_t* highCut,
                               const float* notchFreq, const float* notchWidth) {
    if (samples == nullptr || n == nullptr || dt == nullptr || scale == nullptr || *n < 0) {
        return 0;
    }
    const morvath::Cuts cuts{
        *dt, lowCut != nullptr ? *lowCut : 0, highCut != nullptr ? *highCut : 0,
        notchFreq != nullptr ? *notchFreq : 0.0f, notchWidth != nullptr ? *notchWidth : 0.0f};
    try {
        morvath::Filter(samples, *n, scale, cuts);
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
