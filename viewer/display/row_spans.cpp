/*
 * Turns a dense trace into one span per pixel row, in two passes. ShapeByRows walks the runs of
 * samples that share a row and records each row's least, greatest, first and last x, their depths,
 * and the distance the line travels. RowSpans then joins consecutive non-empty rows with straight
 * lines, gathers each row's reach, and makes it either a stroke or a fill from the axis.
 */
#include "display/row_spans.h"

#include <algorithm>
#include <cmath>

namespace varnel {

void ShapeByRows(std::span<const float> x, const SampleRows& rows, RowShape& shape) {
    shape.Rows.clear();
    const std::size_t n = x.size();
    if (n == 0 || !(rows.RowsPerSample > 0) || !std::isfinite(rows.FirstRow)) return;
    shape.FirstRow = rows.RowOf(0);
    const std::int64_t count = rows.RowOf(n - 1) - shape.FirstRow + 1;
    // A count above n means there is less than one point per row, so the trace is not dense and is
    // left without rows. For example, 100 samples at 1.5 rows each, from FirstRow 0, span 149
    // rows.
    if (count < 1 || static_cast<std::uint64_t>(count) > n) return;
    shape.Rows.resize(static_cast<std::size_t>(count));
    // The depth of point j in rows from the shape's first row: a point in row r lies in [r, r +
    // 1).
    auto depth = [&](std::size_t j) {
        return static_cast<float>(rows.FirstRow + static_cast<double>(j) * rows.RowsPerSample -
                                  static_cast<double>(shape.FirstRow));
    };
    auto at = [&](std::size_t j) { return std::isnan(x[j]) ? 0.0f : x[j]; };
    std::size_t j = 0;
    while (j < n) {
        const std::size_t end = rows.RunEnd(j, n);
        const std::int64_t r = rows.RowOf(j) - shape.FirstRow;
        float least = at(j), most = least, travel = 0, before = least;
        for (std::size_t k = j + 1; k < end; ++k) {
            const float v = at(k);
            least = v < least ? v : least;
            most = v > most ? v : most;
            travel += std::fabs(v - before);
            before = v;
        }
        if (r >= 0 && r < count) {
            RowPoints& row = shape.Rows[static_cast<std::size_t>(r)];
            if (row.Empty) {
                row = {least, most, at(j), depth(j), at(end - 1), depth(end - 1), travel, false};
            } else {  // a run rounding split (not expected): joined to the row's points
                // The jump from the row's last point to this run's first point counts as travel
                // too.
                row.Travel += travel + std::fabs(at(j) - row.Last);
                row.Least = std::min(row.Least, least);
                row.Most = std::max(row.Most, most);
                row.Last = at(end - 1);
                row.LastY = depth(end - 1);
            }
        }
        j = end;
    }
}

void RowSpans(const RowShape& shape, float low, float high, SpanKind kind, float pixel,
              std::vector<RowSpan>& spans) {
    const std::size_t count = shape.Rows.size();
    // Reach of the line in each row, gathered from the row's points and the joins that
    // cross its edges.
    spans.assign(count, {HUGE_VALF, -HUGE_VALF});
    auto held = [&](float v) { return std::min(std::max(v, low), high); };
    auto add = [&](std::size_t r, float v) {
        spans[r].Left = std::min(spans[r].Left, v);
        spans[r].Right = std::max(spans[r].Right, v);
    };
    bool before = false;
    std::size_t lastRow = 0;
    float lastX = 0, lastY = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const RowPoints& row = shape.Rows[r];
        if (row.Empty) continue;
        add(r, held(row.Least));
        add(r, held(row.Most));
        const float x = held(row.First), y = row.FirstY;
        // The straight join from the last point above crosses the row edges between.
        if (before && y > lastY)
            for (std::size_t edge = lastRow + 1; edge <= r; ++edge) {
                // Edge k is the border between rows k - 1 and k. For example, a join from x 0 at
                // depth 2.5 to x 4 at depth 4.5 gives x 1 at edge 3, added to rows 2 and 3, and x
                // 3 at edge 4, added to rows 3 and 4.
                const float t = (static_cast<float>(edge) - lastY) / (y - lastY);
                const float v = lastX + (x - lastX) * std::clamp(t, 0.0f, 1.0f);
                add(edge - 1, v);
                add(edge, v);
            }
        before = true;
        lastRow = r;
        lastX = held(row.Last);
        lastY = row.LastY;
    }
    for (std::size_t r = 0; r < count; ++r) {
        RowSpan& s = spans[r];
        if (s.Left > s.Right) {
            s = {};
            continue;
        }
        if (kind == SpanKind::Stroke) {
            // How many times the line goes across the row: once for a line slanting
            // through (or jittering within a pixel), many times for noise.
            const RowPoints& row = shape.Rows[r];
            // The width is at least one pixel. For example, Travel 4 across a one-pixel row gives
            // 4 passes and full cover, while a single slant gives 1 pass and 0.63.
            const float width = std::max(row.Most - row.Least, pixel);
            const float passes = width > 0 ? std::max(row.Travel / width, 1.0f) : 1.0f;
            s.Left -= pixel / 2;
            s.Right += pixel / 2;
            s.Cover = std::min(kLineCover * passes, 1.0f);
        } else if (s.Left >= 0) {  // right of the axis
            s.RightFade = (s.Right - s.Left);
            s.Left = 0;
        } else if (s.Right <= 0) {  // left of it
            s.LeftFade = (s.Right - s.Left);
            s.Right = 0;
        } else {  // across it
            // When the line crosses the axis, its nearest reach is 0, so each side fades over its
            // whole length.
            s.LeftFade = -s.Left;
            s.RightFade = s.Right;
        }
    }
}

}  // namespace varnel
