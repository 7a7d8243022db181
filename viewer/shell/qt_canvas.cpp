#include "shell/qt_canvas.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace varnel {

namespace {

constexpr float kTension = 0.5f;
// How far (in pixels) a drawn polyline may stray from the exact curve: well under what
// antialiasing can show.
constexpr float kFlatness = 0.1f;
// Points per pixel row above which a curve is drawn straight between its points.
constexpr float kDenseCurve = 1.5f;
// Rows one filled polygon may span: tall polygons are what the rasterizer is slow at.
constexpr float kBandRows = 40.0f;

QColor ToColor(Argb c) { return QColor::fromRgba(c); }

// Whether segments may touch `visible`: their control points, which contain the curve,
// are not all on one side of it. (A straight vertical run has no area but still shows.)
bool MayShow(std::span<const BezierSegment> segments, const QRectF& visible) {
    float x0 = segments.front().P0.X, x1 = x0, y0 = segments.front().P0.Y, y1 = y0;
    for (const BezierSegment& s : segments)
        for (const PointF& p : {s.C1, s.C2, s.P3}) {
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
        }
    return x1 >= visible.left() && x0 <= visible.right() && y1 >= visible.top() &&
           y0 <= visible.bottom();
}

// Straight segments for a curve with more points than the pixel rows it spans (a trace
// drawn at pixel resolution, display/pixel_rows.h): a spline's bends between points that
// close are lost in the pixels, and its control points only cost time.
float TensionFor(std::span<const PointF> points) {
    if (points.size() < 3) return kTension;
    const float rows = points.back().Y - points.front().Y;
    return static_cast<float>(points.size()) > kDenseCurve * rows ? 0.0f : kTension;
}

QPen PixelPen(Argb colour, float widthPx) {
    QPen pen(ToColor(colour), widthPx);
    pen.setCosmetic(true);  // width in device pixels whatever the scale
    return pen;
}

}  // namespace

QtCanvas::QtCanvas(int width, int height, float resolutionX, float resolutionY, FillMethod method)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      dpiX_(resolutionX > 0 ? resolutionX : 96),
      dpiY_(resolutionY > 0 ? resolutionY : 96),
      method_(method),
      font_(QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                        QStringLiteral("Liberation Serif"), QStringLiteral("Times")}) {
    image_.fill(Qt::white);
    // Point sizes follow the surface's resolution.
    image_.setDotsPerMeterX(static_cast<int>(dpiX_ / 0.0254f + 0.5f));
    image_.setDotsPerMeterY(static_cast<int>(dpiY_ / 0.0254f + 0.5f));
    font_.setStyleHint(QFont::Serif);
    font_.setPointSizeF(8);
}

QtCanvas::~QtCanvas() {
    if (painter_.isActive()) painter_.end();
}

bool QtCanvas::Painting() {
    if (painter_.isActive()) return true;
    if (image_.isNull()) return false;  // no memory for the picture: the caller says so
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setFont(font_);
    return painter_.isActive();
}

const QImage& QtCanvas::Image() {
    // Ending the painter makes every queued operation land in the image. It starts again at
    // the next drawing: a copy of an image being painted on is a deep one, so the picture
    // handed out here is left idle (the image writers copy it, shallowly).
    if (painter_.isActive()) painter_.end();
    return image_;
}

// World inches to device pixels. Whole world positions fall on pixel centres, as on the
// platform the viewer was drawn for, so that a one-pixel line on a trace axis is one
// crisp column rather than two grey ones.
QPointF QtCanvas::Device(PointF w) const {
    return {(origin_.X + w.X) * dpiX_ + 0.5, (origin_.Y + w.Y) * dpiY_ + 0.5};
}

