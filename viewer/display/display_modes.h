// The display modes: how a trace's excursions are drawn. Each mode is one row of
// kDisplayModes (its code, its name on the command line, the caption and control id of its
// button, its flag in the settings file) and one painter. Nothing else names a mode.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "display/canvas.h"
#include "display/display_settings.h"

namespace varnel {

struct PageState;

enum DisplayModeCode : std::int32_t {
    kWiggle = 0,
    kVaPlus = 1,
    kVaMinus = -1,
    kVaBoth = 2,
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
};

using TracePainter = void (*)(TracePicture& trace);

// The painters of the modes below.
void PaintWiggle(TracePicture& trace);
void PaintVaPlus(TracePicture& trace);
void PaintVaMinus(TracePicture& trace);
void PaintVaBoth(TracePicture& trace);

struct DisplayModeRow {
    std::int32_t Code;
    std::string_view Name;     // `varnel render --mode`
    std::string_view Aliases;  // further names it takes there, blank-separated
    std::string_view Caption;  // its button in the window
    int Control;               // the button's control id
    std::int32_t DisplaySettings::*Flag;
    bool TakesGradient;  // "Gradient Fill" applies; it is unticked in a mode without
    TracePainter Paint;
    // The painter draws a curve through the points, which dense traces may reduce to the
    // samples that shape each pixel row (display/pixel_rows.h).
    bool AtPixelRows = false;
};

// In the order of the window's buttons.
inline constexpr DisplayModeRow kDisplayModes[] = {
    {kWiggle, "wiggle", "", "Wiggle Trace", 1023, &DisplaySettings::WiggleOn, false, PaintWiggle,
     true},
    {kVaPlus, "va+", "", "VA Fill +", 1024, &DisplaySettings::VaPlusOn, true, PaintVaPlus, true},
    {kVaMinus, "va-", "", "VA Fill -", 1025, &DisplaySettings::VaMinusOn, true, PaintVaMinus, true},
    {kVaBoth, "va-both", "both vaboth", "VA Fill Both", 1026, &DisplaySettings::VaBothOn, true,
     PaintVaBoth, true},
};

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
// default mode when none is.
std::int32_t SettingsDisplayMode(const DisplaySettings& settings);

// The settings' display-mode flags set for `code` alone.
void SetDisplayModeFlags(DisplaySettings& settings, std::int32_t code);

}  // namespace varnel
