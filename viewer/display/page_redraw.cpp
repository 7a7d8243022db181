#include "display/page_redraw.h"

#include <algorithm>
#include <cmath>

#include "display/gain.h"
#include "display/slot_walk.h"
#include "display/time_axis.h"
#include "display/trace_draw.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"

namespace varnel {

namespace {

// Only the first four characters of the three boxes count: the text passes through its
// settings field, and the field's value is what is used.
template <std::size_t N>
float FieldValue(char (&field)[N], const std::string& text) {
    SetField(field, text);
    return static_cast<float>(TextValue(field));
}

bool FileUsable(const LoadedFile& f) {
    return f.FileLoaded && f.TraceCount >= 0 && f.SamplesPerTrace >= 0 &&
           f.TraceData.size() >= f.Rows() * (static_cast<std::size_t>(f.TraceCount) + 1) &&
           f.TraceInfo.size() > static_cast<std::size_t>(f.TraceCount);
}

// Windows colour 0x00BBGGRR as opaque ARGB.
Argb OpaqueArgb(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Pixel counts saturate far beyond any window: a density of "1E-9" traces per inch asks for
// more pixels per trace than an int holds, and still means one trace across the window.
int Nearest(float v) {
    constexpr float kFarPixels = 1 << 24;
    const float r = std::nearbyint(v);
    if (std::isnan(r)) return 0;
    return static_cast<int>(std::clamp(r, -kFarPixels, kFarPixels));
}

void ReadSurface(DisplayContext& ctx) {
    PageState& p = ctx.Page;
    p.SurfaceWidth = ctx.Surface.PixelWidth();
    p.SurfaceHeight = ctx.Surface.PixelHeight();
    p.ResolutionX = ctx.Surface.ResolutionX();
    p.ResolutionY = ctx.Surface.ResolutionY();
}

// Pixel spacing and the three device rectangles of the page.
void SetGeometry(PageState& p) {
    p.PixelsPerTrace = Nearest(p.ResolutionX / p.TracesPerInch);
    p.MarginRect = {0, 0, Nearest(p.ResolutionX * p.LeftMargin), p.SurfaceHeight};
    p.HeaderRect = {0, 0, p.SurfaceWidth, Nearest(p.ResolutionY * p.TopMargin)};
    // Paging moves the traces only: the margin's labels and the header are drawn afresh, so
    // none of them is carried into the traces.
    p.ScrollRect = {p.MarginRect.Right, p.HeaderRect.Bottom, p.SurfaceWidth, p.SurfaceHeight};
}

void SetColours(DisplayContext& ctx) {
    PageState& p = ctx.Page;
    p.ColourFrom = OpaqueArgb(ctx.Settings.ColourFrom);
    p.ColourTo = OpaqueArgb(ctx.Settings.ColourTo);
    if (p.ColourFrom == p.ColourTo) p.GradientOn = 0;
}

// Density and time scale through their fields; the box to focus when one is unusable.
RedrawStatus ScaleValues(DisplaySettings& s, const DisplayControls& controls, float& tpi,
                         float& ips) {
    tpi = FieldValue(s.TracesPerInchText, controls.TracesPerInch);
    if (!(tpi > 0) || !std::isfinite(tpi)) return RedrawStatus::BadTracesPerInch;
    ips = FieldValue(s.InchesPerSecText, controls.InchesPerSec);
    if (!(ips > 0) || !std::isfinite(ips)) return RedrawStatus::BadInchesPerSec;
    return RedrawStatus::Drawn;
}

RedrawStatus ReadScales(DisplayContext& ctx, DisplayControls& controls) {
    float tpi = 0, ips = 0;
    const RedrawStatus status = ScaleValues(ctx.Settings, controls, tpi, ips);
    if (status != RedrawStatus::Drawn) return status;
    ctx.Page.TracesPerInch = tpi;
    ctx.Page.SecondsPerInch = 1.0f / ips;
    return RedrawStatus::Drawn;
}

// The density made integral in pixels; a changed value goes back into field and box. A
// mode whose traces may share a pixel column keeps a density above the resolution.
void AdjustDensity(DisplayContext& ctx, DisplayControls& controls) {
    PageState& p = ctx.Page;
    if (DisplayModeOf(p.DisplayMode).SharesColumns && p.TracesPerInch > p.ResolutionX) return;
    const float adjusted = IntegralPixelDensity(p.TracesPerInch, p.ResolutionX);
    if (adjusted != p.TracesPerInch) {
        p.TracesPerInch = adjusted;
        controls.TracesPerInch = NumberText(adjusted, kSingleDigits);
        SetField(ctx.Settings.TracesPerInchText, controls.TracesPerInch);
    }
}

// The clip through its field; one outside 0 .. upperBound becomes 1, in field and box.
float ClipValue(DisplaySettings& s, DisplayControls& controls, float upperBound) {
    const float clip = FieldValue(s.ClipText, controls.Clip);
    if (clip > 0 && clip < upperBound) return clip;
    controls.Clip = std::string(1, '1');  // (not = "1": a false -Wrestrict in GCC 12)
    SetField(s.ClipText, controls.Clip);
    return 1;
}

void SetClip(DisplayContext& ctx, DisplayControls& controls, float upperBound) {
    ctx.Page.ClipTraces = ClipValue(ctx.Settings, controls, upperBound);
}

// First and last trace of the page. The clip margin keeps the last trace's excursion on
// the page. When the whole file fits, the page starts at slot 0 (an empty slot) or trace
// 1, never later: a wide clip must not push trace 1 off a page that has room for it.
void SetTraceRange(PageState& p, std::int32_t traceCount, bool fits) {
    const double tpp = p.TracesPerPage, clip = p.ClipTraces;
    double first = p.PageFirstTrace;
    double last = std::nearbyint(tpp + first - clip);
    if (first < 1) {
        first = 1;
        last = std::nearbyint(tpp - clip);
    }
    if (traceCount <= last) {
        first = std::nearbyint(traceCount - tpp + clip);
        last = traceCount;
    }
    if (first < 0) first = 0;
    if (fits && first > 1) first = 1;
    p.PageFirstTrace = static_cast<std::int32_t>(first);
    p.PageLastTrace = static_cast<std::int32_t>(std::max(last, first - 1));
}

// Draws trace t at the current origin the way the page draws it.
void DrawSlot(DisplayContext& ctx, std::int32_t t) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    p.CurrentTrace = t;
    const bool seismic = t >= 1 && t <= f.TraceCount && f.TraceInfo[t].IsSeismic();
    if (seismic && p.SampleGainMode != 0)
        DrawTraceWithGain(ctx, t, p.GainLinear, GainModeOf(p.SampleGainMode));
    else
        DRAWTRACE(ctx, t, seismic ? p.GainLinear : 1.0f);
}

// A full redraw in `gain`: a per-trace mode becomes the page's GainMode; a per-sample mode
// leaves it for the traces it does not reach.
RedrawStatus Redraw(DisplayContext& ctx, DisplayControls& controls, const GainModeRow& gain) {
    const LoadedFile& f = ctx.File;
    PageState& p = ctx.Page;
    Canvas& c = ctx.Surface;
    if (!FileUsable(f)) return RedrawStatus::NoFile;
    p.FilterNoticeShown = false;
    ReadSurface(ctx);

    p.DisplayMode = DisplayModeOf(controls.DisplayMode).Code;
    p.GradientOn = controls.GradientFill ? 1 : 0;
    if (!gain.Samples) p.GainMode = gain.Code;
    p.FilterOn = controls.Filter ? 1 : 0;
    p.ColourMap = ColourMapOf(controls.ColourMap).Code;
    p.OverlayWiggle = controls.OverlayWiggle;
    p.Density = {};
    p.GainDb = static_cast<float>(TextValue(controls.Gain));
    p.GainLinear = GainFactor(p.GainDb);
    if (!DisplayModeOf(p.DisplayMode).TakesGradient) {
        controls.GradientFill = false;
        p.GradientOn = 0;
    }
    SetClip(ctx, controls, 8.0f);

    const RedrawStatus scales = ReadScales(ctx, controls);
    if (scales != RedrawStatus::Drawn) return scales;
    p.FitTime = controls.FitTime;
    SetTimeAxis(p, f, p.SecondsPerInch);
    SetColours(ctx);
    AdjustDensity(ctx, controls);
    // The clip follows the density this redraw draws with.
    p.ClipInches = p.ClipTraces / p.TracesPerInch;

    const float usable = static_cast<float>(p.SurfaceWidth) - p.ResolutionX * p.LeftMargin;
    p.TracesPerPage = std::floor(p.TracesPerInch * usable / p.ResolutionX) - 1;
    const bool fits = static_cast<float>(f.TraceCount) < p.TracesPerPage;
    if (fits) p.TracesPerPage = static_cast<float>(f.TraceCount) + 1;
    SetGeometry(p);

    p.TracePen = p.GradientOn == 1 ? 0xFF000000 : p.ColourFrom;
    p.FillBrush = p.ColourFrom;
    c.FillPixels({0, 0, p.SurfaceWidth, p.SurfaceHeight}, p.Background);

    SlotWalk walk(c, p);
    SetTraceRange(p, f.TraceCount, fits);
    p.SampleGainMode = gain.Samples ? gain.Code : 0;
    if (gain.Prepare) gain.Prepare(ctx);

    for (std::int32_t t = p.PageFirstTrace; t <= p.PageLastTrace; ++t) {
        const PointF origin = walk.Next();
        if (t == p.PageFirstTrace) p.FirstSlotOrigin = origin;
        DrawSlot(ctx, t);
    }
    p.EndOrigin = c.Translation();
    DRAWHEADER(ctx, 0);
    c.Refresh();
    return RedrawStatus::Drawn;
}

// One paging step: scroll by dx pixels, erase what is uncovered and the time-label strip,
// draw trace t at `origin`, redraw the header.
void PageStep(DisplayContext& ctx, int dx, std::int32_t delta, PointF origin, bool high) {
    PageState& p = ctx.Page;
    Canvas& c = ctx.Surface;
    c.FillPixels(c.ScrollPixels(p.ScrollRect, dx), p.Background);
    p.PageFirstTrace += delta;
    p.PageLastTrace += delta;
    c.FillPixels(p.MarginRect, p.Background);
    // A trace moved off the page leaves part of itself beside the margin or past the last
    // slot, where a fresh page draws nothing: the strips beyond the outer traces' reach.
    const int reach = static_cast<int>(std::ceil(p.ClipInches * p.ResolutionX)) + 1;
    const int first = Nearest(p.FirstSlotOrigin.X * p.ResolutionX) - reach;
    const int last = Nearest(p.EndOrigin.X * p.ResolutionX) + reach;
    c.FillPixels({p.ScrollRect.Left, p.ScrollRect.Top, first, p.ScrollRect.Bottom}, p.Background);
    c.FillPixels({last, p.ScrollRect.Top, p.ScrollRect.Right, p.ScrollRect.Bottom}, p.Background);
    SlotWalk::MoveTo(c, origin);
    p.GainLinear = GainFactor(p.GainDb);
    DrawSlot(ctx, high ? p.PageLastTrace : p.PageFirstTrace);
    DRAWHEADER(ctx, 0);
    c.Refresh();
}

// Paging scrolls a whole trace spacing: not while several traces share a pixel column.
bool CanPage(const DisplayContext& ctx) {
    return FileUsable(ctx.File) && ctx.Page.PixelsPerTrace > 0 && ctx.Page.TracesPerInch > 0 &&
           ctx.Page.TracesPerInch <= ctx.Page.ResolutionX;
}

}  // namespace

float IntegralPixelDensity(float tracesPerInch, float resolution) {
    if (!(tracesPerInch > 0) || !(resolution >= 1)) return tracesPerInch;
    float tpi = tracesPerInch > resolution ? resolution : tracesPerInch;
    float q = resolution / tpi;
    float step = 0;
    while (q != std::floor(q)) {
        if (step == 0) step = (q - std::floor(q) > 0.5f) ? -1.0f : 1.0f;
        // The walk ends at 1 or at the resolution at the latest; with a resolution
        // that is not a whole number neither is whole, so stop there.
        const bool atBound = (step < 0 && tpi <= 1) || (step > 0 && tpi >= resolution);
        if (atBound) break;
        tpi = std::fabs(std::nearbyint(tpi + step));
        if (tpi < 1) tpi = 1;
        if (tpi > resolution) tpi = resolution;
        q = resolution / tpi;
    }
    return tpi;
}

RedrawStatus REDRAWWINDOW(DisplayContext& ctx, DisplayControls& controls) {
    return Redraw(ctx, controls, GainModeOf(controls.GainMode));
}

RedrawStatus REDRAWWINDOWAGC(DisplayContext& ctx, DisplayControls& controls) {
    return Redraw(ctx, controls, GainModeOf(kAgc));
}

void DRAWHIGHTRACE(DisplayContext& ctx) {
    if (!CanPage(ctx)) return;
    PageStep(ctx, -ctx.Page.PixelsPerTrace, +1, ctx.Page.EndOrigin, true);
}

void DRAWLOWTRACE(DisplayContext& ctx) {
    if (!CanPage(ctx)) return;
    PageStep(ctx, ctx.Page.PixelsPerTrace, -1, ctx.Page.FirstSlotOrigin, false);
}

bool PageLeftStep(DisplayContext& ctx) {
    if (!CanPage(ctx) || ctx.File.TraceCount <= ctx.Page.PageLastTrace) return false;
    DRAWHIGHTRACE(ctx);
    return true;
}

bool PageRightStep(DisplayContext& ctx) {
    if (!CanPage(ctx) || ctx.Page.PageFirstTrace <= 1) return false;
    DRAWLOWTRACE(ctx);
    return true;
}

RedrawStatus CheckOpenBoxes(DisplaySettings& settings, DisplayControls& controls) {
    ClipValue(settings, controls, 5.0f);
    float tpi = 0, ips = 0;
    return ScaleValues(settings, controls, tpi, ips);
}

RedrawStatus OpenPage(DisplayContext& ctx, DisplayControls& controls) {
    return OpenPageAt(ctx, controls, PagePlace());
}

PagePlace PlaceOf(const PageState& page) {
    return {page.PageFirstTrace, page.ZoomStartMs, page.ZoomEndMs, page.TopTimeMs};
}

RedrawStatus OpenPageAt(DisplayContext& ctx, DisplayControls& controls, const PagePlace& place) {
    PageState& p = ctx.Page;
    p.DisplayMode = DisplayModeOf(controls.DisplayMode).Code;
    p.GradientOn = controls.GradientFill ? 1 : 0;
    p.FilterOn = controls.Filter ? 1 : 0;
    p.GainMode = controls.GainMode;
    SetClip(ctx, controls, 5.0f);
    const RedrawStatus scales = ReadScales(ctx, controls);
    if (scales != RedrawStatus::Drawn) return scales;
    p.GainDb = static_cast<float>(TextValue(controls.Gain));
    p.GainLinear = GainFactor(p.GainDb);
    if (!FileUsable(ctx.File)) return RedrawStatus::NoFile;
    ReadSurface(ctx);
    SetColours(ctx);
    AdjustDensity(ctx, controls);
    SetGeometry(p);
    p.PageFirstTrace = std::clamp(place.FirstTrace, 1, std::max(1, ctx.File.TraceCount));
    WholeRecord(p);
    p.TopTimeMs = std::clamp(place.TopTimeMs, 0.0f, RecordMs(ctx.File));
    if (place.ZoomEndMs > place.ZoomStartMs &&
        !ZoomTime(p, ctx.File, place.ZoomStartMs, std::min(place.ZoomEndMs, RecordMs(ctx.File))))
        WholeRecord(p);
    return REDRAWWINDOW(ctx, controls);
}

RedrawStatus JumpToTraceGroup(DisplayContext& ctx, DisplayControls& controls,
                              std::string_view text) {
    const double value = TextValue(text);
    const std::vector<TRACEGROUP>& groups = ctx.File.TraceGroups;
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].GroupValue == static_cast<float>(value)) {
            const double first = std::nearbyint(groups[g].FirstTrace);
            const std::int32_t before = ctx.Page.PageFirstTrace;
            ctx.Page.PageFirstTrace = first > ctx.File.TraceCount
                                          ? ctx.File.TraceCount
                                          : static_cast<std::int32_t>(first);
            const RedrawStatus status = REDRAWWINDOW(ctx, controls);
            // A redraw refused for a bad box leaves the old picture, so the page state
            // keeps describing it (paging from it must not start at the group).
            if (status != RedrawStatus::Drawn) ctx.Page.PageFirstTrace = before;
            return status;
        }
    }
    ctx.Messages.Show("Can't find the starting point");
    return RedrawStatus::GroupNotFound;
}

}  // namespace varnel
