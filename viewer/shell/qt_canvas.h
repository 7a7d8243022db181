// The trace display's drawing surface on a QImage, painted with QPainter, antialiased.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <memory>
#include <vector>

#include "display/canvas.h"
#include "display/curve_geometry.h"

namespace varnel {

class QtCanvas : public Canvas {
  public:
    // How curves reach the rasterizer: as whole Bézier paths (the plain reference, slow for
    // tall traces), or as lobes cut along the trace axis, flattened to polygons and limited
    // to what reaches the image (the same picture, several times faster).
    enum class FillMethod { WholePath, Lobes };

    QtCanvas(int width, int height, float resolutionX, float resolutionY,
             FillMethod method = FillMethod::Lobes);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    // The picture as drawn so far (the painter is flushed and left idle first).
    const QImage& Image();

    int PixelWidth() const override { return image_.width(); }
    int PixelHeight() const override { return image_.height(); }
    float ResolutionX() const override { return dpiX_; }
    float ResolutionY() const override { return dpiY_; }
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
    PixelRect ScrollPixels(const PixelRect& area, int dx) override;
    void DrawPixels(const PixelRect& rect, std::span<const Argb> pixels) override;
    bool FillsRowSpans() const override { return true; }
    // Written straight into the image's rows (the painter is ended first).
    void FillRowSpans(std::int64_t firstRow, std::span<const RowSpan> spans,
                      const FillStyle& fill) override;

  private:
    QPointF Device(PointF world) const;
    // Starts the painter when it is idle; false when there is no picture to paint on.
    bool Painting();
    void AddSegments(QPainterPath& path, std::span<const BezierSegment> segments) const;
    std::span<const PointF> VisiblePoints(std::span<const PointF> points, float rowOffset) const;
    // polyline_ moved by `offset`, as a polyline or as a filled polygon.
    void DrawPolyline(bool closed, QPointF offset);

    struct GradientKey {
        Argb From = 0, To = 0;
        float Start = 0, End = 0;  // device pixels from the trace axis
        bool operator==(const GradientKey&) const = default;
    };

    QImage image_;
    QPainter painter_;
    float dpiX_, dpiY_;
    FillMethod method_;
    PointF origin_;
    QFont font_;
    mutable std::unique_ptr<QFontMetricsF> metrics_;  // made at the first measurement
    std::vector<PointF> device_;
    std::vector<PointF> polyline_;
    QPolygonF polygon_;
    std::vector<BezierSegment> segments_;
    std::vector<std::vector<BezierSegment>> pieces_;
    GradientKey gradientKey_;
    QBrush gradientBrush_;
};

}  // namespace varnel
