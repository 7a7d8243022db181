#include "display/gain_modes.h"

#include <algorithm>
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

void SlidingRmsGains(const float* x, std::size_t n, std::size_t half, float* gains) {
    double sum = 0;           // of the squares of the window's finite samples
    std::size_t count = 0;    // its finite samples
    std::size_t nonZero = 0;  // its finite samples other than 0
    std::size_t added = 0, removed = 0;
    auto take = [&](float v, int sign) {
        if (!std::isfinite(v)) return;
        sum += sign * static_cast<double>(v) * v;
        count += sign;
        nonZero += (v != 0) * sign;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t hi = std::min(n - 1, i + half);
        while (added <= hi) take(x[added++], +1);
        const std::size_t lo = i > half ? i - half : 0;
        while (removed < lo) take(x[removed++], -1);
        // What subtraction leaves of a loud sample gone from a silent window is no signal.
        if (nonZero == 0) sum = 0;
        gains[i] = nonZero > 0 && sum > 0 ? static_cast<float>(1.0 / std::sqrt(sum / count)) : 0;
    }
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

namespace {

// At most this many samples go into a page's percentile: a page of long node traces would
// otherwise copy every sample; an even stride through them keeps the estimate unbiased.
constexpr std::size_t kPercentileSamples = std::size_t{1} << 20;

}  // namespace

// The page's seismic samples as loaded, every stride-th one, at each full redraw.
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
    std::size_t at = 0;  // the running sample number, so the stride crosses traces evenly
    for (std::int32_t t = first; t <= last; ++t) {
        if (!f.TraceInfo[t].IsSeismic()) continue;
        const float* d = f.Trace(t);
        for (std::size_t i = 1; i < ns; ++i, ++at)
            if (at % stride == 0) values.push_back(d[i]);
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
