// Comparison of two or three traces recorded together (COMPARE2TRACES, COMPARE3TRACES):
// dominant frequency, phase and harmonic content per 50 ms window, and straight lines fitted
// to them.
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "peak_frequency.h"
#include "trace_common.h"

namespace morvath {
namespace {

constexpr float kStepSeconds = 0.05f;
constexpr double kUnwrapLimit = 145.0;

struct Line {
    float slope = 0, intercept = 0;
};

struct Trend {
    float drift = 0, start = 0, end = 0;
};

struct Harmonics {
    float mean = 0, max = 0;
};

// The fitted windows q ... nw-q, q = nw/6 rounded.
struct FitRange {
    int64_t first, last;
    int64_t Count() const { return last - first + 1; }
};

FitRange FittedWindows(int64_t nw) {
    const auto q = static_cast<int64_t>(RoundEven(static_cast<double>(nw) / 6.0));
    return {q, nw - q};
}

Line Fit(const float* values, FitRange r) {
    std::vector<float> x(static_cast<std::size_t>(r.Count()));
    for (int64_t i = 0; i < r.Count(); ++i) x[i] = static_cast<float>(r.first + i);
    Line line;
    LINLEASTSQUARES(x.data(), values + r.first, static_cast<int32_t>(r.Count()), &line.slope,
                    &line.intercept);
    return line;
}

// Replaces windows 0 ... nw-1 of phase (the second trace's phases) by the difference to
// first, moved by 180 degrees past the limit towards the second trace's next phase.
void PhaseDifference(float* phase, const std::vector<float>& first, int64_t nw) {
    for (int64_t i = 0; i < nw; ++i) {
        double d = static_cast<double>(phase[i]) - first[i];
        if (std::abs(d) > kUnwrapLimit) {
            const double u = d + 180.0, v = d - 180.0, next = phase[i + 1];
            d = std::abs(v - next) > std::abs(u - next) ? u : v;
        }
        phase[i] = static_cast<float>(d);
    }
}

// Time shift in microseconds at the middle window; 0 where that window has no frequency.
float Shift(Line line, const float* frequency, int64_t nw) {
    const auto h = static_cast<int64_t>(RoundEven(static_cast<double>(nw) / 2.0));
    if (frequency[h] == 0.0f) return 0.0f;
    const double degrees = line.intercept + static_cast<double>(line.slope) * h;
    return static_cast<float>(1000000.0 * (degrees / 360.0) / frequency[h]);
}

Trend FrequencyTrend(const float* frequency, int64_t nw) {
    const FitRange r = FittedWindows(nw);
    const Line line = Fit(frequency, r);
    const double s = line.slope, c = line.intercept;
    const auto j = static_cast<double>(r.Count());
    Trend t;
    if (r.Count() >= 2)
        t.drift = static_cast<float>(((c + s * j) - (c + s)) / (kStepSeconds * (j - 1)));
    t.start = static_cast<float>(c + s);
    t.end = static_cast<float>(c + s * static_cast<double>(nw + 1));
    return t;
}

Harmonics HarmonicSummary(const float* harmonics, int64_t nw) {
    const auto first = static_cast<int64_t>(RoundEven(static_cast<double>(nw) / 10.0));
    Harmonics h;
    if (first >= nw) return h;
    double sum = 0;
    h.max = harmonics[first];
    for (int64_t i = first; i < nw; ++i) {
        sum += harmonics[i];
        h.max = std::max(h.max, harmonics[i]);
    }
    h.mean = static_cast<float>(sum / static_cast<double>(nw - first));
    return h;
}

struct Trace {
    const float* samples;
    float* frequency;
    float* harmonics;
};

struct Analysis {
    int32_t n;
    float dt;
    int32_t lengthMs, edgeMs;
};

int32_t Analyse(const Analysis& an, const Trace& t, float* phase) {
    return GETIPFDCOMPARE(t.samples, an.n, an.dt, an.lengthMs, an.edgeMs, phase, t.frequency,
                          t.harmonics);
}

// Analyses the reference trace a and then each other trace into its phase array as the
// difference to a; fills the fields the two comparisons share, and those of the third trace
// when there is one.
int32_t Compare(const Analysis& an, const Trace& a, const Trace& b, const Trace* c, float* phaseB,
                float* phaseC, COMPARERESULT* result) {
    // The phase copy must hold every window before any trace is analysed.
    const int64_t windows = AnalysisWindowCount(an.n, an.dt, an.lengthMs);
    std::vector<float> phaseA(static_cast<std::size_t>(windows + 1));

    result->StepSeconds = kStepSeconds;
    const int64_t nw = Analyse(an, a, phaseB);
    std::copy(phaseB, phaseB + nw + 1, phaseA.begin());
    Analyse(an, b, phaseB);
    PhaseDifference(phaseB, phaseA, nw);
    if (c != nullptr) {
        Analyse(an, *c, phaseC);
        PhaseDifference(phaseC, phaseA, nw);
    }

    const FitRange fitted = FittedWindows(nw);
    const Line lineB = Fit(phaseB, fitted);
    result->PhaseSlopeAB = lineB.slope;
    result->PhaseInterceptAB = lineB.intercept;
    result->ShiftBUs = Shift(lineB, b.frequency, nw);

    const Trend trendA = FrequencyTrend(a.frequency, nw);
    const Trend trendB = FrequencyTrend(b.frequency, nw);
    result->FreqDriftA = trendA.drift;
    result->FreqDriftB = trendB.drift;
    result->FreqStartA = trendA.start;
    result->FreqEndA = trendA.end;
    result->FreqStartB = trendB.start;
    result->FreqEndB = trendB.end;
    const Harmonics harmA = HarmonicSummary(a.harmonics, nw);
    const Harmonics harmB = HarmonicSummary(b.harmonics, nw);
    result->HarmMeanA = harmA.mean;
    result->HarmMeanB = harmB.mean;
    result->HarmMaxA = harmA.max;
    result->HarmMaxB = harmB.max;

    Line lineC;
    Trend trendC;
    Harmonics harmC;
    if (c != nullptr) {
        lineC = Fit(phaseC, fitted);
        result->ShiftCUs = Shift(lineC, c->frequency, nw);
        trendC = FrequencyTrend(c->frequency, nw);
        harmC = HarmonicSummary(c->harmonics, nw);
    }
    result->PhaseSlopeAC = lineC.slope;
    result->PhaseInterceptAC = lineC.intercept;
    result->FreqDriftC = trendC.drift;
    result->FreqStartC = trendC.start;
    result->FreqEndC = trendC.end;
    result->HarmMeanC = harmC.mean;
    result->HarmMaxC = harmC.max;
    return static_cast<int32_t>(nw);
}

}  // namespace
}  // namespace morvath