void QtCanvas::AddSegments(QPainterPath& path, std::span<const BezierSegment> segments) const {
    path.moveTo(segments.front().P0.X, segments.front().P0.Y);
    for (const BezierSegment& s : segments)
        path.cubicTo(s.C1.X, s.C1.Y, s.C2.X, s.C2.Y, s.P3.X, s.P3.Y);
    path.closeSubpath();
}

// The points of a falling curve (a trace) that can reach the image's rows, with three
// more either side so that the cut ends, and the end segments whose tangents the cut
// changes, lie beyond the image; all points otherwise.
std::span<const PointF> QtCanvas::VisiblePoints(std::span<const PointF> points,
                                                float rowOffset) const {
    if (!FallingCurve(points)) return points;
    const float top = -rowOffset - 2, bottom = static_cast<float>(image_.height()) - rowOffset + 2;
    const auto first = std::partition_point(points.begin(), points.end(),
                                            [&](const PointF& p) { return p.Y < top; });
    const auto last =
        std::partition_point(first, points.end(), [&](const PointF& p) { return p.Y <= bottom; });
    const std::size_t from =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(first - points.begin() - 3, 0));
    const std::size_t to =
        std::min<std::size_t>(static_cast<std::size_t>(last - points.begin()) + 3, points.size());
    return points.subspan(from, to - from);
}

void QtCanvas::FillCurve(std::span<const PointF> points, const FillStyle& fill) {
    if (points.size() < 2) return;
    if (!Painting()) return;
    // Device pixels measured from the trace axis, so that points on the axis stay exactly
    // on it for the lobe cut; the axis position is added back when drawing.
    device_.resize(points.size());
    const QPointF axis = Device({0, 0});
    for (std::size_t i = 0; i < points.size(); ++i)
        device_[i] = {points[i].X * dpiX_, points[i].Y * dpiY_};
    if (fill.Gradient) {
        // One gradient in trace coordinates, moved to each trace by the brush origin: a
        // new gradient for every trace costs Qt a colour table lookup.
        const GradientKey key{fill.Colour, fill.Colour2, fill.Rect.X * dpiX_,
                              (fill.Rect.X + fill.Rect.Width) * dpiX_};
        if (!(key == gradientKey_) || gradientBrush_.style() == Qt::NoBrush) {
            QLinearGradient g(QPointF(key.Start, 0), QPointF(key.End, 0));
            g.setColorAt(0, ToColor(fill.Colour));
            g.setColorAt(1, ToColor(fill.Colour2));
            g.setSpread(QGradient::RepeatSpread);
            gradientBrush_ = QBrush(g);
            gradientKey_ = key;
        }
        painter_.setBrushOrigin(QPointF(axis.x(), 0));
        painter_.setBrush(gradientBrush_);
    } else {
        painter_.setBrushOrigin(QPointF(0, 0));
        painter_.setBrush(QBrush(ToColor(fill.Colour)));
    }
    painter_.setPen(Qt::NoPen);
    if (method_ == FillMethod::WholePath) {
        CardinalToBezier(device_, kTension, segments_);
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        AddSegments(path, segments_);
        painter_.drawPath(path.translated(axis));
    } else {
        // Only the part of a long trace that reaches the image is cut into lobes. A lobe cut
        // off there is closed along the axis as well, beyond the image, which keeps the
        // even-odd parity inside it.
        // Consecutive lobes go out together, joined along the axis (where the joins cancel
        // as the closing sides do), as long as they stay a short band of rows.
        const std::span<const PointF> shown = VisiblePoints(device_, axis.y());
        CardinalToBezier(shown, TensionFor(shown), segments_);
        const std::size_t n = AxisLobes(segments_, pieces_);
        const QRectF visible = QRectF(image_.rect()).translated(-axis).adjusted(-2, -2, 2, 2);
        polyline_.clear();
        float bandTop = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::vector<BezierSegment>& piece = pieces_[i];
            if (!MayShow(piece, visible)) continue;
            if (!polyline_.empty() && piece.back().P3.Y - bandTop > kBandRows) {
                DrawPolyline(true, axis);
                polyline_.clear();
            }
            if (polyline_.empty()) bandTop = piece.front().P0.Y;
            polyline_.push_back({0, piece.front().P0.Y});
            polyline_.push_back(piece.front().P0);
            for (const BezierSegment& s : piece) FlattenBezier(s, kFlatness, polyline_);
            polyline_.push_back({0, piece.back().P3.Y});
        }
        if (!polyline_.empty()) DrawPolyline(true, axis);
    }
}

