// The page's time axis: which part of the record the page shows and at what scale. The full
// redraw sets it, the trace painters and the header read it, and the window scrolls and zooms
// it; the visible sample range is computed here and nowhere else.
#pragma once

#include <cstdint>
#include <string>

#include "display/page_state.h"
#include "loader/loaded_file.h"

namespace varnel {

// Samples 1 .. NS-1 that a trace draws, with one sample beyond each edge of the shown range
// so that the curve leaves the page instead of ending in it. Empty when Last < First.
struct SampleSpan {
    std::int32_t First = 1;
    std::int32_t Last = 0;
};

// The record's length in ms (interval times samples), 0 when unusable.
float RecordMs(const LoadedFile& f);

// Inches of page height the traces have (below the header, above the bottom margin).
float TraceAreaInches(const PageState& p);

// Sets SecondsPerInch and ShownStartMs/ShownEndMs for a redraw: a zoom window fills the trace
// area; else with FitTime the whole record does; else the scale stays `secondsPerInch` (the
// box's) and the range starts at TopTimeMs, kept within the record.
void SetTimeAxis(PageState& p, const LoadedFile& f, float secondsPerInch);

// The samples a trace draws for the shown range.
SampleSpan VisibleSamples(const PageState& p, const LoadedFile& f);

// Depth in inches below the top of the trace area of time `ms`.
float TimeDepth(const PageState& p, float ms);
// The time at a depth in inches below the top of the trace area.
float DepthTime(const PageState& p, float inches);

// Moves the shown range by `deltaMs` (the zoom window, or the scroll position when the scale
// comes from the box); false when it cannot move (fitted whole record, or at the end).
bool ScrollTime(PageState& p, const LoadedFile& f, float deltaMs);
// Shows START..END ms (ordered, kept within the record); false when the range is empty.
bool ZoomTime(PageState& p, const LoadedFile& f, float startMs, float endMs);
// Back from a zoom to the whole record (or the scale of the box, from the top).
void WholeRecord(PageState& p);
bool Zoomed(const PageState& p);

// "0-1800 of 4000 ms".
std::string ShownRangeText(const PageState& p, const LoadedFile& f);

}  // namespace varnel
