// A line plot with framed, labelled axes, drawn with QPainter: the spectrum and header plot
// panels draw it on screen and `varnel spectrum` / `varnel plot-header` into a picture.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <string>
#include <vector>

#include "display/amplitude_spectrum.h"
#include "display/header_plot.h"

namespace varnel {

struct PlotPicture {
    std::string Title;
    std::string XLabel, YLabel;  // with their units: "Frequency, Hz"
    std::vector<double> X, Y;    // a point with a Y that is not finite is left out
    bool Markers = false;        // a dot at every point as well as the line
    // The axes' ranges; when Low >= High, the data's range with a margin.
    double XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;
};

// Where the data lie in a plot drawn into `area`, and its axes' ranges.
struct PlotFrame {
    QRectF Inner;
    double X0 = 0, X1 = 1, Y0 = 0, Y1 = 1;
    double XAt(double px) const { return X0 + (px - Inner.left()) / Inner.width() * (X1 - X0); }
    double YAt(double py) const { return Y0 + (Inner.bottom() - py) / Inner.height() * (Y1 - Y0); }
    QPointF Pixel(double x, double y) const;
};

PlotFrame PlotFrameOf(const QRectF& area, const PlotPicture& plot);
void PaintPlot(QPainter& painter, const QRectF& area, const PlotPicture& plot);
// The plot on a white picture of `size`.
QImage PlotImage(const PlotPicture& plot, QSize size);

// The panels' plots of a spectrum (dB against frequency, 0 to Nyquist) and of a header plot
// (a value against trace number, a dot a trace).
PlotPicture SpectrumPicture(const AmplitudeSpectrum& s, const std::string& title);
PlotPicture HeaderPlotPicture(const HeaderPlot& h, const std::string& title);

// Round tick values covering low .. high, about `count` of them (steps of 1, 2 or 5 x 10^k).
std::vector<double> PlotTicks(double low, double high, int count);

}  // namespace varnel
