/*
 * Converts between dialog units and pixels using a font's average letter width and line height: X
 * divides by 4 and Y by 8.
 */
#include "shell/dialog_units.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>
#include <cmath>

namespace varnel {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetricsF m(font);
    // The average width over the 52 letters, as the dialog layer measures it.
    cx_ = m.horizontalAdvance(
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
          52.0;
    cy_ = m.height();
    // Falls back to 6 and 13 pixels when the font gives zero or NaN, so later divisions stay
    // finite.
    if (!(cx_ > 0)) cx_ = 6;
    if (!(cy_ > 0)) cy_ = 13;
}

// With cx_ = 6, 40 units become 60 pixels. With cy_ = 13, 8 units become 13 pixels.
int DialogUnits::X(double units) const { return static_cast<int>(std::lround(units * cx_ / 4)); }
int DialogUnits::Y(double units) const { return static_cast<int>(std::lround(units * cy_ / 8)); }
double DialogUnits::ToUnitsX(int pixels) const { return pixels * 4 / cx_; }
double DialogUnits::ToUnitsY(int pixels) const { return pixels * 8 / cy_; }

QRect DialogUnits::Rect(double x, double y, double width, double height) const {
    return {X(x), Y(y), X(width), Y(height)};
}

void DialogUnits::Place(QWidget* w, double x, double y, double width, double height) const {
    w->setGeometry(Rect(x, y, width, height));
}

QFont DialogFont() {
    QFont f = QApplication::font();
    f.setPointSizeF(8);
    return f;
}

}  // namespace varnel
