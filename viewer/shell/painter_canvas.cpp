/*
 * Puts the display's Canvas calls onto a QPainter that is already active, working in device
 * pixels. World coordinates are offset by the translation origin and multiplied by the resolution
 * (Device). Pen widths given in screen pixels are scaled by resolution/96 so they keep their width
 * on paper. Closely spaced samples are thinned into straight lines; other curves become cubic
 * Béziers from CardinalToBezier, which reuses the segments_ buffer. Text uses the page font, and
 * the pixel rectangle calls use device pixels directly, ignoring the origin.
 */
#include "shell/painter_canvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

namespace varnel {

namespace {
// The tension handed to CardinalToBezier for every spline curve.
constexpr float kTension = 0.5f;
constexpr float kScreenDpi = 96;
// Device pixels between samples below which a trace is drawn as straight lines, and how far
// (device pixels) a dropped point may be from the line kept.
constexpr float kSplineSpacing = 3;
constexpr float kTolerance = 0.25f;
QColor ToColor(Argb c) { return QColor::fromRgba(c); }
}  // namespace

// Qt takes the first of these families that is installed, and the serif hint covers the case where
// none is. The size is in points, so it renders at the device's own resolution.
QFont PainterCanvas::PageFont() {
    QFont font(QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                           QStringLiteral("Liberation Serif"), QStringLiteral("Times")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(8);
    return font;
}

// Width and height are at least 1. A resolution of zero or below falls back to 96, so Device never
// scales by zero.
PainterCanvas::PainterCanvas(QPainter& painter, int width, int height, float resolution)
    : painter_(painter),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      dpi_(resolution > 0 ? resolution : 96),
      font_(PageFont()) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setFont(font_);
}

// Example: origin (0.5, 0) and world point (1, 2) at 300 dpi give device (450, 600).
QPointF PainterCanvas::Device(PointF w) const {
    return {(origin_.X + w.X) * dpi_, (origin_.Y + w.Y) * dpi_};
}

QPen PainterCanvas::Pen(Argb colour, float widthPx) const {
    QPen pen(ToColor(colour), widthPx * dpi_ / kScreenDpi);
    // Flat caps end each stroke exactly at its end points; round joins keep sharp bends of a trace
    // from spiking.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Points go to device pixels first, so the spacing and tolerance thresholds below are in device
// pixels. The caller must pass at least one point, because front() and back() are read; both
// public callers return early below two.
QPainterPath PainterCanvas::Path(std::span<const PointF> points, bool closed) {
    std::vector<PointF> device(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF d = Device(points[i]);
        device[i] = {static_cast<float>(d.x()), static_cast<float>(d.y())};
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // Samples closer than a few device pixels: the spline between them cannot be told from
    // straight lines on paper, and a point within a quarter pixel of the line from the last
    // point kept to the next adds nothing. A whole record stays a file of a few megabytes.
    const float span = std::abs(device.back().Y - device.front().Y);
    // Only the vertical extent is compared. For example, 1000 samples spanning 2000 px gives 2000
    // < 3 × 999 = 2997, so straight lines are used; spanning 4000 px gives a spline.
    if (device.size() > 2 && span < kSplineSpacing * static_cast<float>(device.size() - 1)) {
        path.moveTo(device.front().X, device.front().Y);
        // The index of the last point emitted; each candidate is measured against the line from it
        // to the following sample.
        std::size_t kept = 0;
        for (std::size_t i = 1; i + 1 < device.size(); ++i) {
            const PointF a = device[kept], b = device[i], c = device[i + 1];
            const float dx = c.X - a.X, dy = c.Y - a.Y;
            // The cross product's magnitude is the distance of b from line a-c times that line's
            // length, so comparing it with kTolerance × length tests a distance of 0.25 px without
            // dividing. When a and c coincide, both sides are 0 and b is dropped.
            const float cross = std::abs((b.X - a.X) * dy - (b.Y - a.Y) * dx);
            const float length = std::hypot(dx, dy);
            if (cross <= kTolerance * length) continue;  // b lies on the line a-c
            path.lineTo(b.X, b.Y);
            kept = i;
        }
        // The last sample is always emitted, whatever the thinning dropped.
        path.lineTo(device.back().X, device.back().Y);
        if (closed) path.closeSubpath();
        return path;
    }
    CardinalToBezier(device, kTension, segments_);
    // Returns an empty path when the conversion produced no segments.
    if (segments_.empty()) return path;
    path.moveTo(segments_.front().P0.X, segments_.front().P0.Y);
    for (const BezierSegment& s : segments_)
        path.cubicTo(s.C1.X, s.C1.Y, s.C2.X, s.C2.Y, s.P3.X, s.P3.Y);
    if (closed) path.closeSubpath();
    return path;
}

// Fewer than two points draw nothing.
void PainterCanvas::FillCurve(std::span<const PointF> points, const FillStyle& fill) {
    if (points.size() < 2) return;
    QBrush brush(ToColor(fill.Colour));
    if (fill.Gradient) {
        const QPointF left = Device({fill.Rect.X, 0});
        const QPointF right = Device({fill.Rect.X + fill.Rect.Width, 0});
        // The gradient runs left to right across fill.Rect in device x only and repeats beyond it.
        QLinearGradient g(QPointF(left.x(), 0), QPointF(right.x(), 0));
        g.setColorAt(0, ToColor(fill.Colour));
        g.setColorAt(1, ToColor(fill.Colour2));
        g.setSpread(QGradient::RepeatSpread);
        brush = QBrush(g);
    }
    painter_.fillPath(Path(points, true), brush);
}

void PainterCanvas::StrokeCurve(std::span<const PointF> points, Argb colour, float widthPx) {
    if (points.size() < 2) return;
    painter_.strokePath(Path(points, false), Pen(colour, widthPx));
}

void PainterCanvas::DrawLine(PointF from, PointF to, Argb colour, float widthPx) {
    // The pen stays set on the painter after the call.
    painter_.setPen(Pen(colour, widthPx));
    painter_.drawLine(Device(from), Device(to));
}

void PainterCanvas::DrawText(std::string_view text, const RectF& layout, TextAlign align,
                             Argb colour) {
    const QRectF rect(Device({layout.X, layout.Y}),
                      QSizeF(layout.Width * dpi_, layout.Height * dpi_));
    // Top-aligned on one line, unclipped, so text wider than its layout box still shows in full.
    int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    flags |= align == TextAlign::Near  ? Qt::AlignLeft
             : align == TextAlign::Far ? Qt::AlignRight
                                       : Qt::AlignHCenter;
    // The font is set again so the text always uses the page font, whatever the painter currently
    // holds.
    painter_.setFont(font_);
    painter_.setPen(ToColor(colour));
    painter_.drawText(rect, flags,
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

float PainterCanvas::TextWidth(std::string_view text) const {
    // Measured against the painter's device so the point size resolves at that resolution;
    // dividing by dpi_ returns the width in world units.
    const QFontMetricsF metrics(font_, painter_.device());
    return static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8(
                                  text.data(), static_cast<qsizetype>(text.size()))) /
                              dpi_);
}

void PainterCanvas::FillPixels(const PixelRect& r, Argb colour) {
    if (r.Empty()) return;
    // The rectangle is in device pixels and the translation is not applied.
    painter_.fillRect(QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), ToColor(colour));
}

void PainterCanvas::DrawPixels(const PixelRect& r, std::span<const Argb> pixels) {
    const int width = r.Right - r.Left, height = r.Bottom - r.Top;
    // Nothing is drawn when the buffer holds fewer than width × height pixels.
    if (r.Empty() || pixels.size() < static_cast<std::size_t>(width) * height) return;
    // The density cells are an image by nature: drawn over the caller's buffer, unsmoothed.
    const QImage cells(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                       width * static_cast<qsizetype>(sizeof(Argb)), QImage::Format_RGB32);
    // Smoothing is switched off between save and restore, so the painter's other hints stay
    // unchanged for later drawing.
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(QRectF(r.Left, r.Top, width, height), cells);
    painter_.restore();
}

}  // namespace varnel
