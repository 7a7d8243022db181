#include "shell/drawing_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace varnel {

// The canvas whose refresh asks the widget to repaint.
class DrawingSurface::Picture : public QtCanvas {
  public:
    Picture(QWidget* owner, QSize size, float dpiX, float dpiY)
        : QtCanvas(size.width(), size.height(), dpiX, dpiY), owner_(owner) {}
    void Refresh() override { owner_->update(); }

  private:
    QWidget* owner_;
};

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

DrawingSurface::~DrawingSurface() = default;

QSize DrawingSurface::PictureSize() const {
    const qreal ratio = devicePixelRatioF();
    return {std::max(1, static_cast<int>(std::lround(width() * ratio))),
            std::max(1, static_cast<int>(std::lround(height() * ratio)))};
}

QtCanvas& DrawingSurface::Canvas() {
    const QSize size = PictureSize();
    if (!picture_ || picture_->PixelWidth() != size.width() ||
        picture_->PixelHeight() != size.height()) {
        // The resolution of the screen in picture pixels per inch.
        const qreal ratio = devicePixelRatioF();
        picture_ = std::make_unique<Picture>(this, size, static_cast<float>(logicalDpiX() * ratio),
                                             static_cast<float>(logicalDpiY() * ratio));
    }
    return *picture_;
}

const QImage& DrawingSurface::Image() { return Canvas().Image(); }

void DrawingSurface::Clear() {
    QtCanvas& c = Canvas();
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
    picture_.reset();
    Canvas();
    if (OnResized) OnResized();
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(e->position() * devicePixelRatioF());
    QWidget::mouseMoveEvent(e);
}

}  // namespace varnel
