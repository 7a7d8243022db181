#include "loader/trace_qc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VARNEL_QC_SSE2 1
#endif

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

bool SampleFigures::Finite() const {
    return std::isfinite(SumSquares) && std::isfinite(High) && std::isfinite(Low);
}

float SampleFigures::Peak() const {
    if (!Finite()) return -1;
    return Count == 0 ? 0.0f : std::max(std::fabs(High), std::fabs(Low));
}

SampleFigures MeasureSamples(const float* x, std::int32_t count) {
    SampleFigures f;
    const std::size_t n = count > 0 && x ? static_cast<std::size_t>(count) : 0;
    f.Count = n;
    if (n == 0) return f;
    // One pass, so that the loader measures a trace while it is still in the cache from
    // its conversion; eight lanes, so that no sum or extreme waits on the one before.
    // Squares are summed in single precision, plenty for a ratio of RMS values; a sum that
    // overflows is done again in double precision.
    float squares[8] = {x[0] * x[0], 0, 0, 0, 0, 0, 0, 0};
    float highs[8], lows[8];
    std::fill_n(highs, 8, x[0]);
    std::fill_n(lows, 8, x[0]);
    std::uint32_t repeats[8] = {};
    std::size_t i = 1;
#if VARNEL_QC_SSE2
    __m128 sq0 = _mm_setzero_ps(), sq1 = sq0;
    __m128 hi0 = _mm_set1_ps(x[0]), hi1 = hi0, lo0 = hi0, lo1 = hi0;
    __m128i rep0 = _mm_setzero_si128(), rep1 = rep0;  // minus the count: a true compare is -1
    for (; i + 8 <= n; i += 8) {
        const __m128 a = _mm_loadu_ps(x + i), b = _mm_loadu_ps(x + i + 4);
        const __m128 a1 = _mm_loadu_ps(x + i - 1), b1 = _mm_loadu_ps(x + i + 3);
        sq0 = _mm_add_ps(sq0, _mm_mul_ps(a, a));
        sq1 = _mm_add_ps(sq1, _mm_mul_ps(b, b));
        hi0 = _mm_max_ps(a, hi0);  // a NaN sample keeps the lane's extreme
        hi1 = _mm_max_ps(b, hi1);
        lo0 = _mm_min_ps(a, lo0);
        lo1 = _mm_min_ps(b, lo1);
        rep0 = _mm_add_epi32(rep0, _mm_castps_si128(_mm_cmpeq_ps(a, a1)));
        rep1 = _mm_add_epi32(rep1, _mm_castps_si128(_mm_cmpeq_ps(b, b1)));
    }
    alignas(16) float lane[8];
    _mm_store_ps(lane, sq0);
    _mm_store_ps(lane + 4, sq1);
    for (int k = 0; k < 8; ++k) squares[k] += lane[k];
    _mm_store_ps(highs, hi0);
    _mm_store_ps(highs + 4, hi1);
    _mm_store_ps(lows, lo0);
    _mm_store_ps(lows + 4, lo1);
    alignas(16) std::int32_t minus[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(minus), rep0);
    _mm_store_si128(reinterpret_cast<__m128i*>(minus + 4), rep1);
    for (int k = 0; k < 8; ++k) repeats[k] = static_cast<std::uint32_t>(-minus[k]);
#endif
    for (std::size_t k = 0; i < n; ++i, k = (k + 1) % 8) {
        const float v = x[i];
        squares[k] += v * v;
        highs[k] = v > highs[k] ? v : highs[k];
        lows[k] = v < lows[k] ? v : lows[k];
        repeats[k] += v == x[i - 1];
    }
    f.High = *std::max_element(highs, highs + 8);
    f.Low = *std::min_element(lows, lows + 8);
    for (int k = 0; k < 8; ++k) {
        f.SumSquares += squares[k];
        f.Repeats += repeats[k];
    }
    return f;
}

