/*
 * Draws simple line plots with QPainter. PlotFrameOf chooses the data bounds, taking a picture's
 * explicit XLow/XHigh or YLow/YHigh when they increase and otherwise using the finite data widened
 * by a margin. It also chooses the inner rectangle left after fixed pixel margins. PaintPlot uses
 * that frame and PlotTicks' 1-2-5 steps to draw the title, grid, labels, box and a line broken at
 * missing values. SpectrumPicture and HeaderPlotPicture fill a PlotPicture from their data, and
 * PlotImage paints one onto a white image.
 */
#include "shell/analysis_plot.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

constexpr double kLeft = 70, kRight = 20, kTop = 30, kBottom = 45;  // margins, pixels

// Low .. high of the finite values, widened when they are all one.
void Range(const std::vector<double>& v, double& low, double& high, double margin) {
    // With no finite value, the bounds start empty (low above high) and fall back to 0 to 1.
    low = HUGE_VAL, high = -HUGE_VAL;
    for (double x : v)
        if (std::isfinite(x)) low = std::min(low, x), high = std::max(high, x);
    if (!(low <= high)) low = 0, high = 1;
    const double span = high - low;
    if (span <= 0) {
        // Equal values get a pad of 10% of their size, but at least 1. For example, {5, 5} gives 4
        // to 6 and {100, 100} gives 90 to 110.
        const double pad = std::max(std::fabs(low) * 0.1, 1.0);
        low -= pad, high += pad;
    } else {
        // For example, data 0 to 100 with margin 0.05 gives -5 to 105.
        low -= span * margin, high += span * margin;
    }
}

QString Label(double v, double step) {
    // Uses just enough decimals for the tick step, capped at 6. A step of 0.2 gives 1 decimal and
    // a step of 0.05 gives 2 (ceil of 1.30).
    const int decimals =
        step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step))));
    // A value within a millionth of a step of zero is printed as 0, so accumulated rounding does
    // not show as "-0.0".
    return QString::number(std::fabs(v) < step * 1e-6 ? 0.0 : v, 'f', decimals);
}

}  // namespace

QPointF PlotFrame::Pixel(double x, double y) const {
    // Linear mapping into Inner, with y flipped because pixel rows grow downward. The bounds must
    // differ, which PlotFrameOf provides.
    return {Inner.left() + (x - X0) / (X1 - X0) * Inner.width(),
            Inner.bottom() - (y - Y0) / (Y1 - Y0) * Inner.height()};
}

std::vector<double> PlotTicks(double low, double high, int count) {
    std::vector<double> ticks;
    // Returns no ticks for an empty, reversed, non-finite or zero-count range.
    if (!(high > low) || !std::isfinite(high - low) || count < 1) return ticks;
    const double rough = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // Takes the smallest of 1, 2, 5 or 10 times the power of ten that is not below the rough step.
    // For 0 to 1000 with 12 ticks, rough is 83.3, power is 10, and the step is 100.
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= rough) {
            step = f * power;
            break;
        }
    // Starts at the first multiple of the step at or above low. The small tolerance keeps a high
    // value that is itself a multiple from being lost to rounding.
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(t);
    return ticks;
}

PlotFrame PlotFrameOf(const QRectF& area, const PlotPicture& plot) {
    PlotFrame f;
    f.Inner = area.adjusted(kLeft, kTop, -kRight, -kBottom);
    if (plot.XLow < plot.XHigh)
        f.X0 = plot.XLow, f.X1 = plot.XHigh;
    else
        Range(plot.X, f.X0, f.X1, 0.02);
    if (plot.YLow < plot.YHigh)
        f.Y0 = plot.YLow, f.Y1 = plot.YHigh;
    else
        Range(plot.Y, f.Y0, f.Y1, 0.05);
    return f;
}

