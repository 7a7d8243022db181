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

namespace {

// Eight lanes of running figures: lane k sees samples k, k + 8, ... Each lane's count is
// of its samples equal to its own extreme, restarted when the extreme moves.
struct Lanes {
    static constexpr std::size_t kWidth = 8;
    float Squares[kWidth];
    float Highs[kWidth], Lows[kWidth];
    std::uint32_t AtHighs[kWidth], AtLows[kWidth];

    void Add(std::size_t k, float v) {
        Squares[k] += v * v;
        if (v > Highs[k]) {
            Highs[k] = v;
            AtHighs[k] = 1;
        } else if (v == Highs[k]) {
            ++AtHighs[k];
        }
        if (v < Lows[k]) {
            Lows[k] = v;
            AtLows[k] = 1;
        } else if (v == Lows[k]) {
            ++AtLows[k];
        }
    }
};

#if VARNEL_QC_SSE2
// One vector of four lanes: a sample above the lane's extreme restarts its count at 1, one
// equal to it adds 1 (the compare's all-ones mask is -1). A NaN sample changes nothing.
struct Vector4 {
    __m128 squares = _mm_setzero_ps(), high, low;
    __m128i atHigh = _mm_setzero_si128(), atLow = _mm_setzero_si128();

    explicit Vector4(float first) : high(_mm_set1_ps(first)), low(_mm_set1_ps(first)) {}

    void Add(__m128 v) {
        const __m128i one = _mm_set1_epi32(1);
        squares = _mm_add_ps(squares, _mm_mul_ps(v, v));
        const __m128i up = _mm_castps_si128(_mm_cmpgt_ps(v, high));
        const __m128i same = _mm_castps_si128(_mm_cmpeq_ps(v, high));
        atHigh = _mm_or_si128(_mm_and_si128(up, one),
                              _mm_andnot_si128(up, _mm_sub_epi32(atHigh, same)));
        high = _mm_max_ps(v, high);
        const __m128i down = _mm_castps_si128(_mm_cmplt_ps(v, low));
        const __m128i sameLow = _mm_castps_si128(_mm_cmpeq_ps(v, low));
        atLow = _mm_or_si128(_mm_and_si128(down, one),
                             _mm_andnot_si128(down, _mm_sub_epi32(atLow, sameLow)));
        low = _mm_min_ps(v, low);
    }
    void Store(Lanes& l, std::size_t at) const {
        _mm_storeu_ps(l.Squares + at, squares);
        _mm_storeu_ps(l.Highs + at, high);
        _mm_storeu_ps(l.Lows + at, low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(l.AtHighs + at), atHigh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(l.AtLows + at), atLow);
    }
};
#endif

}  // namespace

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
    // its conversion. Squares are summed in single precision, plenty for a ratio of RMS
    // values; a sum that overflows is done again in double precision.
    Lanes l;
    std::size_t i = 0;
#if VARNEL_QC_SSE2
    Vector4 a(x[0]), b(x[0]);
    for (; i + Lanes::kWidth <= n; i += Lanes::kWidth) {
        a.Add(_mm_loadu_ps(x + i));
        b.Add(_mm_loadu_ps(x + i + 4));
    }
    a.Store(l, 0);
    b.Store(l, 4);
#else
    std::fill_n(l.Squares, Lanes::kWidth, 0.0f);
    std::fill_n(l.Highs, Lanes::kWidth, x[0]);
    std::fill_n(l.Lows, Lanes::kWidth, x[0]);
    std::fill_n(l.AtHighs, Lanes::kWidth, 0u);
    std::fill_n(l.AtLows, Lanes::kWidth, 0u);
    for (; i + Lanes::kWidth <= n; i += Lanes::kWidth)
        for (std::size_t k = 0; k < Lanes::kWidth; ++k) l.Add(k, x[i + k]);
#endif
    for (std::size_t k = 0; i < n; ++i, ++k) l.Add(k, x[i]);
    f.High = *std::max_element(l.Highs, l.Highs + Lanes::kWidth);
    f.Low = *std::min_element(l.Lows, l.Lows + Lanes::kWidth);
    for (std::size_t k = 0; k < Lanes::kWidth; ++k) {
        f.SumSquares += l.Squares[k];
        if (l.Highs[k] == f.High) f.AtHigh += l.AtHighs[k];
        if (l.Lows[k] == f.Low) f.AtLow += l.AtLows[k];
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
    // Most traces reach their extremes once or twice: the runs are walked only when there
    // are samples enough at an extreme to make one.
    if (f.AtHigh + f.AtLow < static_cast<std::size_t>(clippedRun)) return kQcGood;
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