extern "C" {

int32_t COMPARE2TRACES(const float* a, const float* b, int32_t n, float dt, int32_t lengthMs,
                       int32_t edgeMs, float* phase, float* freqA, float* harmA, float* freqB,
                       float* harmB, COMPARERESULT* result) {
    if (a == nullptr || b == nullptr || phase == nullptr || freqA == nullptr || harmA == nullptr ||
        freqB == nullptr || harmB == nullptr || result == nullptr) {
        return 0;
    }
    try {
        return morvath::Compare({n, dt, lengthMs, edgeMs}, {a, freqA, harmA}, {b, freqB, harmB},
                                nullptr, phase, nullptr, result);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t COMPARE3TRACES(const float* a, const float* b, const float* c, int32_t n, float dt,
                       int32_t lengthMs, int32_t edgeMs, float* phaseAB, float* phaseAC,
                       float* freqA, float* harmA, float* freqB, float* harmB, float* freqC,
                       float* harmC, COMPARERESULT* result) {
    if (a == nullptr || b == nullptr || c == nullptr || phaseAB == nullptr || phaseAC == nullptr ||
        freqA == nullptr || harmA == nullptr || freqB == nullptr || harmB == nullptr ||
        freqC == nullptr || harmC == nullptr || result == nullptr) {
        return 0;
    }
    const morvath::Trace third{c, freqC, harmC};
    try {
        return morvath::Compare({n, dt, lengthMs, edgeMs}, {a, freqA, harmA}, {b, freqB, harmB},
                                &third, phaseAB, phaseAC, result);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // extern "C"
