// The trace display's drawing surface on any Qt painter: a PDF writer, an SVG generator or a
// printer, at that device's own resolution. Curves go out as Bézier paths and text as text,
// so the page stays as sharp as the paper (QtCanvas draws the screen's bitmap).
#pragma once

#include <QFont>
#include <QPainter>
#include <vector>

#include "display/canvas.h"
#include "display/curve_geometry.h"

namespace varnel {

class PainterCanvas : public Canvas {
  public:
    // `painter` is active on its device; the canvas covers `width` x `height` device pixels
    // from the painter's current origin, `resolution` pixels an inch. Line widths the display
    // gives in screen pixels are kept as wide on paper (a pixel is 1/96 inch).
    PainterCanvas(QPainter& painter, int width, int height, float resolution);

    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    float ResolutionX() const override { return dpi_; }
    float ResolutionY() const override { return dpi_; }
    void ResetTransform() override { origin_ = {}; }
    void Translate(float dx, float dy) override {
        origin_.X += dx;
        origin_.Y += dy;
    }
    PointF Translation() const override { return origin_; }
    void FillCurve(std::span<const PointF> points, const FillStyle& fill) override;
    void StrokeCurve(std::span<const PointF> points, Argb colour, float widthPx) override;
    void DrawLine(PointF from, PointF to, Argb colour, float widthPx) override;
    void DrawText(std::string_view text, const RectF& layout, TextAlign align,
                  Argb colour) override;
    float TextWidth(std::string_view text) const override;
    void FillPixels(const PixelRect& rect, Argb colour) override;
    void DrawPixels(const PixelRect& rect, std::span<const Argb> pixels) override;
    // Paging scrolls a screen; a sheet is always drawn whole.
    PixelRect ScrollPixels(const PixelRect&, int) override { return {}; }

    // The page's font ("Times New Roman" 8 point) at this device's resolution.
    static QFont PageFont();

  private:
    QPointF Device(PointF world) const;
    QPainterPath Path(std::span<const PointF> points, bool closed);
    QPen Pen(Argb colour, float widthPx) const;

    QPainter& painter_;
    int width_, height_;
    float dpi_;
    PointF origin_;
    QFont font_;
    std::vector<BezierSegment> segments_;
};

}  // namespace varnel
