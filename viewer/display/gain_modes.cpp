#include "display/gain_modes.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "display/gain.h"
#include "display/page_state.h"

namespace varnel {

float UnitFactor(const TRACEINFO&) { return 1.0f; }

// A dead trace (peak 0) has no normalised factor: it draws on its axis.
float InversePeakFactor(const TRACEINFO& trace) {
    const float peak = std::fabs(trace.PeakAmplitude);
    return (peak > 0 && std::isfinite(peak)) ? 1.0f / peak : 0.0f;
}

const float* AgcCurveGains(DisplayContext& ctx, std::int32_t, const float*) {
    if (ctx.Page.GainCurve.size() < static_cast<std::size_t>(ctx.File.SamplesPerTrace))
        BUILDAGC(ctx);
    return ctx.Page.GainCurve.data();
}

// The curve follows the settings' A, B and C, which the setup dialog changes between redraws.
void PrepareAgcCurve(DisplayContext& ctx) { BUILDAGC(ctx); }

namespace {

// By the exponent bits: a comparison of floats keeps the loops around it from vectorising.
bool Finite(float v) { return (std::bit_cast<std::uint32_t>(v) & 0x7F800000u) != 0x7F800000u; }

// Running sums of the squares of the finite samples, in double: sums[k] covers x[0 .. k-1].
// The squares first (a vectorised loop), then the sums four at a time, so that only one
// addition a block waits on the block before. A run of zeros adds exact zeros, so a
// silent window's sum is exactly 0, whatever came before it. Returns the number of
// non-finite samples.
std::size_t RunningSquares(const float* __restrict x, std::size_t n, double* __restrict sums) {
    sums[0] = 0;
    std::size_t bad = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const float v = Finite(x[k]) ? x[k] : 0.0f;  // a choice of values, not of branches
        sums[k + 1] = static_cast<double>(v) * v;
        bad += !Finite(x[k]);
    }
    double carry = 0;
    std::size_t k = 1;
    for (; k + 4 <= n + 1; k += 4) {
        const double a = sums[k], b = a + sums[k + 1], c = b + sums[k + 2], d = c + sums[k + 3];
        sums[k] = carry + a;
        sums[k + 1] = carry + b;
        sums[k + 2] = carry + c;
        sums[k + 3] = carry + d;
        carry += d;
    }
    for (; k <= n; ++k) sums[k] = carry += sums[k];
    return bad;
}

// Running counts of the finite samples: counts[k] covers x[0 .. k-1].
void RunningCounts(const float* x, std::size_t n, std::int32_t* counts) {
    counts[0] = 0;
    for (std::size_t k = 0; k < n; ++k) counts[k + 1] = counts[k] + Finite(x[k]);
}

// gains[i] = 1 / RMS of the window x[lo .. hi - 1], for i in [from, to): lo = i - half
// where the window's start moves with i, else 0; hi = i + half + 1 where its end moves,
// else n. 0 where the window holds no energy. The sums are scaled by `scale` (a power of
// two, bringing the trace's whole energy near 1) so that the division and the square root
// run in float, four samples at a time: the gains are sqrt(count / scaled sum) * `root`,
// root = sqrt(scale). A window below float's range of the trace's energy is below what the
// double running sums resolve anyway. Without `counts` every sample is finite.
template <bool StartMoves, bool EndMoves, bool Counted>
void WindowGains(const double* sums, const std::int32_t* counts, std::size_t n, std::size_t half,
                 std::size_t from, std::size_t to, double scale, float root, float* gains) {
    for (std::size_t i = from; i < to; ++i) {
        const std::size_t lo = StartMoves ? i - half : 0;
        const std::size_t hi = EndMoves ? i + half + 1 : n;
        const float energy = static_cast<float>((sums[hi] - sums[lo]) * scale);
        const float count = static_cast<float>(Counted ? counts[hi] - counts[lo] : hi - lo);
        // count / infinity is 0: no branch, so the loop stays vectorised.
        gains[i] = std::sqrt(count / (energy > 0 ? energy : HUGE_VALF)) * root;
    }
}

}  // namespace

void SlidingRmsGains(const float* x, std::size_t n, std::size_t half, float* gains) {
    if (n == 0) return;
    // Per thread, grown once: a redraw calls this for every trace.
    thread_local std::vector<double> sums;
    thread_local std::vector<std::int32_t> counts;
    sums.resize(n + 1);
    // A trace with a NaN or an infinity counts its finite samples; the others need not.
    const bool allFinite = RunningSquares(x, n, sums.data()) == 0;
    if (!allFinite) {
        counts.resize(n + 1);
        RunningCounts(x, n, counts.data());
    }
    const double total = sums[n];
    if (!(total > 0)) {
        std::fill(gains, gains + n, 0.0f);
        return;
    }
    const int m = std::ilogb(total) / 2;
    const double scale = std::ldexp(1.0, -2 * m);
    const float root = std::ldexp(1.0f, -m);
    // The window x[i - half .. i + half] held to the trace: its start moves from i = half
    // on, its end up to i = n - half - 1. Four runs, each a loop of its own kind.
    half = std::min(half, n);
    const std::size_t startMoves = half, endStops = n - half;
    const std::size_t cut1 = std::min(startMoves, endStops), cut2 = std::max(startMoves, endStops);
    const double* s = sums.data();
    const std::int32_t* c = allFinite ? nullptr : counts.data();
    auto run = [&]<bool StartMoves, bool EndMoves>(std::size_t from, std::size_t to) {
        if (c)
            WindowGains<StartMoves, EndMoves, true>(s, c, n, half, from, to, scale, root, gains);
        else
            WindowGains<StartMoves, EndMoves, false>(s, c, n, half, from, to, scale, root, gains);
    };
    run.template operator()<false, true>(0, cut1);
    if (startMoves <= endStops)
        run.template operator()<true, true>(cut1, cut2);
    else
        run.template operator()<false, false>(cut1, cut2);
    run.template operator()<true, false>(cut2, n);
}

