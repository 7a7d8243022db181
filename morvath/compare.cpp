// Comparison of two or three traces recorded together (COMPARE2TRACES, COMPARE3TRACES):
// dominant frequency, phase and harmonic content per 50 ms window, and straight lines fitted
// to them over the windows that hold data.
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "peak_frequency.h"
#include "trace_common.h"

namespace morvath {
namespace {

constexpr float kStepSeconds = 0.05f;
constexpr int32_t kNotANumber = -1;

struct Line {
    double slope = 0, intercept = 0;
    double At(double x) const { return intercept + slope * x; }
};

struct Trend {
    float drift = 0, start = 0, end = 0;
};

struct Harmonics {
    float mean = 0, max = 0;
};

// A window holds data when the analysis found a frequency in it: windows cleared by edgeMs
// and silent windows have none.
bool HoldsData(const float* frequency, int64_t k) { return frequency[k] > 0.0f; }

// The fitted windows q ... nw-q, q = nw/6 rounded; window 0 belongs to no window.
struct FitRange {
    int64_t first, last;
};

FitRange FittedWindows(int64_t nw) {
    const auto q = static_cast<int64_t>(RoundEven(static_cast<double>(nw) / 6.0));
    return {std::max<int64_t>(q, 1), nw - q};
}

// Least-squares line through (k, values[k]) for the listed windows: flat through a single
// window, 0 for none.
Line Fit(const float* values, const std::vector<int64_t>& windows) {
    Line line;
    if (windows.size() == 1) line.intercept = values[windows[0]];
    if (windows.size() < 2) return line;
    std::vector<float> x, y;
    for (int64_t k : windows) {
        x.push_back(static_cast<float>(k));
        y.push_back(values[k]);
    }
    float slope = 0, intercept = 0;
    LINLEASTSQUARES(x.data(), y.data(), static_cast<int32_t>(x.size()), &slope, &intercept);
    line.slope = slope;
    line.intercept = intercept;
    return line;
}

// Windows of the fitted range that hold data in every one of the frequency arrays.
std::vector<int64_t> DataWindows(FitRange r, std::initializer_list<const float*> frequencies) {
    std::vector<int64_t> windows;
    for (int64_t k = r.first; k <= r.last; ++k) {
        bool data = true;
        for (const float* f : frequencies) data = data && HoldsData(f, k);
        if (data) windows.push_back(k);
    }
    return windows;
}

// The window of the list nearest to window h (the earlier one on ties); -1 for none.
int64_t Nearest(const std::vector<int64_t>& windows, int64_t h) {
    int64_t best = -1;
    for (int64_t k : windows) {
        if (best < 0 || std::llabs(k - h) < std::llabs(best - h)) best = k;
    }
    return best;
}

double Wrap180(double degrees) {
    double d = std::remainder(degrees, 360.0);  // -180 ... 180
    if (d == -180.0) d = 180.0;
    return d;
}

// Writes into difference(1 ... nw) the phase of x minus the phase of a for the windows where
// both hold data (0 elsewhere, and at element 0): each wrapped to -180 ... 180, unwrapped
// along the windows so that no step between them exceeds 180 degrees, and the whole run moved
// by whole turns so that the reference window lies within -180 ... 180. That makes the shift
// right up to half a period at the reference window.
void PhaseDifference(const std::vector<float>& phaseA, const std::vector<float>& phaseX,
                     const float* freqA, const float* freqX, int64_t nw, int64_t reference,
                     float* difference) {
    std::vector<double> d(static_cast<std::size_t>(nw + 1), 0.0);
    std::vector<int64_t> windows;
    for (int64_t k = 1; k <= nw; ++k) {
        if (HoldsData(freqA, k) && HoldsData(freqX, k)) windows.push_back(k);
    }
    double previous = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const int64_t k = windows[i];
        double v = Wrap180(static_cast<double>(phaseX[k]) - phaseA[k]);
        if (i > 0) v = previous + Wrap180(v - previous);
        d[k] = previous = v;
    }
    if (reference > 0) {
        const double turns = d[reference] - Wrap180(d[reference]);
        for (int64_t k : windows) d[k] -= turns;
    }
    for (int64_t k = 0; k <= nw; ++k) difference[k] = static_cast<float>(d[k]);
}

// Time shift in microseconds from the fitted phase at the reference window.
float Shift(Line line, const float* frequency, int64_t reference) {
    if (reference <= 0) return 0.0f;
    const double degrees = line.At(static_cast<double>(reference));
    return static_cast<float>(1000000.0 * (degrees / 360.0) / frequency[reference]);
}

Trend FrequencyTrend(const float* frequency, int64_t nw) {
    const std::vector<int64_t> windows = DataWindows(FittedWindows(nw), {frequency});
    const Line line = Fit(frequency, windows);
    Trend t;
    if (windows.size() >= 2) t.drift = static_cast<float>(line.slope / kStepSeconds);
    if (!windows.empty()) {
        t.start = static_cast<float>(line.At(1.0));
        t.end = static_cast<float>(line.At(static_cast<double>(nw + 1)));
    }
    return t;
}

// Over windows nw/10 (rounded) ... nw-1 that hold data.
Harmonics HarmonicSummary(const float* harmonics, const float* frequency, int64_t nw) {
    const auto first = static_cast<int64_t>(RoundEven(static_cast<double>(nw) / 10.0));
    Harmonics h;
    double sum = 0;
    int64_t count = 0;
    for (int64_t k = std::max<int64_t>(first, 1); k < nw; ++k) {
        if (!HoldsData(frequency, k)) continue;
        sum += harmonics[k];
        h.max = count == 0 ? harmonics[k] : std::max(h.max, harmonics[k]);
        ++count;
    }
    if (count > 0) h.mean = static_cast<float>(sum / static_cast<double>(count));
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

// One trace against the reference trace a: the phase line and the time shift.
struct PairResult {
    Line line;
    float shiftUs = 0;
};

PairResult ComparePair(const Analysis& an, const Trace& a, const std::vector<float>& phaseA,
                       const Trace& x, int64_t nw, float* difference) {
    std::vector<float> phaseX(static_cast<std::size_t>(nw + 1));
    GETIPFDCOMPARE(x.samples, an.n, an.dt, an.lengthMs, an.edgeMs, phaseX.data(), x.frequency,
                   x.harmonics);
    const std::vector<int64_t> fitted = DataWindows(FittedWindows(nw), {a.frequency, x.frequency});
    const auto middle = static_cast<int64_t>(RoundEven(static_cast<double>(nw) / 2.0));
    const int64_t reference = Nearest(fitted, middle);
    PhaseDifference(phaseA, phaseX, a.frequency, x.frequency, nw, reference, difference);
    PairResult r;
    r.line = Fit(difference, fitted);
    r.shiftUs = Shift(r.line, x.frequency, reference);
    return r;
}

// Analyses the reference trace a and then each other trace into its phase array as the
// difference to a; fills the fields the two comparisons share, and those of the third trace
// when there is one.
int32_t Compare(const Analysis& an, const Trace& a, const Trace& b, const Trace* c, float* phaseB,
                float* phaseC, COMPARERESULT* result) {
    for (const Trace* t : {&a, &b, c}) {
        if (t != nullptr && !AnalysedSamplesFinite(t->samples, an.n, an.dt, an.lengthMs)) {
            return kNotANumber;
        }
    }
    const int64_t nw = AnalysisWindowCount(an.n, an.dt, an.lengthMs);
    std::vector<float> phaseA(static_cast<std::size_t>(nw + 1));
    GETIPFDCOMPARE(a.samples, an.n, an.dt, an.lengthMs, an.edgeMs, phaseA.data(), a.frequency,
                   a.harmonics);

    result->StepSeconds = kStepSeconds;
    const PairResult pairB = ComparePair(an, a, phaseA, b, nw, phaseB);
    result->PhaseSlopeAB = static_cast<float>(pairB.line.slope);
    result->PhaseInterceptAB = static_cast<float>(pairB.line.intercept);
    result->ShiftBUs = pairB.shiftUs;

    const Trend trendA = FrequencyTrend(a.frequency, nw);
    const Trend trendB = FrequencyTrend(b.frequency, nw);
    result->FreqDriftA = trendA.drift;
    result->FreqDriftB = trendB.drift;
    result->FreqStartA = trendA.start;
    result->FreqEndA = trendA.end;
    result->FreqStartB = trendB.start;
    result->FreqEndB = trendB.end;
    const Harmonics harmA = HarmonicSummary(a.harmonics, a.frequency, nw);
    const Harmonics harmB = HarmonicSummary(b.harmonics, b.frequency, nw);
    result->HarmMeanA = harmA.mean;
    result->HarmMeanB = harmB.mean;
    result->HarmMaxA = harmA.max;
    result->HarmMaxB = harmB.max;

    PairResult pairC;
    Trend trendC;
    Harmonics harmC;
    if (c != nullptr) {
        pairC = ComparePair(an, a, phaseA, *c, nw, phaseC);
        result->ShiftCUs = pairC.shiftUs;
        trendC = FrequencyTrend(c->frequency, nw);
        harmC = HarmonicSummary(c->harmonics, c->frequency, nw);
    }
    result->PhaseSlopeAC = static_cast<float>(pairC.line.slope);
    result->PhaseInterceptAC = static_cast<float>(pairC.line.intercept);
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
