/*
 * Keeps a QtCanvas picture sized to the widget in device pixels and rebuilds it whenever Canvas
 * finds the size changed. paintEvent scales that picture onto the widget. Mouse positions are
 * multiplied by the device pixel ratio before they reach the callbacks, so owners work in picture
 * pixels. A left press that StartsTimeDrag accepts shows a full-width band, and the release
 * reports both ends.
 */
#include "shell/drawing_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>

namespace varnel {

// The canvas whose refresh asks the widget to repaint.
class DrawingSurface::Picture : public QtCanvas {
  public:
    Picture(QWidget* owner, QSize size, float dpiX, float dpiY)
        : QtCanvas(size.width(), size.height(), dpiX, dpiY), owner_(owner) {}
    // Refresh only schedules a repaint; the picture reaches the screen in paintEvent.
    void Refresh() override { owner_->update(); }

  private:
    QWidget* owner_;
};

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    // The image covers the whole widget, so Qt need not clear it before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

DrawingSurface::~DrawingSurface() = default;

QSize DrawingSurface::PictureSize() const {
    const qreal ratio = devicePixelRatioF();
    // At least 1x1, so a zero-size widget still gets a picture. 300x200 at ratio 1.5 gives
    // 450x300.
    return {std::max(1, static_cast<int>(std::lround(width() * ratio))),
            std::max(1, static_cast<int>(std::lround(height() * ratio)))};
}

QtCanvas& DrawingSurface::Canvas() {
    const QSize size = PictureSize();
    if (!picture_ || picture_->PixelWidth() != size.width() ||
        picture_->PixelHeight() != size.height()) {
        // The resolution of the screen in picture pixels per inch.
        const qreal ratio = devicePixelRatioF();
        // The DPI is scaled into picture pixels as well, e.g. 96 logical at ratio 2 becomes 192.
        picture_ = std::make_unique<Picture>(this, size, static_cast<float>(logicalDpiX() * ratio),
                                             static_cast<float>(logicalDpiY() * ratio));
    }
    return *picture_;
}

const QImage& DrawingSurface::Image() { return Canvas().Image(); }

void DrawingSurface::Clear() {
    QtCanvas& c = Canvas();
    // Opaque white over the whole picture.
    c.FillPixels({0, 0, c.PixelWidth(), c.PixelHeight()}, 0xFFFFFFFF);
    update();
}

void DrawingSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& image = Image();
    // Picture pixels are device pixels: on a scaled screen the widget is smaller in its
    // own units than the picture.
    p.drawImage(QRectF(0, 0, width(), height()), image, QRectF(image.rect()));
}

void DrawingSurface::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The picture is rebuilt blank before OnResized, so the owner's redraw lands on the new size.
    picture_.reset();
    Canvas();
    if (OnResized) OnResized();
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* e) {
    if (band_ && band_->isVisible()) {
        const double top = std::min(dragFrom_.y(), e->position().y());
        const double bottom = std::max(dragFrom_.y(), e->position().y());
        // The band spans the full width, and its height runs between the press and the cursor.
        band_->setGeometry(QRectF(0, top, width(), bottom - top).toAlignedRect());
    }
    if (OnMouseMove) OnMouseMove(e->position() * devicePixelRatioF());
    QWidget::mouseMoveEvent(e);
}

void DrawingSurface::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && StartsTimeDrag &&
        StartsTimeDrag(e->position() * devicePixelRatioF())) {
        // Made once as a child widget, then shown and hidden for each drag.
        if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
        dragFrom_ = e->position();
        band_->setGeometry(0, static_cast<int>(dragFrom_.y()), width(), 1);
        band_->show();
        return;
    }
    QWidget::mousePressEvent(e);
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* e) {
    // A release ends a drag only if a press started one; otherwise the base class gets it.
    if (e->button() == Qt::LeftButton && band_ && band_->isVisible()) {
        band_->hide();
        const qreal ratio = devicePixelRatioF();
        if (OnTimeDrag) OnTimeDrag(dragFrom_ * ratio, e->position() * ratio);
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void DrawingSurface::wheelEvent(QWheelEvent* e) {
    // Some systems turn Shift+wheel into a sideways turn.
    const QPoint turn = e->angleDelta();
    const int delta = turn.y() != 0 ? turn.y() : turn.x();
    // Without a handler or with no turn, the base class may pass the event on to the parent.
    if (!OnWheel || delta == 0) return QWidget::wheelEvent(e);
    // 120 per notch: 240 gives 2.0 and -120 gives -1.0.
    OnWheel(e->position() * devicePixelRatioF(), delta / 120.0, e->modifiers());
    e->accept();
}

}  // namespace varnel