void QtCanvas::DrawPolyline(bool closed, QPointF offset) {
    polygon_.resize(static_cast<qsizetype>(polyline_.size()));
    for (std::size_t k = 0; k < polyline_.size(); ++k)
        polygon_[static_cast<qsizetype>(k)] =
            QPointF(polyline_[k].X + offset.x(), polyline_[k].Y + offset.y());
    if (closed)
        painter_.drawPolygon(polygon_, Qt::OddEvenFill);
    else
        painter_.drawPolyline(polygon_);
}

void QtCanvas::StrokeCurve(std::span<const PointF> points, Argb colour, float widthPx) {
    if (points.size() < 2) return;
    if (!Painting()) return;
    const QPen pen = PixelPen(colour, widthPx);
    device_.resize(points.size());
    if (method_ == FillMethod::WholePath) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF d = Device(points[i]);
            device_[i] = {static_cast<float>(d.x()), static_cast<float>(d.y())};
        }
        CardinalToBezier(device_, kTension, segments_);
        QPainterPath path;
        path.moveTo(segments_.front().P0.X, segments_.front().P0.Y);
        for (const BezierSegment& s : segments_)
            path.cubicTo(s.C1.X, s.C1.Y, s.C2.X, s.C2.Y, s.P3.X, s.P3.Y);
        painter_.strokePath(path, pen);
        return;
    }
    // As for fills, pixels from the trace axis, which is added back in double precision:
    // a trace drawn at another slot, or scrolled there, lands on the same pixels to the bit
    // (a near-horizontal segment of a dense trace rasterizes differently for a shift of a
    // float's rounding).
    const QPointF axis = Device({0, 0});
    for (std::size_t i = 0; i < points.size(); ++i)
        device_[i] = {points[i].X * dpiX_, points[i].Y * dpiY_};
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    const std::span<const PointF> shown = VisiblePoints(device_, axis.y());
    CardinalToBezier(shown, TensionFor(shown), segments_);
    const std::span<const BezierSegment> visible(segments_);
    if (visible.empty()) return;
    polyline_.clear();
    polyline_.push_back(visible.front().P0);
    for (const BezierSegment& s : visible) FlattenBezier(s, kFlatness, polyline_);
    DrawPolyline(false, axis);
}

void QtCanvas::DrawLine(PointF from, PointF to, Argb colour, float widthPx) {
    if (!Painting()) return;
    QPointF a = Device(from), b = Device(to);
    // Horizontal and vertical lines sit on whole pixels: drawn again over themselves (the
    // timing lines after each paging step) they stay as they were.
    auto centre = [](double v) { return std::floor(v) + 0.5; };
    const bool across = from.Y == to.Y, down = from.X == to.X;
    if (across) a.setY(centre(a.y())), b.setY(a.y());
    if (down) a.setX(centre(a.x())), b.setX(a.x());
    if (across != down) {
        // The rectangle the pen covers (its square cap reaches half its width past each
        // end), filled: the painter fills it many times faster than it strokes a line, and
        // a page step redraws every label tick, QC mark and timing line.
        const double half = widthPx / 2.0;
        const QRectF covered(QPointF(std::min(a.x(), b.x()) - half, std::min(a.y(), b.y()) - half),
                             QPointF(std::max(a.x(), b.x()) + half, std::max(a.y(), b.y()) + half));
        painter_.fillRect(covered, ToColor(colour));
        return;
    }
    painter_.setPen(PixelPen(colour, widthPx));
    painter_.drawLine(a, b);
}

