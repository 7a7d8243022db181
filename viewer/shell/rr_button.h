// The round-rect button: every command button of the viewer. A push button drawn as a
// rounded rectangle with a 3-D frame, an optional 16 x 16 icon from the viewer's icon
// resources, a hot look while the mouse is over it and a flat link look. It clicks like a
// push button (clicked() on a release inside its rounded outline, space and enter), so the
// windows handle it as one.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>

namespace varnel {

class RoundRectButton : public QAbstractButton {
  public:
    enum class State { Normal = 0, Hot = 1, Pressed = 2 };
    enum class Look { Button = 0, Link = 1 };

    RoundRectButton(int id, const QString& caption, QWidget* parent);

    int Id() const { return id_; }
    State VisualState() const;
    Look ButtonLook() const { return look_; }

    // Whether a point of the button lies inside its rounded outline: the rounded rectangle
    // from (0, 0) to (width + 1, height + 1) with the corner size.
    bool InOutline(const QPointF& p) const;

    // The configuration the windows send (see SETUPBUTTON, SETUPGAINBUTTON, SETUPHYPERLINK).
    void SetIconResource(const QString& name);  // an icon of the viewer's resources
    void SetIconSize(int width, int height);
    void SetIconOffset(int x, int y);
    void SetPushMode();  // the one mode the viewer uses: a push button
    void UseSystemBackground();
    void SetFaceColour(const QColor& colour, bool repaint);
    void SetCaptionColour(State state, const QColor& colour, bool repaint);
    void SetLook(Look look);
    void SetHoverCursor(Qt::CursorShape cursor);
    void SetFocusColour(const QColor& colour);
    void SetCornerSize(int size);

    QSize sizeHint() const override;

  protected:
    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QColor CaptionColour() const;
    void SetHot(bool hot);

    int id_;
    int corner_ = 20;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    QColor face_;
    QColor captions_[3];
    QColor focus_;
    Look look_ = Look::Button;
    bool hot_ = false;
    QPixmap iconPixmap_;
    QString iconName_;
    QSize iconSize_{16, 16};
    QPoint iconOffset_{16, 0};
};

// CREATERRBUTTON: a button at (x, y, width, height), in dialog units of the parent's font
// when `dialogUnits` is set, else in pixels; visible, in the tab order.
RoundRectButton* CREATERRBUTTON(QWidget* parent, int id, const QString& caption, int x, int y,
                                int width, int height, bool dialogUnits = true);

// SETUPBUTTON: the named icon, 16 x 16, offset 16, push mode.
void SETUPBUTTON(const QString& iconName, RoundRectButton* button);
// SETUPGAINBUTTON: the system background, a face colour, offset 16, push mode.
void SETUPGAINBUTTON(RoundRectButton* button, const QColor& face);
// SETUPHYPERLINK: hand cursor, link look, the dialog's face colour, red caption (blue while
// hot), underlined thin font.
void SETUPHYPERLINK(RoundRectButton* button);

// An icon of the viewer's resources ("OPEN", "EXIT", "BMP", "PRINT", "LEFT", "RIGHT", "OK",
// "CANCEL", "UP", "DOWN", "SHOT") drawn at `size` device-independent pixels; a null pixmap
// for an unknown name.
QPixmap IconPixmap(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

}  // namespace varnel
