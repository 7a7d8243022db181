/*
 * Paints and drives the viewer's rounded-rectangle push button, and holds the free functions that
 * create and configure it. Its look depends on three things: whether it is enabled, Qt's down flag
 * and hot_. Mouse moves, leaving and disabling keep hot_ current, and changing hot_ also swaps the
 * cursor. One rounded outline serves both painting and hit testing, so clicks in the cut-off
 * corners miss. Setters store a value and repaint, and the icon pixmap is rendered again from its
 * SVG resource whenever its name or size changes.
 */
#include "shell/rr_button.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QSvgRenderer>
#include <algorithm>

#include "shell/dialog_units.h"

namespace varnel {

namespace {

// The corner size is a diameter, so the radius is half of it, capped at half the width and half
// the height. An 80 x 24 button with corner 20 gets radius min(10, 40, 12) = 10, and an 80 x 14
// one gets 7, a pill.
QPainterPath RoundedOutline(const QRectF& r, int corner) {
    const qreal radius = std::min<qreal>({corner / 2.0, r.width() / 2, r.height() / 2});
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

}  // namespace

// Renders into a pixmap of size times the ratio in device pixels (16 x 16 at ratio 2 gives 32 x
// 32) and tags it with the ratio so it draws at 16 x 16 logical pixels. A resource that does not
// load gives a null pixmap, which later counts as no icon.
QPixmap IconPixmap(const QString& name, QSize size, qreal devicePixelRatio) {
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!svg.isValid()) return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// All three state caption colours start as the palette's button text, and the face and focus
// colours come from the palette, so a button with no setup call looks like a system button.
RoundRectButton::RoundRectButton(int id, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), id_(id) {
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    const QPalette pal = palette();
    face_ = pal.color(QPalette::Button);
    for (QColor& c : captions_) c = pal.color(QPalette::ButtonText);
    focus_ = pal.color(QPalette::Highlight);
}

// A disabled button always reads as Normal, even when down or under the mouse; pressed wins over
// hot.
RoundRectButton::State RoundRectButton::VisualState() const {
    if (!isEnabled()) return State::Normal;
    if (isDown()) return State::Pressed;
    return hot_ ? State::Hot : State::Normal;
}

bool RoundRectButton::InOutline(const QPointF& p) const {
    return RoundedOutline(QRectF(0, 0, width() + 1, height() + 1), corner_).contains(p);
}

bool RoundRectButton::hitButton(const QPoint& pos) const {
    // A pixel counts by its centre, so the corners outside the rounding never hit.
    return InOutline(QPointF(pos) + QPointF(0.5, 0.5));
}

void RoundRectButton::SetIconResource(const QString& name) {
    iconName_ = name;
    iconPixmap_ = IconPixmap(name, iconSize_, devicePixelRatioF());
    update();
}

void RoundRectButton::SetIconSize(int width, int height) {
    iconSize_ = QSize(width, height);
    // The pixmap is rendered only once a name is known; before that the size is just stored for
    // SetIconResource to use.
    if (!iconName_.isEmpty()) iconPixmap_ = IconPixmap(iconName_, iconSize_, devicePixelRatioF());
    update();
}

void RoundRectButton::SetIconOffset(int x, int y) {
    iconOffset_ = QPoint(x, y);
    update();
}

void RoundRectButton::SetPushMode() {
    setCheckable(false);
    update();
}

void RoundRectButton::UseSystemBackground() {
    setAutoFillBackground(false);
    update();
}

void RoundRectButton::SetFaceColour(const QColor& colour, bool repaint) {
    face_ = colour;
    if (repaint) update();
}

void RoundRectButton::SetCaptionColour(State state, const QColor& colour, bool repaint) {
    captions_[static_cast<int>(state)] = colour;
    if (repaint) update();
}

void RoundRectButton::SetLook(Look look) {
    look_ = look;
    update();
}

void RoundRectButton::SetHoverCursor(Qt::CursorShape cursor) { cursor_ = cursor; }

void RoundRectButton::SetFocusColour(const QColor& colour) {
    focus_ = colour;
    update();
}

void RoundRectButton::SetCornerSize(int size) {
    // Negative sizes are clamped to zero, which gives square corners.
    corner_ = std::max(0, size);
    update();
}

QSize RoundRectButton::sizeHint() const {
    const QFontMetrics m(font());
    // An icon adds its width plus 8 pixels: a 50-pixel caption with a 16-pixel icon asks for 50 +
    // 24 + 20 = 94 pixels wide, with at least 40 wide and 22 high.
    const int icon = iconPixmap_.isNull() ? 0 : iconSize_.width() + 8;
    return {std::max(40, m.horizontalAdvance(text()) + icon + 20), std::max(22, m.height() + 8)};
}

void RoundRectButton::SetHot(bool hot) {
    // The early return keeps mouse moves inside the button from resetting the cursor and
    // repainting each time.
    if (hot == hot_) return;
    hot_ = hot;
    if (hot)
        setCursor(cursor_);
    else
        unsetCursor();
    update();
}

bool RoundRectButton::event(QEvent* e) {
    // Space and enter belong to the focused button, not to a window shortcut.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps a window shortcut bound to these keys from firing, so the
        // key press reaches keyPressEvent; keys with modifiers still go to shortcuts.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_Space || k->key() == Qt::Key_Return ||
             k->key() == Qt::Key_Enter)) {
            e->accept();
            return true;
        }
    }
    return QAbstractButton::event(e);
}

