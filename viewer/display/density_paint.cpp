// The density display's painter: the trace's slot as a column of colour cells, one a pixel
// row, each the excursion there (with the page's gain, in clip units) through the page's
// colour map; the wiggle over it when asked for.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "display/colour_maps.h"
#include "display/display_modes.h"
#include "display/page_state.h"

namespace varnel {

namespace {

// The value of larger magnitude: a loud sample or trace is never hidden by a quiet one.
float Louder(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

int PixelOf(float inches, float resolution) {
    const float v = std::floor(inches * resolution + 0.5f);
    if (!(v > -1e8f)) return -100000000;
    return v < 1e8f ? static_cast<int>(v) : 100000000;
}

// One value per pixel row from `top` (the trace's samples resampled to the rows): the
// samples interpolated at each row's centre, and where several samples fall in one row the
// loudest of them.
void RowValues(const TracePicture& t, float originY, float resY, int top, int bottom,
               std::vector<float>& rows) {
    const std::size_t m = t.Points.size() - 1;  // samples are points 1 .. m-1
    const float first = t.Points[1].Y, step = (t.Points[m].Y - t.Points[0].Y) / float(m);
    const float scale = t.Clip > 0 ? 1.0f / t.Clip : 0.0f;
    rows.assign(static_cast<std::size_t>(bottom - top), 0.0f);
    for (int r = top; r < bottom; ++r) {
        const float y = (static_cast<float>(r) + 0.5f) / resY - originY;
        float u = step > 0 ? (y - first) / step : 0.0f;              // 0: the first sample
        u = u >= 0 ? std::min(u, static_cast<float>(m - 2)) : 0.0f;  // NaN too
        const auto i = static_cast<std::size_t>(u);
        const std::size_t j = std::min(i + 1, m - 2);
        const float w = u - static_cast<float>(i);
        const float a = t.Excursions[i + 1], b = t.Excursions[j + 1];
        rows[static_cast<std::size_t>(r - top)] = (a + (b - a) * w) * scale;
    }
    for (std::size_t s = 1; s < m; ++s) {
        const int row = PixelOf(originY + t.Points[s].Y - 0.5f / resY, resY);  // floor
        if (row < top || row >= bottom) continue;
        float& cell = rows[static_cast<std::size_t>(row - top)];
        cell = Louder(cell, t.Excursions[s] * scale);
    }
}

}  // namespace

void PaintDensity(TracePicture& t) {
    const PageState& p = t.Page;
    Canvas& c = t.Surface;
    if (t.Points.size() < 3 || !(p.ResolutionX > 0) || !(p.ResolutionY > 0)) return;
    const PointF origin = c.Translation();
    const float spacing = p.TracesPerInch > 0 ? 1.0f / p.TracesPerInch : 0.0f;

    // The slot's columns, or the one column its axis falls in when the slot is narrower.
    int left = PixelOf(origin.X - spacing / 2, p.ResolutionX);
    int right = PixelOf(origin.X + spacing / 2, p.ResolutionX);
    if (right <= left) {
        left = static_cast<int>(std::floor(origin.X * p.ResolutionX));
        right = left + 1;
    }
    const PixelRect& area = p.ScrollRect;
    left = std::max(left, area.Left);
    right = std::min(right, area.Right);
    const std::size_t m = t.Points.size() - 1;
    const float step = (t.Points[m].Y - t.Points[0].Y) / float(m);
    int top = PixelOf(origin.Y + t.Points[1].Y - step / 2, p.ResolutionY);
    int bottom = PixelOf(origin.Y + t.Points[m - 1].Y + step / 2, p.ResolutionY);
    top = std::max(top, area.Top);
    bottom = std::min(bottom, area.Bottom);
    if (right <= left || bottom <= top) return;

    DensityColumn& column = p.Density;
    std::vector<float> rows;
    RowValues(t, origin.Y, p.ResolutionY, top, bottom, rows);
    // A column shared with the trace before: combined with what that one left there. Only
    // where traces are narrower than a pixel: at a pixel a trace, paging scrolls the column
    // the last trace was drawn in away before the next one is drawn there.
    const bool narrow = p.TracesPerInch > p.ResolutionX;
    const bool shared = narrow && right - left == 1 && column.Trace >= 0 &&
                        column.Trace + 1 == p.CurrentTrace && column.Column == left &&
                        column.Top == top && column.Bottom == bottom;
    if (shared)
        for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = Louder(rows[r], column.Values[r]);
    column.Trace = p.CurrentTrace;
    column.Column = right - left == 1 ? left : -1;
    column.Top = top;
    column.Bottom = bottom;
    column.Values = std::move(rows);
    const std::vector<float>& cells = column.Values;

    const ColourMapRow& map = ColourMapOf(p.ColourMap);
    const ColourTable& table = ColourTableOf(map.Code);
    const auto width = static_cast<std::size_t>(right - left);
    std::vector<Argb>& pixels = p.DensityPixels;
    pixels.resize(width * cells.size());
    for (std::size_t r = 0; r < cells.size(); ++r)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(r * width), width,
                    MapColour(table, map.Signed, cells[r]));
    c.DrawPixels({left, top, right, bottom}, pixels);
    if (p.OverlayWiggle) PaintWiggle(t);
}

}  // namespace varnel
