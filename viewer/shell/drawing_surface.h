// The main window's drawing surface: a widget that owns the picture (a QtCanvas of its own
// size in device pixels) and shows it. Drawing goes to the picture and becomes visible on
// the next paint; a resize makes a fresh, blank picture of the new size.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "shell/qt_canvas.h"

class QRubberBand;

namespace varnel {

class DrawingSurface : public QWidget {
  public:
    explicit DrawingSurface(QWidget* parent);
    ~DrawingSurface() override;

    // The picture, made for the widget's present size when it has none of that size.
    QtCanvas& Canvas();
    // The picture as last drawn (flushed).
    const QImage& Image();
    // Clears the picture to the page background.
    void Clear();

    // Called after a resize has replaced the picture (the owner redraws the page).
    std::function<void()> OnResized;
    // Called with the position of the mouse over the surface, in picture pixels.
    std::function<void(QPointF)> OnMouseMove;
    // A wheel turn at a point (picture pixels): whole notches (up positive) and the keys held.
    std::function<void(QPointF, double, Qt::KeyboardModifiers)> OnWheel;
    // Whether a press at a point starts a drag across time (the time labels); the band
    // dragged is shown, and its two ends (picture pixels) reported on release.
    std::function<bool(QPointF)> StartsTimeDrag;
    std::function<void(QPointF, QPointF)> OnTimeDrag;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    class Picture;
    QSize PictureSize() const;
    std::unique_ptr<Picture> picture_;
    QRubberBand* band_ = nullptr;
    QPointF dragFrom_;  // widget units; the drag runs while the band is shown
};

}  // namespace varnel
