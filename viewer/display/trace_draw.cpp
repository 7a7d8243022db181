#include "display/trace_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/filters.h"
#include "display/gain.h"
#include "display/slot_walk.h"
#include "fields/text_rules.h"

namespace varnel {

namespace {

constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kBlue = 0xFF0000FF;
constexpr Argb kBlack = 0xFF000000;

bool TraceAvailable(const LoadedFile& f, std::int32_t trace) {
    return trace >= 1 && trace <= f.TraceCount && f.SamplesPerTrace >= 1 &&
           f.TraceData.size() >= f.Rows() * (static_cast<std::size_t>(f.TraceCount) + 1) &&
           f.TraceInfo.size() > static_cast<std::size_t>(trace);
}

void NoticeOnce(DisplayContext& ctx, const char* text) {
    if (ctx.Page.FilterNoticeShown) return;
    ctx.Page.FilterNoticeShown = true;
    ctx.Messages.Show(text);
}

// The trace's samples filtered as the display shows them: samples 1..NS-1 copied into a
// work array whose ends (0 and NS) stay zero, then the low cut (always, in a mode that asks
// for the low cut only) and the high cut (never, in such a mode). The loaded samples are
// never touched.
std::vector<float> FilteredSamples(DisplayContext& ctx, const float* d, bool lowCutOnly) {
    const LoadedFile& f = ctx.File;
    DisplaySettings& s = ctx.Settings;
    const std::int32_t ns = f.SamplesPerTrace;
    std::vector<float> w(static_cast<std::size_t>(ns) + 1, 0.0f);
    for (std::int32_t i = 1; i < ns; ++i) w[i] = std::isfinite(d[i]) ? d[i] : 0.0f;

    FilterOutcome outcome = kFilterApplied;
    if (lowCutOnly || s.LowCutOn == 1) {
        if (s.LowCutF1 == s.LowCutF2) {
            s.LowCutF1 = 5;
            s.LowCutF2 = 12;
        }
        outcome = LCFILTER(w, 1.0f, s.LowCutF1, s.LowCutF2, f.SampleInterval);
        if (outcome == kFilterCornersClamped)
            NoticeOnce(ctx,
                       "Low cut Filter setting error : F2 must be greater than F1 "
                       "(a two-point taper is used)");
    }
    if (!lowCutOnly && s.HighCutOn == 1) {
        if (s.HighCutF3 == s.HighCutF4) {
            s.HighCutF3 = 100;
            s.HighCutF4 = 150;
        }
        outcome = HCFILTER(w, 1.0f, s.HighCutF3, s.HighCutF4, f.SampleInterval);
        if (outcome == kFilterCornersClamped)
            NoticeOnce(ctx,
                       "High cut Filter setting error : F3 must be less than F4 "
                       "(a two-point taper is used)");
    }
    return w;
}

// One trace: filtered, scaled by the page's per-trace gain or by the per-sample gain of
// `sampleMode`, then drawn by the painter of the page's display mode.
void DrawTrace(DisplayContext& ctx, std::int32_t trace, float scale,
               const GainModeRow* sampleMode) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    if (!TraceAvailable(f, trace) || !(p.TracesPerInch > 0) || !(p.SecondsPerInch > 0)) return;
    const std::int32_t ns = f.SamplesPerTrace;
    const float si = f.SampleInterval;

    const float* d = f.Trace(trace);
    std::vector<float> filtered;
    if (p.FilterOn == 1) {
        filtered = FilteredSamples(ctx, d, sampleMode && sampleMode->LowCutOnly);
        d = filtered.data();
    }

    const float g = GainModeOf(p.GainMode).Factor(f.TraceInfo[trace]);
    const float* perSample = sampleMode ? sampleMode->Samples(ctx, trace, d) : nullptr;

    std::vector<float>& excursions = p.TraceExcursions;
    excursions.assign(static_cast<std::size_t>(ns) + 1, 0.0f);
    for (std::int32_t i = 1; i < ns; ++i) {
        const float sample = std::isfinite(d[i]) ? d[i] : 0.0f;
        const float gain = perSample ? perSample[i] : g;
        const float x = gain * sample * scale / p.TracesPerInch;
        excursions[i] = std::isnan(x) ? 0.0f : x;  // 0 times an infinite gain
    }
    auto depth = [&](std::int32_t i) { return (si * i / p.SecondsPerInch) / 1000.0f; };

    std::vector<PointF>& pts = p.TracePoints;
    pts.assign(static_cast<std::size_t>(ns) + 1, PointF{});
    for (std::int32_t i = 1; i < ns; ++i) pts[i].Y = depth(i);
    const float yEnd = depth(ns);
    pts[ns] = {0.0f, yEnd};

