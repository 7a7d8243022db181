// Page layout and redraw: the full redraw (normal and AGC), one-trace paging in both
// directions, and the display part of opening a file.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/page_state.h"

namespace varnel {

enum class RedrawStatus {
    Drawn,
    NoFile,            // nothing loaded: nothing drawn
    BadTracesPerInch,  // "Traces/Inch X" <= 0: focus that box, the picture stays
    BadInchesPerSec,   // "Inches/Sec Y" <= 0: focus that box
    GroupNotFound,     // trace-group jump without a match: the page stays
};

// Full redraw from the controls, in the selected gain mode. REDRAWWINDOWAGC draws in AGC
// whatever the selection.
RedrawStatus REDRAWWINDOW(DisplayContext& ctx, DisplayControls& controls);
RedrawStatus REDRAWWINDOWAGC(DisplayContext& ctx, DisplayControls& controls);

// Scrolls the picture one trace spacing and draws the trace that enters: towards higher
// trace numbers (the "LEFT" button) or lower ones ("RIGHT").
void DRAWHIGHTRACE(DisplayContext& ctx);
void DRAWLOWTRACE(DisplayContext& ctx);

// One step of a held paging button: pages when the file has a trace beyond the page on
// that side and returns true; false at the file's end (or with nothing to page), when
// paging stops.
bool PageLeftStep(DisplayContext& ctx);
bool PageRightStep(DisplayContext& ctx);

// The Open command's check of the boxes before it asks for a file: the three pass through
// their settings fields, a clip outside 0 .. 5 becomes 1 (in field and box), and the status
// names the scale box to focus when one is not above 0 (Drawn when both are usable).
RedrawStatus CheckOpenBoxes(DisplaySettings& settings, DisplayControls& controls);

// The display part of the Open command after a successful load: reads the controls (clip
// accepted from 0 to 5 here), sets the colours and the density, starts at trace 1 and
// redraws.
RedrawStatus OpenPage(DisplayContext& ctx, DisplayControls& controls);

// Where a page stands in its record: kept when the next record of a survey opens.
struct PagePlace {
    std::int32_t FirstTrace = 1;
    float ZoomStartMs = 0, ZoomEndMs = 0;  // no zoom when End <= Start
    float TopTimeMs = 0;
};
PagePlace PlaceOf(const PageState& page);

// OpenPage starting at `place` instead of the first trace and the whole record: the trace
// kept within the new record's traces, the zoom window within its length. One redraw.
RedrawStatus OpenPageAt(DisplayContext& ctx, DisplayControls& controls, const PagePlace& place);

// The trace-group jump: the page starts at the first trace of the first group whose
// GroupValue equals the value of `text`; "Can't find the starting point" otherwise.
RedrawStatus JumpToTraceGroup(DisplayContext& ctx, DisplayControls& controls,
                              std::string_view text);

// Steps a density until the resolution holds a whole number of pixels per trace (the
// direction fixed by the first fraction: down above .5, else up), kept within 1..resolution.
float IntegralPixelDensity(float tracesPerInch, float resolution);

}  // namespace varnel
