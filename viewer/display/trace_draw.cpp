#include "display/trace_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/filters.h"
#include "display/gain.h"
#include "display/pixel_rows.h"
#include "display/row_spans.h"
#include "display/slot_walk.h"
#include "display/time_axis.h"
#include "fields/text_rules.h"
#include "loader/trace_qc.h"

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

void NoticeOnce(DisplayContext& ctx, const std::string& text) {
    if (ctx.Page.FilterNoticeShown) return;
    ctx.Page.FilterNoticeShown = true;
    ctx.Messages.Show(text);
}

// Why a filter's corners could not be used as given: a corner at or above the Nyquist
// frequency of the record's sample interval is the usual cause, and says so; else the
// corners are in the wrong order or too close.
std::string CornerNotice(const char* filter, const char* order, const char* loName, float lo,
                         const char* hiName, float hi, float sampleIntervalMs) {
    const std::string head = std::string(filter) + " Filter setting error : ";
    const std::string tail = " (a two-point taper is used)";
    const float nyquist = sampleIntervalMs > 0 ? 500.0f / sampleIntervalMs : 0.0f;
    const char* name = nullptr;
    float value = 0;
    if (nyquist > 0 && lo >= nyquist) {
        name = loName;
        value = lo;
    } else if (nyquist > 0 && hi > nyquist) {
        name = hiName;
        value = hi;
    }
    if (!name) return head + order + tail;
    return head + name + " (" + NumberText(value, kSingleDigits) +
           " Hz) is above the Nyquist frequency (" + NumberText(nyquist, kSingleDigits) +
           " Hz) of " + NumberText(sampleIntervalMs, kSingleDigits) + " ms data" + tail;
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
            NoticeOnce(ctx, CornerNotice("Low cut", "F2 must be greater than F1", "F1", s.LowCutF1,
                                         "F2", s.LowCutF2, f.SampleInterval));
    }
    if (!lowCutOnly && s.HighCutOn == 1) {
        if (s.HighCutF3 == s.HighCutF4) {
            s.HighCutF3 = 100;
            s.HighCutF4 = 150;
        }
        outcome = HCFILTER(w, 1.0f, s.HighCutF3, s.HighCutF4, f.SampleInterval);
        if (outcome == kFilterCornersClamped)
            NoticeOnce(ctx, CornerNotice("High cut", "F3 must be less than F4", "F3", s.HighCutF3,
                                         "F4", s.HighCutF4, f.SampleInterval));
    }
    return w;
}

// Where the samples from `first` on fall among the surface's pixel rows; none (every
// sample drawn) before a redraw has laid out the page.
SampleRows RowsOf(const Canvas& surface, const PageState& p, std::int32_t first, float si) {
    if (!(p.ResolutionY > 0) || !(p.SecondsPerInch > 0)) return {};
    // As the canvas places them: whole world positions on pixel centres.
    const double top = (surface.Translation().Y + TimeDepth(p, si * static_cast<float>(first))) *
                           static_cast<double>(p.ResolutionY) +
                       0.5;
    return {top, si / 1000.0 / p.SecondsPerInch * p.ResolutionY};
}

