// A dense trace as one span a pixel row: the straight lines between its points (as a curve
// with more points than rows is drawn) reduced to what each row holds of them, and the
// spans its wiggle and its fills cover there. Built once a trace from its samples, the spans
// then cost one pass over the rows whatever the number of samples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/canvas.h"
#include "display/pixel_rows.h"

namespace varnel {

// The points of one pixel row: the least and greatest x, the first and the last point
// (x, and depth in rows from the shape's first row), and how far the line between them
// travels across (the sum of its steps in x). Empty: no point falls in the row.
struct RowPoints {
    float Least = 0, Most = 0;
    float First = 0, FirstY = 0;
    float Last = 0, LastY = 0;
    float Travel = 0;
    bool Empty = true;
};

// How much of each pixel a one-pixel line covers where it passes once through a row of a
// dense trace, as the antialiased curve through the trace's many short segments draws it:
// never quite solid. A line that goes to and fro across the row covers it more.
inline constexpr float kLineCover = 0.63f;

struct RowShape {
    std::int64_t FirstRow = 0;
    std::vector<RowPoints> Rows;  // rows FirstRow, FirstRow + 1, ...
};

// The shape of the polyline through points x[j] placed by `rows` (point j in row
// rows.RowOf(j)). A NaN x counts as 0, on the axis. `shape` is left without rows when
// rows.RowsPerSample is not above 0 or the points would spread over more rows than there
// are points (the trace is not dense).
void ShapeByRows(std::span<const float> x, const SampleRows& rows, RowShape& shape);

// What to cover in each row: the polyline with x held to [low, high] (the points held,
// then joined by straight lines), either from its least to its greatest x in the row
// widened by half a `pixel` (its width in x) either side (a stroke of one pixel), or from the axis
// x = 0 out to them (a fill; no span where the line keeps to the axis). A fill covers the whole row
// out to where the line comes nearest the axis, and fades from there to its farthest reach (as a
// line slanting across the row fills it); a stroke covers kLineCover of its pixels, more for a line
// going to and fro. spans[k] is row shape.FirstRow + k.
enum class SpanKind { Stroke, FromAxis };
void RowSpans(const RowShape& shape, float low, float high, SpanKind kind, float pixel,
              std::vector<RowSpan>& spans);

}  // namespace varnel
