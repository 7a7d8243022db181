// The display state shared by trace drawing, gain, filters and paging, the window controls
// those read, and the bundle of everything one display operation works on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/colour_maps.h"
#include "display/display_modes.h"
#include "display/display_settings.h"
#include "display/gain_modes.h"
#include "display/row_spans.h"
#include "loader/loaded_file.h"

namespace varnel {

// The main window's display controls as plain values. The shell (or the command line)
// fills them; a redraw reads them and writes back what it corrects (the density it had to
// adjust, a clip it reset, the gradient box it unticked), for the shell to show.
struct DisplayControls {
    std::string TracesPerInch = "10";                // "Traces/Inch X" box
    std::string InchesPerSec = "3";                  // "Inches/Sec Y" box
    std::string Clip = "1";                          // "Clip" box
    std::int32_t DisplayMode = kDefaultDisplayMode;  // the selected display-mode button
    bool GradientFill = false;                       // "Gradient Fill"
    bool Filter = false;                             // "Filter"
    std::int32_t GainMode = kDefaultGainMode;        // the selected gain-mode button
    std::string Gain = "0";                          // "Gain" box, dB
    bool FitTime = false;  // "Fit": the record (or the zoom window) fills the page height
    std::int32_t ColourMap = kDefaultColourMap;  // the density display's colour map
    bool OverlayWiggle = false;                  // the wiggle drawn over the density cells
};

// The density painter's pixel column while several traces share it: each trace's cells
// combine with the ones before (the larger |value| wins), so that no trace is dropped.
struct DensityColumn {
    std::int32_t Trace = -1;  // the last trace combined into it; -1: none
    int Column = -1;
    int Top = 0, Bottom = 0;
    std::vector<float> Values;  // one a pixel row, in clip units
};

struct PageState {
    float TracesPerInch = 0;
    float SecondsPerInch = 0;
    float ClipTraces = 1;
    float ClipInches = 0;
    std::int32_t DisplayMode = kDefaultDisplayMode;
    std::int32_t GradientOn = 0;
    Argb ColourFrom = 0xFF000000;
    Argb ColourTo = 0xFFFF0000;
    std::int32_t GainMode = kDefaultGainMode;
    float GainDb = 0;
    float GainLinear = 1;
    std::int32_t FilterOn = 0;
    std::int32_t ColourMap = kDefaultColourMap;
    bool OverlayWiggle = false;

    float TracesPerPage = 0;
    std::int32_t PageFirstTrace = 1;
    std::int32_t PageLastTrace = 0;
    std::int32_t CurrentTrace = 0;
    std::int32_t PixelsPerTrace = 0;
    PointF FirstSlotOrigin;
    PointF EndOrigin;
    float LeftMargin = 0.5f;
    float TopMargin = 0.5f;
    float BottomMargin = 0.1f;

    // The time axis (time_axis.h): the zoom window (none when ZoomEndMs <= ZoomStartMs), the
    // scroll position when the box gives the scale, and the range the last redraw showed.
    bool FitTime = false;
    float ZoomStartMs = 0;
    float ZoomEndMs = 0;
    float TopTimeMs = 0;
    float ShownStartMs = 0;
    float ShownEndMs = 0;

    int SurfaceWidth = 0;
    int SurfaceHeight = 0;
    float ResolutionX = 0;
    float ResolutionY = 0;
    PixelRect ScrollRect;
    PixelRect MarginRect;
    PixelRect HeaderRect;

    // The per-sample gain mode of the last full redraw (kAgc), 0 for none: paging draws the
    // seismic traces with it, the others with GainMode.
    std::int32_t SampleGainMode = 0;

    // Drawing objects: re-made on every full redraw.
    Argb TracePen = 0xFF000000;
    Argb FillBrush = 0xFF000000;
    Argb Background = 0xFFFFFFFF;

    // Traces are drawn at pixel resolution (display/pixel_rows.h) unless this is set, when
    // the curve goes through every sample however many share a row (for comparisons).
    bool EverySample = false;

    std::vector<PointF> TracePoints;         // 0 .. SamplesPerTrace
    std::vector<float> TraceExcursions;      // 0 .. SamplesPerTrace
    std::vector<std::uint32_t> KeptSamples;  // of a trace drawn at pixel resolution
    RowShape TraceRows;                      // of a trace drawn as row spans
    std::vector<RowSpan> TraceSpans;
    std::vector<float> GainCurve;          // 0 .. SamplesPerTrace - 1
    std::vector<float> SampleGains;        // a per-sample mode's gains of the current trace
    std::vector<float> PercentileSamples;  // the page's samples percentile scaling ranks
    float PercentileFactor = 0;            // 1 / the page's percentile level
    // The density painter's working column and cells (painters see the page as const).
    mutable DensityColumn Density;
    mutable std::vector<Argb> DensityPixels;

    std::string FileName;                        // shown after "File :"
    std::string Banner = "Varnel SEG-D Viewer";  // top right of the header

    // A notice about unusable filter corners has been shown since the last full redraw, so
    // the next trace does not repeat it.
    bool FilterNoticeShown = false;
};

// What one display operation works on. The shell builds it from its own state.
struct DisplayContext {
    const LoadedFile& File;
    DisplaySettings& Settings;
    PageState& Page;
    Canvas& Surface;
    MessageSink& Messages;
    GainSettings& Gains;  // the settings beyond the record (display/gain_settings.h)
};

}  // namespace varnel
