// The round-rect button: clicks only on a release inside its rounded outline, keys, looks.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui_app.h"
#include "rr_button.h"

namespace varnel {
namespace {

// Both buttons sit on one parent that is shown and made the active window before each test, so
// focus changes and key events reach the buttons. button_ is at (10,10) and other_ is directly
// below it at (10,80), both 120x40.
class RoundRectButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApplication();
        parent_ = std::make_unique<QWidget>();
        parent_->resize(300, 200);
        button_ = CREATERRBUTTON(parent_.get(), 1001, "Open", 10, 10, 120, 40, false);
        other_ = CREATERRBUTTON(parent_.get(), 1003, "End", 10, 80, 120, 40, false);
        SETUPBUTTON("OPEN", button_);
        parent_->show();
        // Waiting for exposure and activation matters here: hasFocus() reports false in an
        // inactive window, so the arrow-key checks depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent_.get()));
        parent_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent_.get()));
    }
    std::unique_ptr<QWidget> parent_;
    RoundRectButton* button_ = nullptr;
    RoundRectButton* other_ = nullptr;
};

TEST_F(RoundRectButtonTest, ClicksOnlyOnAReleaseInsideTheRoundedOutline) {
    QSignalSpy clicks(button_, &QAbstractButton::clicked);
    // (60,20) is the middle of the 120x40 button, well inside the rounded outline.
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(clicks.count(), 1);
    // Pressed inside, released in the rectangle's corner outside the rounding: no click.
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(button_->VisualState(), RoundRectButton::State::Pressed);
    // (1,1) is still inside the widget's rectangle but outside the rounded corner, so releasing
    // there must not count as a click and must leave the button Normal.
    QTest::mouseMove(button_, QPoint(1, 1));
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button_->VisualState(), RoundRectButton::State::Normal);
    // A press in a corner is no press at all.
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(119, 39));
    EXPECT_EQ(clicks.count(), 1);
    // Both points are half a pixel from the left side. Only the one at mid-height counts as
    // inside, which shows the test follows the rounding rather than the rectangle.
    EXPECT_FALSE(button_->InOutline(QPointF(0.5, 0.5)));
    EXPECT_TRUE(button_->InOutline(QPointF(0.5, 20)));  // the straight left edge
}

TEST_F(RoundRectButtonTest, ADisabledButtonSendsNothing) {
    QSignalSpy clicks(button_, &QAbstractButton::clicked);
    // The disabled button is checked against every route to a click: mouse, Space and Return.
    button_->setEnabled(false);
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(60, 20));
    button_->setFocus();
    QTest::keyClick(button_, Qt::Key_Space);
    QTest::keyClick(button_, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(button_->VisualState(), RoundRectButton::State::Normal);
    // It still paints (greyed) without trouble.
    EXPECT_FALSE(button_->grab().isNull());
}

TEST_F(RoundRectButtonTest, SpaceEnterAndArrowKeys) {
    QSignalSpy clicks(button_, &QAbstractButton::clicked);
    button_->setFocus();
    // Space behaves like the mouse: the press only shows Pressed, and the click comes on the
    // release.
    QTest::keyPress(button_, Qt::Key_Space);
    EXPECT_EQ(button_->VisualState(), RoundRectButton::State::Pressed);
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyRelease(button_, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(button_, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    // The arrow keys move focus between the two stacked buttons, Down to other_ and Up back.
    QTest::keyClick(button_, Qt::Key_Down);
    EXPECT_TRUE(other_->hasFocus());
    QTest::keyClick(other_, Qt::Key_Up);
    EXPECT_TRUE(button_->hasFocus());
}

TEST_F(RoundRectButtonTest, HoverMakesItHotAndTheLinkLookColoursItsCaption) {
    QTest::mouseMove(button_, QPoint(60, 20));
    EXPECT_EQ(button_->VisualState(), RoundRectButton::State::Hot);
    // The pointer has not left the widget here; it has only moved off the outline, and that alone
    // drops the Hot state.
    QTest::mouseMove(button_, QPoint(1, 1));  // in the corner, off the outline
    EXPECT_EQ(button_->VisualState(), RoundRectButton::State::Normal);

    SETUPHYPERLINK(other_);
    EXPECT_EQ(other_->ButtonLook(), RoundRectButton::Look::Link);
    const QImage normal = other_->grab().toImage();
    QTest::mouseMove(other_, QPoint(60, 20));
    const QImage hot = other_->grab().toImage();
    // Pixels strongly of one colour: the caption's.
    auto has = [](const QImage& img, auto strong) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (strong(QColor(img.pixel(x, y)))) return true;
        return false;
    };
    // A pixel counts only if one channel is above 180 and the other two are below 80. Blended edge
    // pixels fail this, so only solid caption colour is found.
    auto red = [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
    auto blue = [](QColor c) { return c.blue() > 180 && c.green() < 80 && c.red() < 80; };
    EXPECT_TRUE(has(normal, red));
    EXPECT_FALSE(has(normal, blue));
    EXPECT_TRUE(has(hot, blue));
}

// Each icon is drawn at 16x16 and must have more than 12 of its 256 pixels with alpha above 128,
// so a blank image fails. An unknown name gives a null pixmap.
TEST(IconResources, EveryIconIsDrawn) {
    EnsureGuiApplication();
    for (const char* name :
         {"OPEN", "EXIT", "BMP", "PRINT", "LEFT", "RIGHT", "OK", "CANCEL", "UP", "DOWN", "SHOT"}) {
        const QImage icon = IconPixmap(name, QSize(16, 16)).toImage();
        ASSERT_FALSE(icon.isNull()) << name;
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(icon.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 12) << name;
    }
    EXPECT_TRUE(IconPixmap("NOSUCH", QSize(16, 16)).isNull());
}

}  // namespace
}  // namespace varnel