void RoundRectButton::mouseMoveEvent(QMouseEvent* e) {
    // Mouse tracking, set in the constructor, delivers moves without a held button, so the hot
    // look follows the rounded outline rather than the widget rectangle.
    SetHot(isEnabled() && hitButton(e->position().toPoint()));
    QAbstractButton::mouseMoveEvent(e);  // while held: pressed inside, normal outside
}

void RoundRectButton::leaveEvent(QEvent* e) {
    SetHot(false);
    QAbstractButton::leaveEvent(e);
}

void RoundRectButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter and Return click on the press itself; auto-repeat is ignored so holding the
            // key gives one click.
            if (!e->isAutoRepeat()) click();
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            // Arrow keys move focus to the previous or next control, like shift-tab and tab.
            focusNextPrevChild(false);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusNextPrevChild(true);
            return;
        default:
            QAbstractButton::keyPressEvent(e);  // space: pressed, then clicked on release
    }
}

void RoundRectButton::changeEvent(QEvent* e) {
    // Without this, a button disabled under the mouse would keep the hot flag and the hover cursor
    // until the mouse left.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) SetHot(false);
    QAbstractButton::changeEvent(e);
}

QColor RoundRectButton::CaptionColour() const {
    // Disabled captions use the palette's disabled colour and ignore the colours set per state.
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::ButtonText);
    return captions_[static_cast<int>(VisualState())];
}

void RoundRectButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal w = width(), h = height();
    const State state = VisualState();

    if (look_ == Look::Button) {
        const QPalette pal = palette();
        const QColor light = pal.color(QPalette::Light);
        const QColor shadow = pal.color(QPalette::Dark);
        // The light and shadow outlines are the same size offset by one pixel; half-pixel origins
        // put the one-pixel pens on pixel centres.
        const QRectF outer(0.5, 0.5, w - 2, h - 2);  // inset 0, 0, 1, 1
        const QRectF inner(1.5, 1.5, w - 2, h - 2);  // inset 1, 1, 0, 0
        p.setPen(Qt::NoPen);
        p.setBrush(face_);
        p.drawPath(RoundedOutline(QRectF(0, 0, w, h), corner_));
        p.setBrush(Qt::NoBrush);
        // Swapping light and shadow while pressed makes the frame look sunk instead of raised.
        const bool pressed = state == State::Pressed;
        p.setPen(QPen(pressed ? shadow : light, 1));
        p.drawPath(RoundedOutline(outer, corner_));
        p.setPen(QPen(pressed ? light : shadow, 1));
        p.drawPath(RoundedOutline(inner, corner_));
        p.setPen(QPen(face_, 1));
        p.drawPath(RoundedOutline(QRectF(1.5, 1.5, w - 3, h - 3), corner_));
        if (hasFocus()) {
            p.setPen(QPen(focus_, 1));
            // The focus ring sits inside the frame with a corner two pixels smaller, so it keeps
            // close to the frame's curve.
            p.drawPath(RoundedOutline(QRectF(2.5, 2.5, w - 5, h - 5), corner_ - 2));
        }
    } else {
        p.fillRect(rect(), face_);
    }

    // Only the 3-D look shifts icon and caption one pixel down and right while pressed; the link
    // look stays still.
    const int press = state == State::Pressed && look_ == Look::Button ? 1 : 0;
    if (!iconPixmap_.isNull()) {
        QPixmap icon = iconPixmap_;
        if (!isEnabled())
            icon = QIcon(icon).pixmap(iconSize_, devicePixelRatioF(), QIcon::Disabled);
        // Alone, the icon is centred; beside a caption it sits at its offset from the left.
        const int x = text().isEmpty() ? (width() - iconSize_.width()) / 2 : iconOffset_.x() / 2;
        // With the setup offset (16, 0) the icon's left edge is at 16 / 2 = 8; the offset's y
        // moves it down from vertical centre.
        const int y = (height() - iconSize_.height()) / 2 + iconOffset_.y();
        p.drawPixmap(x + press, y + press, icon);
    }
    if (!text().isEmpty()) {
        QFont f = font();
        if (look_ == Look::Link) {
            f.setUnderline(true);
            f.setWeight(QFont::Thin);
        }
        p.setFont(f);
        p.setPen(CaptionColour());
        // Beside an icon the caption is centred in the room right of it.
        QRect room = rect();
        // With offset 16 and a 16-pixel icon, the caption's room starts at 8 + 16 = 24.
        if (!iconPixmap_.isNull()) room.setLeft(iconOffset_.x() / 2 + iconSize_.width());
        p.drawText(room.translated(press, press), Qt::AlignCenter, text());
    }
}

RoundRectButton* CREATERRBUTTON(QWidget* parent, int id, const QString& caption, int x, int y,
                                int width, int height, bool dialogUnits) {
    auto* b = new RoundRectButton(id, caption, parent);
    // The id as object name lets code find a button by id through Qt's child lookup.
    b->setObjectName(QString::number(id));
    if (dialogUnits)
        DialogUnits(parent ? parent->font() : DialogFont()).Place(b, x, y, width, height);
    else
        b->setGeometry(x, y, width, height);
    // A child added to a parent that is already visible stays hidden until shown.
    b->show();
    return b;
}

void SETUPBUTTON(const QString& iconName, RoundRectButton* button) {
    button->SetIconResource(iconName);
    button->SetIconSize(16, 16);
    button->SetIconOffset(16, 0);
    button->SetPushMode();
}

void SETUPGAINBUTTON(RoundRectButton* button, const QColor& face) {
    button->UseSystemBackground();
    button->SetFaceColour(face, true);
    button->SetIconOffset(16, 0);
    button->SetPushMode();
}

void SETUPHYPERLINK(RoundRectButton* button) {
    button->SetHoverCursor(Qt::PointingHandCursor);
    button->SetLook(RoundRectButton::Look::Link);
    // The face takes the window colour so the link blends into the dialog; the colours are stored
    // without repaint, and SetPushMode's update draws them all at once.
    button->SetFaceColour(button->palette().color(QPalette::Window), false);
    button->SetCaptionColour(RoundRectButton::State::Normal, Qt::red, false);
    button->SetCaptionColour(RoundRectButton::State::Pressed, Qt::red, false);
    button->SetCaptionColour(RoundRectButton::State::Hot, Qt::blue, false);
    button->SetPushMode();
}

}  // namespace varnel