TraceQcKind ClassifySamples(const float* x, std::int32_t count, double& rms,
                            std::int32_t clippedRun) {
    return ClassifyMeasured(x, MeasureSamples(x, count), rms, clippedRun);
}

TraceQcKind ClassifyMeasured(const float* x, const SampleFigures& f, double& rms,
                             std::int32_t clippedRun) {
    const std::size_t n = f.Count;
    double sum = f.SumSquares;
    // A sample that is not finite shows in the figures, and only then is the trace walked
    // sample by sample.
    if (!f.Finite()) {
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
    const float high = f.High, low = f.Low;
    if (high == 0 && low == 0) return kQcDead;
    if (clippedRun <= 0) return kQcGood;
    // A run of N equal samples holds N - 1 samples equal to the one before: most traces
    // have too few of them for any run, and are never walked again.
    if (f.Repeats + 1 < static_cast<std::size_t>(clippedRun)) return kQcGood;
    // Most traces reach their extremes once or twice: the runs are walked only when there
    // are samples enough at an extreme to make one.
    std::size_t atExtreme = 0;
    for (std::size_t j = 0; j < n; ++j) atExtreme += (x[j] == high) + (x[j] == low);
    if (atExtreme < static_cast<std::size_t>(clippedRun)) return kQcGood;
    std::int32_t upRun = 0, downRun = 0, best = 0;
    for (std::size_t j = 0; j < n; ++j) {
        upRun = (x[j] == high && high != 0) ? upRun + 1 : 0;
        downRun = (x[j] == low && low != 0) ? downRun + 1 : 0;
        best = std::max(best, std::max(upRun, downRun));
    }
    return best >= clippedRun ? kQcClipped : kQcGood;
}

std::int32_t ClippedRunFor(bool seismic, const TraceQcThresholds& limits) {
    return seismic ? limits.ClippedRun : 0;
}

void ClassifyAgainstRecord(std::vector<TraceQcFigure>& traces, const TraceQcThresholds& limits) {
    std::vector<double> seismic, aux;  // the RMS of the traces QC found nothing wrong with
    for (const TraceQcFigure& t : traces)
        if (t.Kind == kQcGood) (t.Seismic ? seismic : aux).push_back(t.Rms);
    const double medianSeismic = Median(seismic), medianAux = Median(aux);
    for (TraceQcFigure& t : traces) {
        const double median = t.Seismic ? medianSeismic : medianAux;
        if (t.Kind != kQcGood || !(median > 0)) continue;
        if (t.Rms > limits.RmsRatio * median)
            t.Kind = kQcNoisy;
        else if (t.Rms < median / limits.RmsRatio)
            t.Kind = kQcWeak;
    }
}

void ClassifyTraces(LoadedFile& file, const TraceQcThresholds& limits) {
    const std::int32_t n = std::min<std::int32_t>(
        file.TraceCount, static_cast<std::int32_t>(file.TraceInfo.size()) - 1);
    if (n < 1 || file.SamplesPerTrace < 1 ||
        file.TraceData.size() < file.Rows() * (static_cast<std::size_t>(n) + 1))
        return;
    std::vector<TraceQcFigure> traces(static_cast<std::size_t>(n));
    for (std::int32_t t = 1; t <= n; ++t) {
        TraceQcFigure& q = traces[static_cast<std::size_t>(t - 1)];
        q.Seismic = file.TraceInfo[static_cast<std::size_t>(t)].IsSeismic();
        q.Kind = ClassifySamples(file.Trace(t), file.SamplesPerTrace, q.Rms,
                                 ClippedRunFor(q.Seismic, limits));
    }
    ClassifyAgainstRecord(traces, limits);
    for (std::int32_t t = 1; t <= n; ++t)
        file.TraceInfo[static_cast<std::size_t>(t)].QcKind =
            traces[static_cast<std::size_t>(t - 1)].Kind;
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
