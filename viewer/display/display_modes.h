// The display modes: how a trace's excursions are drawn. Each mode is one row of
// kDisplayModes (its code, its name on the command line, the caption and control id of its
// button, its flag in the settings file) and one painter. Nothing else names a mode. A mode
// added after the settings record's layout was fixed has no flag there: it is kept in the
// settings beside the record (display/gain_settings.h), and the record shows
// kDisplayStandIn, which an older viewer reading the record then uses.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "display/canvas.h"
#include "display/display_settings.h"
#include "display/gain_settings.h"

namespace varnel {

struct PageState;
struct RowShape;

enum DisplayModeCode : std::int32_t {
    kWiggle = 0,
    kVaPlus = 1,
    kVaMinus = -1,
    kVaBoth = 2,
    kDensity = 3,
};

// What a painter draws one trace from, in world inches around the trace's axis (the canvas
// origin). Excursions[i] is the excursion of point i's sample with its gain, not clipped;
// Points[i].Y its depth. The first and last point lie on the axis; the painter sets the X of
// the others as it needs them. They are the trace's shown samples, or for a mode that draws
// at pixel resolution and a trace denser than the rows, the ones that shape each row.
struct TracePicture {
    Canvas& Surface;
    const PageState& Page;
    std::span<const float> Excursions;
    std::span<PointF> Points;
    float Clip;   // inches either side of the axis (ClipInches)
    float Depth;  // depth of point NS
    // Set for a dense trace on a surface that fills row spans: the painter draws the spans
    // of this shape (display/row_spans.h, work room in Spans) in place of curves.
    const RowShape* Rows = nullptr;
    std::vector<RowSpan>* Spans = nullptr;
};

using TracePainter = void (*)(TracePicture& trace);

// The painters of the modes below.
void PaintWiggle(TracePicture& trace);
void PaintVaPlus(TracePicture& trace);
void PaintVaMinus(TracePicture& trace);
void PaintVaBoth(TracePicture& trace);
// Colour cells down the trace's slot, the page's colour map over its clip (density_paint.cpp).
void PaintDensity(TracePicture& trace);

struct DisplayModeRow {
    std::int32_t Code;
    std::string_view Name;                // `varnel render --mode`
    std::string_view Aliases;             // further names it takes there, blank-separated
    std::string_view Caption;             // its button in the window
    int Control;                          // the button's control id
    std::int32_t DisplaySettings::*Flag;  // nullptr: a mode the record has no flag for
    bool TakesGradient;  // "Gradient Fill" applies; it is unticked in a mode without
    // Several traces may share a pixel column: a density above the resolution is drawn as
    // given (the painter combines the traces of a column), not held to a pixel a trace.
    bool SharesColumns;
    TracePainter Paint;
    // The painter draws a curve through the points, which dense traces may reduce to the
    // samples that shape each pixel row (display/pixel_rows.h), or to one span a row
    // (display/row_spans.h).
    bool AtPixelRows = false;
};

// In the order of the window's buttons.
inline constexpr DisplayModeRow kDisplayModes[] = {
    {kWiggle, "wiggle", "", "Wiggle Trace", 1023, &DisplaySettings::WiggleOn, false, false,
     PaintWiggle, true},
    {kVaPlus, "va+", "", "VA Fill +", 1024, &DisplaySettings::VaPlusOn, true, false, PaintVaPlus,
     true},
    {kVaMinus, "va-", "", "VA Fill -", 1025, &DisplaySettings::VaMinusOn, true, false, PaintVaMinus,
     true},
    {kVaBoth, "va-both", "both vaboth", "VA Fill Both", 1026, &DisplaySettings::VaBothOn, true,
     false, PaintVaBoth, true},
    {kDensity, "density", "colour color", "Colour Density", 1301, nullptr, false, true,
     PaintDensity, false},
};

// The mode the settings record shows while a mode without a flag there is selected.
inline constexpr std::int32_t kDisplayStandIn = kVaPlus;

// The mode of a window with no button selected, and of an unknown code.
inline constexpr std::int32_t kDefaultDisplayMode = kVaPlus;

// The row of `code`; the default mode's row for a code no row has.
constexpr const DisplayModeRow& DisplayModeOf(std::int32_t code) {
    for (const DisplayModeRow& m : kDisplayModes)
        if (m.Code == code) return m;
    for (const DisplayModeRow& m : kDisplayModes)
        if (m.Code == kDefaultDisplayMode) return m;
    return kDisplayModes[0];
}

// The mode whose flag the settings set (the first row's, should several be set); the
// default mode when none is. With the settings beside the record: their mode while the
// record still shows the stand-in.
std::int32_t SettingsDisplayMode(const DisplaySettings& settings);
std::int32_t SettingsDisplayMode(const DisplaySettings& settings, const GainSettings& more);

// The settings' display-mode flags set for `code` alone (the stand-in's for a mode without
// a flag), and the settings beside the record naming such a mode.
void SetDisplayModeFlags(DisplaySettings& settings, std::int32_t code);
void SetDisplayModeFlags(DisplaySettings& settings, GainSettings& more, std::int32_t code);

}  // namespace varnel
