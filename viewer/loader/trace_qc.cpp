#include "loader/trace_qc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnel {

namespace {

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
    // Two plain passes over a trace that stays in the cache: sums and extremes, then the
    // runs at the extremes. A sample that is not finite shows in the sum, and only then is
    // the trace walked sample by sample.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Four lanes each, so that no sum or extreme waits on the one before (and the compiler
    // can make one vector of them). Squares are summed in single precision, plenty for a
    // ratio of RMS values; a sum that overflows is done again in double precision.
    float sums[4] = {0, 0, 0, 0};
    float highs[4], lows[4];
    std::fill_n(highs, 4, n ? x[0] : 0.0f);
    std::fill_n(lows, 4, n ? x[0] : 0.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            const float v = x[i + k];
            sums[k] += v * v;
            highs[k] = std::max(highs[k], v);
            lows[k] = std::min(lows[k], v);
        }
    }
    for (; i < n; ++i) {
        sums[0] += x[i] * x[i];
        highs[0] = std::max(highs[0], x[i]);
        lows[0] = std::min(lows[0], x[i]);
    }
    const float high = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    const float low = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    double sum =
        (static_cast<double>(sums[0]) + sums[1]) + (static_cast<double>(sums[2]) + sums[3]);
    if (!std::isfinite(sum) || !std::isfinite(high) || !std::isfinite(low)) {
        double finiteSum = 0;
        std::size_t finite = 0;
        for (std::size_t j = 0; j < n; ++j)
            if (std::isfinite(x[j])) {
                finiteSum += static_cast<double>(x[j]) * x[j];
                ++finite;
            }
        rms = finite > 0 ? std::sqrt(finiteSum / static_cast<double>(finite)) : 0;
        if (finite < n) return kQcNonFinite;
        sum = finiteSum;  // only too large for single precision
    }
    rms = n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0;
    if (high == 0 && low == 0) return kQcDead;
    if (clippedRun <= 0) return kQcGood;
    // Most traces reach their extremes once or twice: the runs are walked only when there
    // are samples enough at an extreme to make one.
    std::size_t atExtreme[4] = {0, 0, 0, 0};
    for (i = 0; i + 4 <= n; i += 4)
        for (std::size_t k = 0; k < 4; ++k) atExtreme[k] += (x[i + k] == high) + (x[i + k] == low);
    for (; i < n; ++i) atExtreme[0] += (x[i] == high) + (x[i] == low);
    if (atExtreme[0] + atExtreme[1] + atExtreme[2] + atExtreme[3] <
        static_cast<std::size_t>(clippedRun))
        return kQcGood;
    std::int32_t upRun = 0, downRun = 0, best = 0;
    for (std::size_t j = 0; j < n; ++j) {
        upRun = (x[j] == high && high != 0) ? upRun + 1 : 0;
        downRun = (x[j] == low && low != 0) ? downRun + 1 : 0;
        best = std::max(best, std::max(upRun, downRun));
    }
    return best >= clippedRun ? kQcClipped : kQcGood;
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