void QtCanvas::DrawText(std::string_view text, const RectF& layout, TextAlign align, Argb colour) {
    if (!Painting()) return;
    const QPointF topLeft = Device({layout.X, layout.Y});
    const QRectF rect(topLeft, QSizeF(layout.Width * dpiX_, layout.Height * dpiY_));
    int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    flags |= align == TextAlign::Near  ? Qt::AlignLeft
             : align == TextAlign::Far ? Qt::AlignRight
                                       : Qt::AlignHCenter;
    painter_.setPen(ToColor(colour));
    painter_.drawText(rect, flags,
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

float QtCanvas::TextWidth(std::string_view text) const {
    // The font's metrics on the picture, whose resolution sets the point size.
    if (!metrics_) metrics_ = std::make_unique<QFontMetricsF>(font_, &image_);
    return static_cast<float>(metrics_->horizontalAdvance(QString::fromUtf8(
                                  text.data(), static_cast<qsizetype>(text.size()))) /
                              dpiX_);
}

void QtCanvas::FillPixels(const PixelRect& r, Argb colour) {
    if (r.Empty() || !Painting()) return;
    painter_.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), ToColor(colour));
}

void QtCanvas::DrawPixels(const PixelRect& r, std::span<const Argb> pixels) {
    const int width = r.Right - r.Left, height = r.Bottom - r.Top;
    if (r.Empty() || pixels.size() < static_cast<std::size_t>(width) * height) return;
    // The cells as an image over the caller's buffer, blitted: no copy, no antialiasing.
    const QImage cells(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                       width * static_cast<qsizetype>(sizeof(Argb)), QImage::Format_RGB32);
    painter_.drawImage(QPoint(r.Left, r.Top), cells);
}

namespace {

// `colour` laid over `under` with weight a (0 .. 256), in each channel.
QRgb Blend(QRgb under, Argb colour, std::uint32_t a) {
    const std::uint32_t b = 256 - a;
    const std::uint32_t rb = ((colour & 0xFF00FFu) * a + (under & 0xFF00FFu) * b) >> 8;
    const std::uint32_t g = ((colour & 0xFF00u) * a + (under & 0xFF00u) * b) >> 8;
    return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0xFF00u);
}

// The integral up to x of a cover that rises evenly from 0 at `from` to 1 at from + fade
// (a step at `from` for no fade).
double Rising(double x, double from, double fade) {
    if (x <= from) return 0;
    if (x >= from + fade) return x - from - fade / 2;
    return (x - from) * (x - from) / (2 * fade);
}

// The colour of a horizontal gradient at x, repeated outside [start, end): as Qt's
// gradient brush gives it at a pixel centre, from a table of 1024 steps (the end colour
// is the last step, not the first of the next repeat).
struct GradientRow {
    double Start = 0, Scale = 0;  // (x - Start) * Scale runs 0 .. 1 across the gradient
    Argb From = 0, To = 0;
    Argb At(double x) const {
        constexpr int kSteps = 1024;
        auto step = static_cast<long long>(std::floor((x - Start) * Scale * (kSteps - 1) + 0.5));
        step %= kSteps;
        if (step < 0) step += kSteps;
        return Blend(From, To, static_cast<std::uint32_t>(step * 256 / (kSteps - 1)));
    }
};

}  // namespace

