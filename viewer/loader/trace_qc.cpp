#include "loader/trace_qc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnel {

namespace {

// The longest run of samples equal to the running extreme, kept while it grows: a new
// extreme starts a new run.
struct ExtremeRun {
    float Value = 0;
    std::int32_t Run = 0, Best = 0;
    bool Seen = false;

    template <typename Beyond>
    void Take(float v, bool previousWasExtreme, Beyond beyond) {
        if (!Seen || beyond(v, Value)) {
            Seen = true;
            Value = v;
            Run = Best = 1;
        } else if (v == Value) {
            Run = previousWasExtreme ? Run + 1 : 1;
            Best = std::max(Best, Run);
        }
    }
};

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

}  // namespace

const TraceQcRow* TraceQcRowOf(std::int32_t kind) {
    for (const TraceQcRow& r : kTraceQcKinds)
        if (r.Kind == kind) return &r;
    return nullptr;
}

TraceQcKind ClassifySamples(const float* x, std::int32_t count, double& rms,
                            std::int32_t clippedRun) {
    double sum = 0;
    std::int32_t finite = 0;
    bool nonFinite = false, allZero = true;
    ExtremeRun high, low;
    float previous = NAN;
    for (std::int32_t i = 0; i < count; ++i) {
        const float v = x[i];
        if (!std::isfinite(v)) {
            nonFinite = true;
            previous = NAN;
            continue;
        }
        ++finite;
        sum += static_cast<double>(v) * v;
        allZero = allZero && v == 0;
        high.Take(v, previous == high.Value, [](float a, float b) { return a > b; });
        low.Take(v, previous == low.Value, [](float a, float b) { return a < b; });
        previous = v;
    }
    rms = finite > 0 ? std::sqrt(sum / finite) : 0;
    if (nonFinite) return kQcNonFinite;
    if (allZero) return kQcDead;
    const std::int32_t run = clippedRun;
    if (run > 0 && ((high.Value != 0 && high.Best >= run) || (low.Value != 0 && low.Best >= run)))
        return kQcClipped;
    return kQcGood;
}

void ClassifyTraces(LoadedFile& file, const TraceQcThresholds& limits) {
    const std::int32_t n = std::min<std::int32_t>(
        file.TraceCount, static_cast<std::int32_t>(file.TraceInfo.size()) - 1);
    if (n < 1 || file.SamplesPerTrace < 1 ||
        file.TraceData.size() < file.Rows() * (static_cast<std::size_t>(n) + 1))
        return;
    std::vector<double> rms(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> seismic, aux;  // the RMS of the traces QC found nothing wrong with
    for (std::int32_t t = 1; t <= n; ++t) {
        TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
        // Auxiliary channels (time break, pilot) hold steps and pulses that sit at their
        // extreme by design: no clipping test for them.
        info.QcKind = ClassifySamples(file.Trace(t), file.SamplesPerTrace, rms[t],
                                      info.IsSeismic() ? limits.ClippedRun : 0);
        if (info.QcKind == kQcGood) (info.IsSeismic() ? seismic : aux).push_back(rms[t]);
    }
    const double medianSeismic = Median(seismic), medianAux = Median(aux);
    for (std::int32_t t = 1; t <= n; ++t) {
        TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
        const double median = info.IsSeismic() ? medianSeismic : medianAux;
        if (info.QcKind != kQcGood || !(median > 0)) continue;
        if (rms[t] > limits.RmsRatio * median)
            info.QcKind = kQcNoisy;
        else if (rms[t] < median / limits.RmsRatio)
            info.QcKind = kQcWeak;
    }
}

std::array<std::int32_t, 6> TraceQcCounts(const LoadedFile& file) {
    std::array<std::int32_t, 6> counts{};
    for (std::size_t t = 1; t < file.TraceInfo.size(); ++t) {
        const std::int32_t k = file.TraceInfo[t].QcKind;
        if (k >= 0 && k < static_cast<std::int32_t>(counts.size())) ++counts[k];
    }
    return counts;
}

}  // namespace varnel