// One trace: filtered, scaled by the page's per-trace gain or by the per-sample gain of
// `sampleMode`, then drawn by the painter of the page's display mode.
void DrawTrace(DisplayContext& ctx, std::int32_t trace, float scale,
               const GainModeRow* sampleMode) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    if (!TraceAvailable(f, trace) || !(p.TracesPerInch > 0) || !(p.SecondsPerInch > 0)) return;
    const float si = f.SampleInterval;

    const float* d = f.Trace(trace);
    std::vector<float> filtered;
    if (p.FilterOn == 1) {
        filtered = FilteredSamples(ctx, d, sampleMode && sampleMode->LowCutOnly);
        d = filtered.data();
    }

    const float g = GainModeOf(p.GainMode).Factor(f.TraceInfo[trace]);
    const float* perSample = sampleMode ? sampleMode->Samples(ctx, trace, d) : nullptr;

    // Points 0 and m lie on the axis one sample beyond the drawn ones; with the whole trace
    // shown they are samples 0 and NS.
    const SampleSpan span = VisibleSamples(p, f);
    const std::int32_t m = std::max(span.Last - span.First + 2, 1);
    std::vector<float>& excursions = p.TraceExcursions;
    excursions.resize(static_cast<std::size_t>(m) + 1);
    ScaledSamples(d + span.First, perSample ? perSample + span.First : nullptr, g, scale,
                  p.TracesPerInch, excursions.data() + 1, static_cast<std::size_t>(m - 1));
    auto depth = [&](std::int32_t i) { return TimeDepth(p, si * static_cast<float>(i)); };
    std::vector<PointF>& pts = p.TracePoints;
    std::int32_t drawn = m;  // points 1 .. drawn - 1 are samples
    const SampleRows rows = RowsOf(ctx.Surface, p, span.First, si);
    const DisplayModeRow& mode = DisplayModeOf(p.DisplayMode);
    const bool reduced = mode.AtPixelRows && !p.EverySample && m > 2 && rows.Dense();
    if (reduced && ctx.Surface.FillsRowSpans()) {
        // Points 0 .. m, the axis ends included, as the surface's rows hold them.
        excursions[0] = excursions[m] = 0.0f;
        ShapeByRows(excursions, RowsOf(ctx.Surface, p, span.First - 1, si), p.TraceRows);
        if (!p.TraceRows.Rows.empty()) {
            TracePicture picture{
                ctx.Surface,  p, excursions, {}, p.ClipInches, depth(span.Last + 1), &p.TraceRows,
                &p.TraceSpans};
            mode.Paint(picture);
            return;
        }
    }
    if (reduced) {
        std::vector<std::uint32_t>& kept = p.KeptSamples;
        KeepRowExtremes(std::span<const float>(excursions).subspan(1, m - 1), rows, kept);
        drawn = static_cast<std::int32_t>(kept.size()) + 1;
        pts.resize(static_cast<std::size_t>(drawn) + 1);
        for (std::int32_t n = 1; n < drawn; ++n) {
            const std::int32_t k = static_cast<std::int32_t>(kept[n - 1]);
            excursions[n] = excursions[k + 1];  // k + 1 >= n: not yet overwritten
            pts[n] = {0.0f, depth(span.First + k)};
        }
        excursions.resize(static_cast<std::size_t>(drawn) + 1);
    } else {
        pts.resize(static_cast<std::size_t>(m) + 1);
        for (std::int32_t j = 1; j < m; ++j) pts[j] = {0.0f, depth(span.First + j - 1)};
    }
    excursions[0] = excursions[drawn] = 0.0f;
    pts[0] = {0.0f, depth(span.First - 1)};
    const float yEnd = depth(span.Last + 1);
    pts[drawn] = {0.0f, yEnd};

    TracePicture picture{ctx.Surface, p, excursions, pts, p.ClipInches, yEnd};
    mode.Paint(picture);
}

// A flagged trace's mark: a short bar in its kind's colour in the header strip above it,
// between the channel number and the trace's tick, drawn for every trace of the page.
void DrawQcMark(DisplayContext& ctx, std::int32_t t) {
    const LoadedFile& f = ctx.File;
    if (t < 1 || t > f.TraceCount || static_cast<std::size_t>(t) >= f.TraceInfo.size()) return;
    const TraceQcRow* row = TraceQcRowOf(f.TraceInfo[static_cast<std::size_t>(t)].QcKind);
    if (!row) return;
    const float width = std::clamp(static_cast<float>(ctx.Page.PixelsPerTrace) - 1, 2.0f, 8.0f);
    ctx.Surface.DrawLine({0, -0.095f}, {0, -0.045f}, row->Colour, width);
}

}  // namespace

void DRAWTRACE(DisplayContext& ctx, std::int32_t trace, float scale) {
    DrawTrace(ctx, trace, scale, nullptr);
}

void DrawTraceWithGain(DisplayContext& ctx, std::int32_t trace, float scale,
                       const GainModeRow& mode) {
    DrawTrace(ctx, trace, scale, mode.Samples ? &mode : nullptr);
}

