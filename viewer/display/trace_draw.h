// Drawing one trace around the current world origin, and the page header.
#pragma once

#include <cstdint>

#include "display/page_state.h"
#include "loader/record_layout.h"

namespace varnel {

// One trace, drawn by the painter of the page's display mode, with one gain factor (`scale`
// times the per-trace factor of the page's gain mode: 1 in fixed gain, 1 / PeakAmplitude
// otherwise). A trace number outside 1..TraceCount is an empty slot.
void DRAWTRACE(DisplayContext& ctx, std::int32_t trace, float scale);

// One seismic trace with the per-sample gain of `mode` (DRAWTRACE for a per-trace mode).
void DrawTraceWithGain(DisplayContext& ctx, std::int32_t trace, float scale,
                       const GainModeRow& mode);

// Sample `i` of `trace` as the page draws it: filtered when the filter is on, with the gain
// of the last redraw, in trace spacings (1: one spacing from the axis, before the clip).
float DrawnSample(DisplayContext& ctx, std::int32_t trace, std::int32_t i);

// One seismic trace with the per-sample gain curve of AGC mode.
void DRAWTRACEAGC(DisplayContext& ctx, std::int32_t trace, float scale);

// Timing lines and labels, row captions, file name, banner and trace annotations for
// PageFirstTrace..PageLastTrace. `offset` is unused (every caller passes 0).
void DRAWHEADER(DisplayContext& ctx, std::int32_t offset = 0);

// The timing-line step in samples: the layout's spacing for the trace length (100 ms below
// 1000 samples, else 1000 ms, unless the layout says otherwise) divided by the interval to
// the nearest integer (halves to even), and at least one sample; beyond the trace it is
// NS + 1. 0 when the interval is unusable (only the zero line is drawn).
std::int32_t TimingLineStep(std::int32_t samples, float sampleIntervalMs,
                            const RecordLayout& layout);

}  // namespace varnel
