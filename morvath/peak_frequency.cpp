// Sliding-window peak frequency, phase and harmonic content (GETIPFD and its comparison
// variant).
#include "peak_frequency.h"

#include <kelvo.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "spectrum.h"
#include "trace_common.h"

namespace morvath {
namespace {

// The sample centred in window k is (k-1)*step, and windows step 50 ms apart.
constexpr double kStepSeconds = 0.05;
constexpr int32_t kOrder = 10;  // 1024-point transform per window
constexpr int64_t kPoints = 1024;
constexpr int64_t kLines = kPoints / 2 + 1;
// The 128 tapered samples fill slots 448 ... 575 of the 1024-point transform, and the rest stays
// zero.
constexpr int64_t kTaperLength = 128;  // samples c0-63 ... c0+64
constexpr int64_t kTaperStart = 448;   // where sample c0-63 goes
constexpr int64_t kCentre = kTaperStart + 63;

constexpr int32_t kNotANumber = -1;

enum class Style { kFullCircle, kCompare };

// With windows 0 no window is analysed, so nothing past element 0 is written.
struct Plan {
    int64_t step = 0;
    int64_t lastSample = -1;  // highest sample index read (never past the caller's n)
    int64_t edge = 0;
    int64_t windows = 0;
};

Plan MakePlan(int32_t n, float dt, int32_t lengthMs, int32_t edgeMs) {
    Plan plan;
    // The edge is set before the interval checks, so a failed plan still carries it. For example,
    // edgeMs 100 gives 2 windows.
    plan.edge = static_cast<int64_t>(RoundEven(edgeMs / 50.0));
    const double interval = dt;
    if (!(interval > 0)) return plan;
    // Traced with dt = 0.001 s and lengthMs 2000: the step is 50 samples, analysed is 2000 samples
    // and there are 40 windows.
    const double step = RoundEven(kStepSeconds / interval);
    if (!(step >= 1)) return plan;  // dt above 0.1 s: no whole step
    double analysed = n;
    if (lengthMs > 0) analysed = RoundEven(lengthMs / 1000.0 / interval);
    const double windows = RoundEven(analysed / step);
    // The count is returned as an int32, and window starts must stay countable.
    if (!(windows >= 1) || windows > INT32_MAX || step > INT32_MAX) return plan;
    plan.step = static_cast<int64_t>(step);
    plan.windows = static_cast<int64_t>(windows);
    // lastSample is capped at n because lengthMs may ask for more samples than the trace holds.
    plan.lastSample = static_cast<int64_t>(std::min<double>(n, analysed));
    return plan;
}

// Phase of a line in degrees, 0 ... 360.
double FullCirclePhase(double re, double im) {
    // A zero real part gives 90 degrees, and this includes the zero line.
    if (re == 0) return im < 0 ? 270.0 : 90.0;
    const double p = std::fabs(std::atan(im / re)) * kDegreesPerRadian;
    if (re < 0 && im > 0) return 180.0 - p;
    if (re < 0 && im < 0) return p + 180.0;
    if (re > 0 && im < 0) return 360.0 - p;
    return p;
}

// Four-quadrant phase in degrees, -180 ... 180, of line j at the window centre (0 for a zero
// line). Measured from the start of the transform, the phases of neighbouring lines would
// differ by about half a turn: two traces whose peaks fall on neighbouring lines could then
// not be compared.
double CentrePhase(double re, double im, int64_t j) {
    if (re == 0 && im == 0) return 0;
    // Line j turns j*511/1024 times between the transform start and the window centre. For j = 2
    // that is 0.998 turns, which adds about 359.3 degrees.
    const double turns = static_cast<double>(j * kCentre) / static_cast<double>(kPoints);
    const double degrees =
        Atan2Quadrant(im, re) * kDegreesPerRadian + 360.0 * (turns - std::floor(turns));
    const double wrapped = std::remainder(degrees, 360.0);
    return wrapped == -180.0 ? 180.0 : wrapped;
}

int32_t Analyse(const float* samples, int32_t n, float dt, int32_t lengthMs, int32_t edgeMs,
                float* phase, float* frequency, float* harmonics, Style style) {
    const Plan plan = MakePlan(n, dt, lengthMs, edgeMs);
    const int64_t nw = plan.windows;
    // The analysed samples are checked before any output is written, so a non-finite sample leaves
    // the outputs untouched.
    if (!AllFinite(samples, plan.lastSample)) return kNotANumber;
    if (style == Style::kCompare) phase[0] = frequency[0] = harmonics[0] = 0.0f;

    std::vector<float> work = ZeroedWork(kPoints + 2);
    double amplitude[kLines];
    for (int64_t k = 1; k <= nw; ++k) {
        std::fill(work.begin(), work.end(), 0.0f);
        const int64_t c0 = (k - 1) * plan.step;
        // Samples before 0 or past lastSample stay zero, so the first windows are half empty.
        for (int64_t j = -63; j <= 64; ++j) {
            const int64_t s = c0 + j;
            if (s >= 0 && s <= plan.lastSample) work[kCentre + j] = samples[s];
        }
        vlksWinBlackmanStd(work.data() + kTaperStart, static_cast<int32_t>(kTaperLength));
        vlksRealFft(work.data(), kOrder, VLK_FORWARD);

        int64_t best = 0;
        double peakAboveZero = 0;
        for (int64_t j = 0; j < kLines; ++j) {
            const double re = work[2 * j], im = work[2 * j + 1];
            amplitude[j] = std::sqrt(re * re + im * im);
            if (amplitude[j] > amplitude[best]) best = j;
            if (j > 0 && amplitude[j] > peakAboveZero) peakAboveZero = amplitude[j];
        }
        double harmonicSum = 0;
        if (best > 0) {
            for (int64_t h = 2 * best; h < kLines; h += best) harmonicSum += amplitude[h];
        }

        const double re = work[2 * best], im = work[2 * best + 1];
        double harmonicValue = 0;
        // The comparison value can pass 100, while the full-circle value stays within 0 ... 100.
        if (peakAboveZero > 0) {
            harmonicValue = style == Style::kCompare
                                ? 100.0 * harmonicSum / peakAboveZero
                                : 100.0 * harmonicSum / (harmonicSum + peakAboveZero);
        }
        frequency[k] = static_cast<float>(static_cast<double>(best) / kPoints / dt);
        phase[k] = static_cast<float>(style == Style::kCompare ? CentrePhase(re, im, best)
                                                               : FullCirclePhase(re, im));
        harmonics[k] = static_cast<float>(harmonicValue);
    }

    // Both ends are cleared, clamped to 0 ... nw. With nw 40 and edge 2, windows 0 ... 2 and 38
    // ... 40 become 0, in either style.
    if (plan.edge > 0) {
        auto clear = [&](int64_t from, int64_t to) {
            for (int64_t k = std::max<int64_t>(from, 0); k <= std::min(to, nw); ++k) {
                phase[k] = frequency[k] = harmonics[k] = 0.0f;
            }
        };
        clear(0, plan.edge);
        clear(nw - plan.edge, nw);
    }
    return static_cast<int32_t>(nw);
}

int32_t Guarded(const float* samples, int32_t n, float dt, int32_t lengthMs, int32_t edgeMs,
                float* phase, float* frequency, float* harmonics, Style style) {
    // Null pointers and failed allocation both return 0, the same count as a plan with no windows.
    if (samples == nullptr || phase == nullptr || frequency == nullptr || harmonics == nullptr) {
        return 0;
    }
    try {
        return Analyse(samples, n, dt, lengthMs, edgeMs, phase, frequency, harmonics, style);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace

// Edge 0 is passed because clearing does not change the count.
int64_t AnalysisWindowCount(int32_t n, float dt, int32_t lengthMs) {
    return MakePlan(n, dt, lengthMs, 0).windows;
}

// Uses the same plan as the analysis, so the comparison can reject a trace before any of its
// outputs are written.
bool AnalysedSamplesFinite(const float* samples, int32_t n, float dt, int32_t lengthMs) {
    return AllFinite(samples, MakePlan(n, dt, lengthMs, 0).lastSample);
}

}  // namespace morvath

int32_t GETIPFDCOMPARE(const float* samples, int32_t n, float dt, int32_t lengthMs, int32_t edgeMs,
                       float* phase, float* frequency, float* harmonics) {
    return morvath::Guarded(samples, n, dt, lengthMs, edgeMs, phase, frequency, harmonics,
                            morvath::Style::kCompare);
}

extern "C" int32_t GETIPFD(const float* samples, int32_t n, float dt, int32_t lengthMs,
                           int32_t edgeMs, float* phase, float* frequency, float* harmonics) {
    return morvath::Guarded(samples, n, dt, lengthMs, edgeMs, phase, frequency, harmonics,
                            morvath::Style::kFullCircle);
}