float DrawnSample(DisplayContext& ctx, std::int32_t trace, std::int32_t i) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    if (!TraceAvailable(f, trace) || i < 1 || i >= f.SamplesPerTrace) return 0;
    // As the full redraw picks them (DrawSlot): the display gain and a per-sample mode for
    // seismic traces only.
    const bool seismic = f.TraceInfo[trace].IsSeismic();
    const GainModeRow* sampleMode =
        seismic && p.SampleGainMode != 0 ? &GainModeOf(p.SampleGainMode) : nullptr;
    if (sampleMode && !sampleMode->Samples) sampleMode = nullptr;
    const float scale = seismic ? p.GainLinear : 1.0f;
    const float* d = f.Trace(trace);
    std::vector<float> filtered;
    if (p.FilterOn == 1) {
        const bool shown = p.FilterNoticeShown;
        p.FilterNoticeShown = true;  // a notice belongs to a redraw, not to the mouse
        filtered = FilteredSamples(ctx, d, sampleMode && sampleMode->LowCutOnly);
        p.FilterNoticeShown = shown;
        d = filtered.data();
    }
    const float sample = std::isfinite(d[i]) ? d[i] : 0.0f;
    const float gain = sampleMode ? sampleMode->Samples(ctx, trace, d)[i]
                                  : GainModeOf(p.GainMode).Factor(f.TraceInfo[trace]);
    const float x = gain * sample * scale;
    return std::isnan(x) ? 0.0f : x;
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

namespace {

constexpr float kTextHeight = 0.13f;  // an 8-point line, inches
constexpr float kGap = 0.03f;         // between neighbouring labels, inches

// Labels down the left margin: one under each timing line's left end, above the line (the
// top one below it, clear of the row captions); a label that would run into the one above
// or off the page is left out. Left-aligned so that a long one is never cut at the edge.
void DrawTimingLines(DisplayContext& ctx, float left) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    Canvas& c = ctx.Surface;
    const std::int32_t ns = f.SamplesPerTrace;
    const float si = f.SampleInterval;
    const std::int32_t k = TimingLineStep(ns, si, f.Layout());
    std::int64_t step = k > 0 ? k : std::int64_t{ns} + 1;
    float from = 0, to = si * static_cast<float>(ns);
    if (p.ShownEndMs > p.ShownStartMs) from = p.ShownStartMs, to = p.ShownEndMs;
    // A zoom narrower than the step still gets lines: a tenth of the step.
    if (k >= 10 && (to - from) < 2 * si * static_cast<float>(step) && step % 10 == 0) step /= 10;
    const float pageBottom = p.SurfaceHeight > 0 && p.ResolutionY > 0
                                 ? static_cast<float>(p.SurfaceHeight) / p.ResolutionY - p.TopMargin
                                 : HUGE_VALF;
    float lastLabelBottom = -HUGE_VALF;
    const std::int64_t firstLine =
        si > 0 ? static_cast<std::int64_t>(std::ceil(from / si / static_cast<float>(step))) * step
               : 0;
    for (std::int64_t s = std::max<std::int64_t>(firstLine, 0); s <= ns; s += step) {
        const float ms = si * static_cast<float>(s);
        if (ms > to + si / 2) break;
        const float y = TimeDepth(p, ms);
        c.DrawLine({-left / 10, y}, {p.EndOrigin.X, y}, kRed, 1.0f);
        float top = y - 0.065f;
        if (top < 0) top = y + 0.01f;  // under the line, away from the captions
        if (top < lastLabelBottom + kGap / 2 || top + kTextHeight > pageBottom) continue;
        c.DrawText(NumberText(ms, kDoubleDigits) + " mS", {-left + kGap, top, left - kGap, 0.05f},
                   TextAlign::Near, kBlue);
        lastLabelBottom = top + kTextHeight;
    }
}

bool Annotated(const LoadedFile& f, std::int32_t t) {
    return t >= 1 && t <= f.TraceCount && static_cast<std::size_t>(t) < f.TraceInfo.size();
}

// The three label rows of trace t, as the record's layout words them.
std::array<std::string, 3> LabelsOf(const LoadedFile& f, std::int32_t t) {
    return f.Layout().TraceLabels(f, t);
}