void PaintPlot(QPainter& p, const QRectF& area, const PlotPicture& plot) {
    const PlotFrame f = PlotFrameOf(area, plot);
    // Nothing is drawn when the area leaves less than 10 pixels inside the margins.
    if (f.Inner.width() < 10 || f.Inner.height() < 10) return;
    // The painter's state is saved because the hints, pens, brush and clip set below must not leak
    // to the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(p.font());
    const QColor grid(0xDD, 0xDD, 0xDD), ink(Qt::black);

    p.setPen(ink);
    p.drawText(QRectF(area.left(), area.top() + 4, area.width(), kTop - 6),
               Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(plot.Title));
    // About one tick every 90 pixels across and every 50 pixels up, with at least 2 requested.
    // With fewer than two ticks, labels are formatted as if the step were 1.
    const std::vector<double> xs = PlotTicks(f.X0, f.X1, std::max(2, int(f.Inner.width() / 90)));
    const std::vector<double> ys = PlotTicks(f.Y0, f.Y1, std::max(2, int(f.Inner.height() / 50)));
    const double xStep = xs.size() > 1 ? xs[1] - xs[0] : 1,
                 yStep = ys.size() > 1 ? ys[1] - ys[0] : 1;
    for (double x : xs) {
        const double px = f.Pixel(x, f.Y0).x();
        p.setPen(grid);
        p.drawLine(QPointF(px, f.Inner.top()), QPointF(px, f.Inner.bottom()));
        p.setPen(ink);
        p.drawText(QRectF(px - 40, f.Inner.bottom() + 3, 80, metrics.height()), Qt::AlignHCenter,
                   Label(x, xStep));
    }
    for (double y : ys) {
        const double py = f.Pixel(f.X0, y).y();
        p.setPen(grid);
        p.drawLine(QPointF(f.Inner.left(), py), QPointF(f.Inner.right(), py));
        p.setPen(ink);
        p.drawText(QRectF(area.left(), py - metrics.height() / 2, kLeft - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, Label(y, yStep));
    }
    p.drawText(QRectF(f.Inner.left(), area.bottom() - metrics.height() - 4, f.Inner.width(),
                      metrics.height()),
               Qt::AlignHCenter, QString::fromStdString(plot.XLabel));
    // The nested save limits the rotation to the y label, so the box and line are drawn unrotated.
    p.save();
    p.translate(area.left() + metrics.height() * 0.2, f.Inner.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-f.Inner.height() / 2, 0, f.Inner.height(), metrics.height()),
               Qt::AlignHCenter, QString::fromStdString(plot.YLabel));
    p.restore();
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.Inner);

    // The line, broken where a value is missing, clipped to the frame.
    p.setClipRect(f.Inner.adjusted(-1, -1, 1, 1));
    const QColor line(0x1F, 0x4E, 0xB4);
    p.setPen(QPen(line, 1.5));
    QPainterPath path;
    bool open = false;
    const std::size_t n = std::min(plot.X.size(), plot.Y.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A non-finite x or y ends the current stroke, and the next finite point starts a new one
        // with moveTo.
        if (!std::isfinite(plot.X[i]) || !std::isfinite(plot.Y[i])) {
            open = false;
            continue;
        }
        const QPointF at = f.Pixel(plot.X[i], plot.Y[i]);
        if (open)
            path.lineTo(at);
        else
            path.moveTo(at);
        open = true;
    }
    p.drawPath(path);
    // Dots are drawn only for up to 2000 points.
    if (plot.Markers && n <= 2000) {
        p.setBrush(line);
        p.setPen(Qt::NoPen);
        for (std::size_t i = 0; i < n; ++i)
            if (std::isfinite(plot.X[i]) && std::isfinite(plot.Y[i]))
                p.drawEllipse(f.Pixel(plot.X[i], plot.Y[i]), 2.2, 2.2);
    }
    p.restore();
}

PlotPicture SpectrumPicture(const AmplitudeSpectrum& s, const std::string& title) {
    PlotPicture p;
    p.Title = title;
    p.XLabel = "Frequency, Hz";
    p.YLabel = "Amplitude, dB (0: strongest line)";
    p.X.assign(s.FrequencyHz.begin(), s.FrequencyHz.end());
    p.Y.assign(s.Db.begin(), s.Db.end());
    p.XLow = 0;
    p.XHigh = s.NyquistHz;
    // Down to the weakest line shown, but no further than 120 dB.
    double lowest = 0;
    for (float d : s.Db) lowest = std::min<double>(lowest, d);
    // The y axis goes down to the weakest line, rounded down to 10 dB (for example, -47.3 gives
    // -50), but never below -120. The top, 3 dB, leaves room above the 0 dB line.
    p.YLow = std::max(-120.0, std::floor(lowest / 10) * 10);
    p.YHigh = 3;
    if (p.YLow >= p.YHigh) p.YLow = -60;
    return p;
}

PlotPicture HeaderPlotPicture(const HeaderPlot& h, const std::string& title) {
    PlotPicture p;
    p.Title = title;
    p.XLabel = "Trace";
    if (h.Field) {
        p.YLabel = std::string(h.Field->Caption);
        if (!h.Field->Unit.empty()) p.YLabel += ", " + std::string(h.Field->Unit);
    }
    p.X.assign(h.Traces.begin(), h.Traces.end());
    p.Y = h.Values;
    p.Markers = true;
    if (!h.Traces.empty()) {
        // Half a trace of room at each end keeps the first and last markers off the box. A single
        // trace 5 gives 4.5 to 5.5.
        p.XLow = h.Traces.front() - 0.5;
        p.XHigh = h.Traces.back() + 0.5;
    }
    return p;
}

QImage PlotImage(const PlotPicture& plot, QSize size) {
    // A null image, which means the allocation failed, is returned unpainted for the caller to
    // check.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return image;
    // The image is filled first because a new QImage's pixels are uninitialized.
    image.fill(Qt::white);
    QPainter p(&image);
    PaintPlot(p, QRectF(0, 0, size.width(), size.height()), plot);
    return image;
}

}  // namespace varnel
