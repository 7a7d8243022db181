// Dialog units: the viewer's windows are laid out in units of the dialog font, a quarter of
// its average character width across and an eighth of its height down, so that the layout
// keeps its proportions whatever the font.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace varnel {

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int X(double units) const;  // horizontal units to pixels
    int Y(double units) const;  // vertical units to pixels
    double ToUnitsX(int pixels) const;
    double ToUnitsY(int pixels) const;
    QRect Rect(double x, double y, double width, double height) const;
    // Places `w` at a rectangle given in dialog units.
    void Place(QWidget* w, double x, double y, double width, double height) const;

  private:
    double cx_;  // average character width, pixels
    double cy_;  // character height, pixels
};

// The font every viewer dialog is laid out with: the desktop's sans-serif face at 8 points.
QFont DialogFont();

}  // namespace varnel