// Every trace on short pages, every tenth on long ones, and sparser still where the widest
// label would run into its neighbour.
std::int32_t LabelStep(DisplayContext& ctx) {
    const PageState& p = ctx.Page;
    float widest = 0;
    for (std::int32_t t = p.PageFirstTrace; t < p.PageLastTrace; ++t) {
        if (!Annotated(ctx.File, t)) continue;
        for (const std::string& s : LabelsOf(ctx.File, t))
            widest = std::max(widest, ctx.Surface.TextWidth(s));
    }
    const float spacing = 1.0f / p.TracesPerInch;
    const std::int32_t least = (p.PageLastTrace - p.PageFirstTrace < 20) ? 1 : 10;
    for (std::int32_t step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000})
        if (step >= least && static_cast<float>(step) * spacing >= widest + kGap) return step;
    return 100000;
}

}  // namespace

void DRAWHEADER(DisplayContext& ctx, std::int32_t /*offset*/) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    Canvas& c = ctx.Surface;
    const float lm = p.LeftMargin;

    c.FillPixels(p.HeaderRect, p.Background);
    // Below the shown range: what a trace drew past its end and a label cut there.
    if (p.SurfaceHeight > 0 && p.ShownEndMs > p.ShownStartMs && p.SecondsPerInch > 0) {
        const float end = p.TopMargin + TimeDepth(p, p.ShownEndMs);
        const int bottom = static_cast<int>(std::ceil(end * p.ResolutionY)) + 2;
        if (std::isfinite(end) && bottom < p.SurfaceHeight)
            c.FillPixels({0, bottom, p.SurfaceWidth, p.SurfaceHeight}, p.Background);
    }
    SlotWalk walk(c, p);
    DrawTimingLines(ctx, lm);

    const auto captions = f.Layout().LabelCaptions();
    c.DrawText(std::string(captions[0]), {-lm, -0.15f, lm, 0.05f}, TextAlign::Centre, kRed);
    c.DrawText(std::string(captions[1]), {-lm, -0.25f, lm, 0.05f}, TextAlign::Centre, kBlue);
    c.DrawText(std::string(captions[2]), {-lm, -0.35f, lm, 0.05f}, TextAlign::Centre, kBlack);
    const std::string file = "File :" + p.FileName;
    c.DrawText(file, {-lm, -0.5f, lm, 0.05f}, TextAlign::Near, kBlack);

    // The banner ends at the page's last slot, and only where it clears the file name.
    const float spacing = 1.0f / p.TracesPerInch;
    const float bannerEnd = static_cast<float>(p.PageLastTrace - p.PageFirstTrace) * spacing;
    const std::string recordBanner = f.Layout().PageBanner(f);
    const std::string& banner = recordBanner.empty() ? p.Banner : recordBanner;
    if (bannerEnd - c.TextWidth(banner) >= -lm + c.TextWidth(file) + 2 * kGap)
        c.DrawText(banner, {bannerEnd - lm, -0.5f, lm, 0.05f}, TextAlign::Far, kRed);

    const std::int32_t labelStep = LabelStep(ctx);
    const float pageRight = p.SurfaceWidth > 0 && p.ResolutionX > 0
                                ? static_cast<float>(p.SurfaceWidth) / p.ResolutionX - lm
                                : HUGE_VALF;
    std::int32_t counter = 1;
    const float clip = p.ClipInches;
    float x = 0;
    for (std::int32_t t = p.PageFirstTrace; t < p.PageLastTrace; ++t) {
        walk.Next();
        x += spacing;
        DrawQcMark(ctx, t);
        if (counter == labelStep) {
            // Slots outside the file (the empty slot 0) carry no annotation; a label that
            // would reach into the margin or past the page is left out.
            if (Annotated(f, t)) {
                const auto l = LabelsOf(f, t);
                auto label = [&](const std::string& text, float y, Argb colour) {
                    const float half = c.TextWidth(text) / 2;
                    if (x - half < 0 || x + half > pageRight) return;
                    c.DrawText(text, {-clip, y, 2 * clip, 0.05f}, TextAlign::Centre, colour);
                };
                label(l[0], -0.15f, kRed);
                label(l[1], -0.25f, kBlue);
                label(l[2], -0.35f, kBlack);
                c.DrawLine({0, 0}, {0, -0.04f}, kRed, 1.0f);
            }
            counter = 0;
        }
        ++counter;
    }
    walk.Next();
}

}  // namespace varnel
