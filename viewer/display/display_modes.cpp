/*
 * Paints a trace in each flagged display mode and moves the selected mode between the settings
 * record's flags and the settings kept beside it. The fill modes call Fill and then Outline, so
 * the pen lands on top of the fill. Both helpers draw row spans when the picture has a row shape.
 * Otherwise they overwrite the X of every point but the two axis ends before drawing the curve.
 */
#include "display/display_modes.h"

#include <algorithm>

#include "display/page_state.h"
#include "display/row_spans.h"

namespace varnel {

namespace {

// Fills the curve through the excursions held within [low, high]: with the page's gradient
// across `gradientFrom` .. `gradientTo` when it is on, else with the fill brush.
void Fill(TracePicture& t, float low, float high, float gradientFrom, float gradientTo) {
    FillStyle fill;
    if (t.Page.GradientOn == 1) {
        fill.Gradient = true;
        fill.Colour = t.Page.ColourFrom;
        fill.Colour2 = t.Page.ColourTo;
        fill.Rect = {gradientFrom, 0.0f, gradientTo - gradientFrom, t.Depth};
    } else {
        fill.Colour = t.Page.FillBrush;
    }
    if (t.Rows) {
        RowSpans(*t.Rows, low, high, SpanKind::FromAxis, 1.0f / t.Surface.ResolutionX(), *t.Spans);
        t.Surface.FillRowSpans(t.Rows->FirstRow, *t.Spans, fill);
        return;
    }
    const std::size_t last = t.Points.size() - 1;
    // Clamping to the band flattens the curve onto its edge, so only that side fills; with VA+ (0
    // .. Clip) an excursion of -0.3 becomes 0 and lies on the axis.
    for (std::size_t i = 1; i < last; ++i) t.Points[i].X = std::clamp(t.Excursions[i], low, high);
    t.Surface.FillCurve(t.Points, fill);
}

// The whole wiggle, clipped symmetrically, in the trace pen (one pixel wide).
void Outline(TracePicture& t) {
    if (t.Rows) {
        RowSpans(*t.Rows, -t.Clip, t.Clip, SpanKind::Stroke, 1.0f / t.Surface.ResolutionX(),
                 *t.Spans);
        FillStyle pen;
        pen.Colour = t.Page.TracePen;
        t.Surface.FillRowSpans(t.Rows->FirstRow, *t.Spans, pen);
        return;
    }
    // Every inner X is rewritten here because Fill left it clamped to its own band.
    const std::size_t last = t.Points.size() - 1;
    for (std::size_t i = 1; i < last; ++i)
        t.Points[i].X = std::clamp(t.Excursions[i], -t.Clip, t.Clip);
    t.Surface.StrokeCurve(t.Points, t.Page.TracePen, 1.0f);
}

}  // namespace

void PaintWiggle(TracePicture& t) { Outline(t); }

void PaintVaPlus(TracePicture& t) {
    Fill(t, 0.0f, t.Clip, 0.0f, t.Clip);
    Outline(t);
}

void PaintVaMinus(TracePicture& t) {
    Fill(t, -t.Clip, 0.0f, 0.0f, t.Clip);
    Outline(t);
}

void PaintVaBoth(TracePicture& t) {
    Fill(t, -t.Clip, t.Clip, -t.Clip, t.Clip);
    Outline(t);
}

std::int32_t SettingsDisplayMode(const DisplaySettings& settings) {
    for (const DisplayModeRow& m : kDisplayModes)
        if (m.Flag && settings.*m.Flag == 1) return m.Code;
    return kDefaultDisplayMode;
}

std::int32_t SettingsDisplayMode(const DisplaySettings& settings, const GainSettings& more) {
    const std::int32_t inRecord = SettingsDisplayMode(settings);
    // An older viewer may have changed the mode since: the record wins unless it still
    // shows the stand-in.
    const DisplayModeRow& row = DisplayModeOf(more.DisplayMode);
    // DisplayModeOf returns the default row for an unknown code, so the code test rejects codes no
    // row has. For example, density saved as 3 with VaPlusOn set gives 3, while a record an older
    // viewer switched to wiggle gives wiggle.
    if (more.DisplayMode != 0 && row.Code == more.DisplayMode && !row.Flag &&
        inRecord == kDisplayStandIn)
        return row.Code;
    return inRecord;
}

void SetDisplayModeFlags(DisplaySettings& settings, std::int32_t code) {
    const DisplayModeRow& row = DisplayModeOf(code);
    const std::int32_t inRecord = row.Flag ? row.Code : kDisplayStandIn;
    for (const DisplayModeRow& m : kDisplayModes)
        if (m.Flag) settings.*m.Flag = m.Code == inRecord;
}

void SetDisplayModeFlags(DisplaySettings& settings, GainSettings& more, std::int32_t code) {
    SetDisplayModeFlags(settings, code);
    const DisplayModeRow& row = DisplayModeOf(code);
    more.DisplayMode = row.Flag ? 0 : row.Code;
}

}  // namespace varnel