const float* SlidingAgcGains(DisplayContext& ctx, std::int32_t, const float* samples) {
    const LoadedFile& f = ctx.File;
    const std::int32_t ns = f.SamplesPerTrace;
    std::vector<float>& g = ctx.Page.SampleGains;
    g.assign(static_cast<std::size_t>(ns) + 1, 0.0f);
    const double windowSamples = ctx.Gains.AgcWindowMs / f.SampleInterval;
    const double half = std::isfinite(windowSamples) && windowSamples > 0
                            ? std::min(std::nearbyint(windowSamples / 2), static_cast<double>(ns))
                            : 0;
    // Samples 1 .. NS-1, the ones a trace draws.
    if (ns > 1)
        SlidingRmsGains(samples + 1, static_cast<std::size_t>(ns - 1),
                        static_cast<std::size_t>(half), g.data() + 1);
    return g.data();
}

namespace {

template <bool PerSample>
void Scale(const float* __restrict d, const float* __restrict gains, float factor, float scale,
           float tracesPerInch, float* __restrict out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const float sample = Finite(d[k]) ? d[k] : 0.0f;
        const float x = (PerSample ? gains[k] : factor) * sample * scale / tracesPerInch;
        out[k] = x == x ? x : 0.0f;
    }
}

}  // namespace

void ScaledSamples(const float* d, const float* gains, float factor, float scale,
                   float tracesPerInch, float* out, std::size_t n) {
    if (gains)
        Scale<true>(d, gains, factor, scale, tracesPerInch, out, n);
    else
        Scale<false>(d, gains, factor, scale, tracesPerInch, out, n);
}

float AbsPercentile(std::vector<float>& values, float p) {
    std::size_t n = 0;
    for (float v : values)
        if (std::isfinite(v)) values[n++] = std::fabs(v);
    if (n == 0 || !(p > 0)) return 0;
    const double rank = std::ceil(std::min(p, 100.0f) / 100.0 * static_cast<double>(n));
    const std::size_t k = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k),
                     values.begin() + static_cast<std::ptrdiff_t>(n));
    return values[k];
}

// The page's seismic samples as loaded, every stride-th one (at most kPercentileSamples),
// at each full redraw; paging keeps the page's scale.
void PreparePercentile(DisplayContext& ctx) {
    const LoadedFile& f = ctx.File;
    const PageState& p = ctx.Page;
    const std::int32_t first = std::max(p.PageFirstTrace, 1);
    const std::int32_t last = std::min(p.PageLastTrace, f.TraceCount);
    const std::size_t ns = f.SamplesPerTrace > 1 ? static_cast<std::size_t>(f.SamplesPerTrace) : 1;
    std::size_t total = 0;
    for (std::int32_t t = first; t <= last; ++t) total += f.TraceInfo[t].IsSeismic() ? ns - 1 : 0;
    const std::size_t stride =
        std::max<std::size_t>(1, (total + kPercentileSamples - 1) / kPercentileSamples);
    std::vector<float>& values = ctx.Page.PercentileSamples;
    values.clear();
    values.reserve(std::min(total, kPercentileSamples));
    // The stride runs on across traces: `skip` is where it lands in the next trace.
    std::size_t skip = 0;
    for (std::int32_t t = first; t <= last; ++t) {
        if (!f.TraceInfo[t].IsSeismic()) continue;
        const float* d = f.Trace(t);
        std::size_t i = 1 + skip;
        for (; i < ns; i += stride) values.push_back(d[i]);
        skip = i - ns;
    }
    const float level = AbsPercentile(values, ctx.Gains.Percentile);
    ctx.Page.PercentileFactor = level > 0 && std::isfinite(level) ? 1.0f / level : 0.0f;
}

const float* PercentileGains(DisplayContext& ctx, std::int32_t, const float*) {
    std::vector<float>& g = ctx.Page.SampleGains;
    g.assign(static_cast<std::size_t>(ctx.File.SamplesPerTrace) + 1, ctx.Page.PercentileFactor);
    return g.data();
}

void SetGainModeFlags(DisplaySettings& settings, std::int32_t code) {
    const std::int32_t inRecord = GainModeOf(code).Flag ? GainModeOf(code).Code : kRecordStandIn;
    for (const GainModeRow& m : kGainModes)
        if (m.Flag) settings.*m.Flag = m.Code == inRecord;
}

void SetGainModeFlags(DisplaySettings& settings, GainSettings& more, std::int32_t code) {
    SetGainModeFlags(settings, code);
    more.GainMode = GainModeOf(code).Flag ? 0 : GainModeOf(code).Code;
}

}  // namespace varnel