    TracePicture picture{ctx.Surface, p, excursions, pts, p.ClipInches, yEnd};
    DisplayModeOf(p.DisplayMode).Paint(picture);
}

}  // namespace

void DRAWTRACE(DisplayContext& ctx, std::int32_t trace, float scale) {
    DrawTrace(ctx, trace, scale, nullptr);
}

void DrawTraceWithGain(DisplayContext& ctx, std::int32_t trace, float scale,
                       const GainModeRow& mode) {
    DrawTrace(ctx, trace, scale, mode.Samples ? &mode : nullptr);
}

void DRAWTRACEAGC(DisplayContext& ctx, std::int32_t trace, float scale) {
    DrawTraceWithGain(ctx, trace, scale, GainModeOf(kAgc));
}

std::int32_t TimingLineStep(std::int32_t samples, float sampleIntervalMs,
                            const RecordLayout& layout) {
    if (!(sampleIntervalMs > 0) || !std::isfinite(sampleIntervalMs)) return 0;
    const float stepMs = layout.TimingLineMs(samples);
    const double k = std::nearbyint(stepMs / sampleIntervalMs);
    if (!(k >= 1)) return 1;  // an interval above twice the step: a line on every sample
    // A step beyond the trace draws only the zero line.
    return k > samples ? std::max(samples, 0) + 1 : static_cast<std::int32_t>(k);
}

void DRAWHEADER(DisplayContext& ctx, std::int32_t /*offset*/) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    Canvas& c = ctx.Surface;
    const float lm = p.LeftMargin;

    c.FillPixels(p.HeaderRect, p.Background);
    SlotWalk walk(c, p);

    const std::int32_t ns = f.SamplesPerTrace;
    const float si = f.SampleInterval;
    const std::int32_t k = TimingLineStep(ns, si, f.Layout());
    const std::int64_t step = k > 0 ? k : std::int64_t{ns} + 1;
    for (std::int64_t s = 0; s <= ns; s += step) {
        const float y = (si * static_cast<float>(s) / p.SecondsPerInch) / 1000.0f;
        c.DrawText(NumberText(si * static_cast<float>(s), kDoubleDigits) + " mS",
                   {-lm, y - 0.065f, lm / 1.2f, 0.05f}, TextAlign::Centre, kBlue);
        c.DrawLine({-lm / 10, y}, {p.EndOrigin.X, y}, kRed, 1.0f);
    }

    c.DrawText("Channel", {-lm, -0.15f, lm, 0.05f}, TextAlign::Centre, kRed);
    c.DrawText("Point", {-lm, -0.25f, lm, 0.05f}, TextAlign::Centre, kBlue);
    c.DrawText("Line", {-lm, -0.35f, lm, 0.05f}, TextAlign::Centre, kBlack);
    c.DrawText("File :" + p.FileName, {-lm, -0.5f, lm, 0.05f}, TextAlign::Near, kBlack);

    const float spacing = 1.0f / p.TracesPerInch;
    c.DrawText(
        p.Banner,
        {static_cast<float>(p.PageLastTrace - p.PageFirstTrace) * spacing - lm, -0.5f, lm, 0.05f},
        TextAlign::Far, kRed);

    const std::int32_t labelStep = (p.PageLastTrace - p.PageFirstTrace < 20) ? 1 : 10;
    std::int32_t counter = 1;
    const float clip = p.ClipInches;
    for (std::int32_t t = p.PageFirstTrace; t < p.PageLastTrace; ++t) {
        walk.Next();
        if (counter == labelStep) {
            // Slots outside the file (the empty slot 0) carry no annotation.
            if (t >= 1 && t <= f.TraceCount && static_cast<std::size_t>(t) < f.TraceInfo.size()) {
                const TRACEINFO& info = f.TraceInfo[t];
                c.DrawText(NumberText(info.ChannelNumber, kDoubleDigits),
                           {-clip, -0.15f, 2 * clip, 0.05f}, TextAlign::Centre, kRed);
                c.DrawText(NumberText(info.PointNumber, kSingleDigits),
                           {-clip, -0.25f, 2 * clip, 0.05f}, TextAlign::Centre, kBlue);
                c.DrawText(NumberText(info.LineNumber, kSingleDigits),
                           {-clip, -0.35f, 2 * clip, 0.05f}, TextAlign::Centre, kBlack);
                c.DrawLine({0, 0}, {0, -0.04f}, kRed, 1.0f);
            }
            counter = 0;
        }
        ++counter;
    }
    walk.Next();
}

}  // namespace varnel