void QtCanvas::FillRowSpans(std::int64_t firstRow, std::span<const RowSpan> spans,
                            const FillStyle& fill) {
    if (image_.isNull() || spans.empty()) return;
    if (painter_.isActive()) painter_.end();  // the pixels are written directly
    const double axis = Device({0, 0}).x();
    // Weight 256 is the whole colour (the gradient's colours are opaque).
    const std::uint32_t alpha = fill.Gradient ? 256 : (fill.Colour >> 24) + (fill.Colour >> 31);
    GradientRow gradient;
    if (fill.Gradient) {
        const double start = axis + static_cast<double>(fill.Rect.X) * dpiX_;
        const double end = start + static_cast<double>(fill.Rect.Width) * dpiX_;
        gradient = {start, end != start ? 1.0 / (end - start) : 0.0, fill.Colour, fill.Colour2};
    }
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int width = image_.width();
    const std::int64_t from = std::max<std::int64_t>(firstRow, 0);
    const std::int64_t to =
        std::min<std::int64_t>(firstRow + static_cast<std::int64_t>(spans.size()), image_.height());
    for (std::int64_t y = from; y < to; ++y) {
        const RowSpan& s = spans[static_cast<std::size_t>(y - firstRow)];
        if (!(s.Right > s.Left)) continue;
        const double left = axis + static_cast<double>(s.Left) * dpiX_;
        const double right = axis + static_cast<double>(s.Right) * dpiX_;
        const double leftFade = std::max(static_cast<double>(s.LeftFade) * dpiX_, 0.0);
        const double rightFade = std::max(static_cast<double>(s.RightFade) * dpiX_, 0.0);
        const double weight = alpha * static_cast<double>(std::clamp(s.Cover, 0.0f, 1.0f));
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        // Pixel x covered by the span's cover averaged over its width.
        auto put = [&](int x) {
            const double cover = Rising(x + 1.0, left, leftFade) - Rising(x, left, leftFade) -
                                 Rising(x + 1.0, right - rightFade, rightFade) +
                                 Rising(x, right - rightFade, rightFade);
            const Argb colour = fill.Gradient ? gradient.At(x + 0.5) : fill.Colour;
            const auto a = static_cast<std::uint32_t>(std::clamp(cover, 0.0, 1.0) * weight + 0.5);
            if (a > 0) row[x] = a >= 256 ? (0xFF000000u | colour) : Blend(row[x], colour, a);
        };
        // Pixels first .. solidFrom - 1 and solidTo .. last are covered in part.
        const double first = std::max(std::floor(left), 0.0);
        const double last = std::min(std::ceil(right) - 1, width - 1.0);
        if (last < first) continue;
        const int x0 = static_cast<int>(first), x1 = static_cast<int>(last);
        const int solidFrom =
            static_cast<int>(std::clamp(std::ceil(left + leftFade), first, last + 1));
        const int solidTo =
            std::max(static_cast<int>(std::clamp(std::floor(right - rightFade), first, last + 1)),
                     solidFrom);
        for (int x = x0; x < solidFrom; ++x) put(x);
        if (fill.Gradient || weight < 256) {
            for (int x = solidFrom; x < solidTo; ++x) put(x);
        } else {
            std::fill(row + solidFrom, row + solidTo, 0xFF000000u | fill.Colour);
        }
        for (int x = std::max(solidTo, solidFrom); x <= x1; ++x) put(x);
    }
}

PixelRect QtCanvas::ScrollPixels(const PixelRect& area, int dx) {
    const int left = std::max(area.Left, 0), right = std::min(area.Right, image_.width());
    const int top = std::max(area.Top, 0), bottom = std::min(area.Bottom, image_.height());
    const int width = right - left;
    if (width <= 0 || bottom <= top || dx == 0) return {};
    const int shift = std::clamp(dx, -width, width);
    if (painter_.isActive()) painter_.end();  // the pixels are moved directly
    const int keep = width - std::abs(shift);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        if (keep > 0) {
            if (shift < 0)
                std::memmove(row + left, row + left - shift, keep * sizeof(QRgb));
            else
                std::memmove(row + left + shift, row + left, keep * sizeof(QRgb));
        }
    }
    return shift < 0 ? PixelRect{right + shift, top, right, bottom}
                     : PixelRect{left, top, left + shift, bottom};
}

}  // namespace varnel
