// What lies under the mouse on the page: the trace, the sample and its amplitude as stored
// and as drawn, for the window's status line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/page_state.h"

namespace varnel {

struct CursorReadout {
    std::int32_t Trace = 0;    // 0: no trace of the file under the point
    std::int32_t Sample = -1;  // -1: above the traces, below them or outside the shown range
    float TimeMs = 0;
    float Stored = 0;  // the loaded sample
    float Drawn = 0;   // its excursion on the page, in trace spacings (filter and gain applied)
};

// The trace whose axis is nearest to picture column `x` (pixels), 0 when none of the page.
std::int32_t TraceAtPixel(const PageState& p, const LoadedFile& f, double x);

// The trace and sample at picture point (x, y), in pixels.
CursorReadout ReadCursor(DisplayContext& ctx, double x, double y);

// "Trace 12  Set 1  Channel 12  Line 5  Point 1012  1234 ms  stored 0.5  drawn 0.25"; the
// parts that do not apply are left out. `channelSet` is blank when unknown.
std::string CursorText(const CursorReadout& r, const LoadedFile& f, std::string_view channelSet);

}  // namespace varnel
