// The main window's time axis, status line, messages panel and keys, driven as a user would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "display/page_redraw.h"
#include "drawing_surface.h"
#include "loader/loader.h"
#include "main_window.h"
#include "qt_canvas.h"
#include "window_fixture.h"

namespace varnel {
namespace {

using testing::ScriptedPrompts;
using testing::TempFolder;

class WindowTimeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder("window-time");
        testing::WriteShot(Long(), 30, 4000);  // 4 s at 1 ms
        // A record whose last trace is cut: the loader says so and shows the rest as zeros.
        testing::WriteShot(Cut(), 12, 500);
        std::filesystem::resize_file(Cut(), std::filesystem::file_size(Cut()) - 100);
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::string Long() { return folder_->Path("long.segd"); }
    static std::string Cut() { return folder_->Path("cut.segd"); }
    static std::string SettingsFile() { return folder_->Path("Varnel.def"); }

    void SetUp() override {
        std::filesystem::remove(SettingsFile());
        std::filesystem::remove(folder_->Path("Varnel-window.ini"));
        Make();
    }
    void Make() {
        window_ = std::make_unique<MainWindow>(DefaultDisplaySettings(), SettingsFile(), prompts_);
        window_->resize(900, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void Open(const std::string& path) {
        ASSERT_TRUE(window_->OpenPath(QString::fromStdString(path)));
    }
    QString Status() { return window_->StatusText(); }
    QPoint SurfacePoint(double pictureX, double pictureY) {
        const double r = window_->Surface()->devicePixelRatioF();
        return {static_cast<int>(pictureX / r), static_cast<int>(pictureY / r)};
    }
    void Wheel(QPoint at, int notches, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWheelEvent e(at, window_->Surface()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_->Surface(), &e);
    }
    QScrollBar* Bar() { return window_->ControlAs<QScrollBar>(ctl::TimeScroll); }

    static TempFolder* folder_;
    ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
};

TempFolder* WindowTimeTest::folder_ = nullptr;

TEST_F(WindowTimeTest, FitScrollZoomAndBack) {
    // A fresh install fits the whole record to the page.
    ASSERT_TRUE(window_->ControlAs<QCheckBox>(ctl::FitTime)->isChecked());
    Open(Long());
    EXPECT_TRUE(Status().startsWith("0-4000 of 4000 ms")) << Status().toStdString();
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_TRUE(window_->windowTitle().startsWith("long.segd"))
        << window_->windowTitle().toStdString();

    // Without Fit the box's scale shows the top, and the bar and the wheel scroll.
    QTest::mouseClick(window_->Control(ctl::FitTime), Qt::LeftButton);
    ASSERT_FALSE(window_->ControlAs<QCheckBox>(ctl::FitTime)->isChecked());
    const PageState& p = window_->Page();
    EXPECT_EQ(p.ShownStartMs, 0);
    EXPECT_LT(p.ShownEndMs, 3000);
    EXPECT_TRUE(Bar()->isVisible());
    const float shown = p.ShownEndMs - p.ShownStartMs;
    const QPoint middle = SurfacePoint(p.ResolutionX * 3, p.ResolutionY * 2);
    Wheel(middle, -2);  // down
    EXPECT_NEAR(p.ShownStartMs, shown / 5, 1);
    EXPECT_EQ(Bar()->value(), static_cast<int>(std::lround(p.ShownStartMs)));
    Bar()->setValue(Bar()->maximum());
    EXPECT_NEAR(p.ShownEndMs, 4000, 0.5);
    EXPECT_TRUE(Status().contains(QString::number(static_cast<int>(std::lround(p.ShownStartMs))) +
                                  "-4000 of 4000 ms"))
        << Status().toStdString();

    // Ctrl+wheel zooms in about the mouse; Esc shows the whole record (the top) again.
    const float before = p.ShownEndMs - p.ShownStartMs;
    Wheel(middle, 1, Qt::ControlModifier);
    EXPECT_NEAR(p.ShownEndMs - p.ShownStartMs, before * 0.8f, 1);
    EXPECT_TRUE(Status().contains("zoomed"));
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(p.ShownStartMs, 0);
    EXPECT_FALSE(Status().contains("zoomed"));

    // A drag down the time labels shows the range dragged over, filling the page.
    QTest::mouseClick(window_->Control(ctl::FitTime), Qt::LeftButton);
    const double top = p.TopMargin * p.ResolutionY;
    const double area =
        (window_->Surface()->Image().height() - top) - p.BottomMargin * p.ResolutionY;
    const QPoint from = SurfacePoint(10, top + area / 4), to = SurfacePoint(10, top + area / 2);
    QTest::mousePress(window_->Surface(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window_->Surface(), to);
    QTest::mouseRelease(window_->Surface(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_NEAR(p.ShownStartMs, 1000, 20);
    EXPECT_NEAR(p.ShownEndMs, 2000, 20);
    QTest::mouseClick(window_->Control(ctl::WholeRecord), Qt::LeftButton);
    EXPECT_NEAR(p.ShownEndMs, 4000, 0.5);
}

TEST_F(WindowTimeTest, PagingAndZoomingLeaveThePageAsAFreshDrawing) {
    window_->ControlAs<QLineEdit>(ctl::TracesPerInch)->setText("2");
    Open(Long());
    auto fresh = [this] {
        window_->Command(ctl::TracesPerInch);  // Enter in the box: a full redraw
        return window_->Surface()->Image().copy();
    };
    const QImage start = fresh();
    for (int i = 0; i < 3; ++i) QTest::keyClick(window_.get(), Qt::Key_Left);
    EXPECT_EQ(window_->Page().PageFirstTrace, 4);
    for (int i = 0; i < 3; ++i) QTest::keyClick(window_.get(), Qt::Key_Right);
    Wheel(SurfacePoint(300, 300), 2, Qt::ControlModifier);
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    window_->resize(700, 500);
    window_->resize(900, 640);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->Surface()->Image(), start);
    EXPECT_EQ(fresh(), start);
}

// Arrow keys page by steps, as a held button does, and the page is drawn afresh once
// they stop: then it is what a full redraw of that page draws.
TEST_F(WindowTimeTest, KeyPagingSettlesToAFreshDrawingOnceTheKeysStop) {
    window_->ControlAs<QLineEdit>(ctl::TracesPerInch)->setText("2");
    Open(Long());
    for (int i = 0; i < 3; ++i) QTest::keyClick(window_.get(), Qt::Key_Left);
    EXPECT_EQ(window_->Page().PageFirstTrace, 4);
    EXPECT_TRUE(window_->Settling());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->Settling(); }, 5000));
    const QImage settled = window_->Surface()->Image().copy();
    window_->Command(ctl::TracesPerInch);  // Enter in the box: a full redraw
    EXPECT_EQ(window_->Page().PageFirstTrace, 4);
    EXPECT_EQ(window_->Surface()->Image(), settled);
}

// The display's own paging steps (a held button) scroll only the traces: the time labels
// and the header are never carried into them.
TEST(PagingSteps, CarryNoLabelsIntoTheTraces) {
    ScriptedPrompts prompts;  // a GUI application for the canvas
    TempFolder folder("paging-steps");
    testing::WriteShot(folder.Path("shot.segd"), 40, 1500);
    CollectingSink messages;
    LoadResult loaded = LoadRecord(folder.Path("shot.segd"), {}, messages);
    ASSERT_TRUE(loaded.Loaded);
    struct Quiet : MessageSink {
        void Show(std::string_view) override {}
    } sink;
    DisplaySettings settings = DefaultDisplaySettings();
    DisplayControls controls;
    controls.TracesPerInch = "4";
    controls.Clip = "0.4";  // neighbouring traces do not touch
    controls.DisplayMode = kWiggle;
    controls.FitTime = true;
    QtCanvas paged(700, 400, 96, 96), fresh(700, 400, 96, 96);
    PageState pagedState, freshState;
    GainSettings gains;
    DisplayContext a{loaded.File, settings, pagedState, paged, sink, gains};
    DisplayContext b{loaded.File, settings, freshState, fresh, sink, gains};
    ASSERT_EQ(OpenPage(a, controls), RedrawStatus::Drawn);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PageLeftStep(a));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PageRightStep(a));
    ASSERT_EQ(OpenPage(b, controls), RedrawStatus::Drawn);
    const QImage &x = paged.Image(), &y = fresh.Image();
    long differ = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            // Antialiasing may differ by a level where a trace's origin was reached by
            // another sum of spacings; debris differs by far more.
            const QColor u = x.pixelColor(col, row), v = y.pixelColor(col, row);
            differ += std::abs(u.red() - v.red()) > 2 || std::abs(u.green() - v.green()) > 2 ||
                      std::abs(u.blue() - v.blue()) > 2;
        }
    EXPECT_EQ(differ, 0);
}

TEST_F(WindowTimeTest, LoadNoticesGoToThePanelAndARefusalNamesTheFile) {
    Open(Cut());
    EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages.front().toStdString();
    EXPECT_TRUE(window_->LoadMessages().contains("The file ends inside trace 12"))
        << window_->LoadMessages().toStdString();
    EXPECT_GT(window_->Surface()->Image().pixelColor(600, 300).lightness(), 0);

    const std::string garbage = folder_->Path("garbage.segd");
    std::ofstream(garbage) << "this is not a SEG-D record";
    EXPECT_FALSE(window_->OpenPath(QString::fromStdString(garbage)));
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    const QString box = prompts_.Messages[0];
    EXPECT_TRUE(box.startsWith("Cannot load file ")) << box.toStdString();
    EXPECT_TRUE(box.contains("garbage.segd"));
    EXPECT_GT(box.section('\n', 1).trimmed().size(), 0) << box.toStdString();  // the reason
    EXPECT_EQ(window_->File().TraceCount, 12);  // the record on display stays
}

TEST_F(WindowTimeTest, StatusLineReadsTheCursor) {
    Open(Long());
    const PageState& p = window_->Page();
    // Trace 3 at about 2 s.
    const double x = (p.LeftMargin + (4.0 - p.PageFirstTrace) / p.TracesPerInch) * p.ResolutionX;
    const double y = (p.TopMargin + 2.0 / p.SecondsPerInch) * p.ResolutionY;
    QTest::mouseMove(window_->Surface(), SurfacePoint(x, y));
    const QString s = Status();
    EXPECT_TRUE(s.contains("Trace 3  Set 1  Channel 3  Line 300  Point 3")) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(" (19|20)[0-9][0-9] ms  stored [-0-9.e]+  drawn ")))
        << s.toStdString();
    EXPECT_TRUE(window_->ControlAs<QLabel>(ctl::StatusLine)->text() == s);
}

TEST_F(WindowTimeTest, KeysEnterAndTheRememberedPlace) {
    Open(Long());
    // Enter in a scale box redraws with it.
    QLineEdit* tpi = window_->ControlAs<QLineEdit>(ctl::TracesPerInch);
    tpi->setFocus();
    tpi->setText("2");
    QTest::keyClick(tpi, Qt::Key_Return);
    EXPECT_EQ(window_->Page().TracesPerInch, 2);
    const std::int32_t page = window_->Page().PageLastTrace - window_->Page().PageFirstTrace + 1;
    ASSERT_LT(page, 30);

    window_->Surface()->setFocus();
    QTest::keyClick(window_.get(), Qt::Key_PageDown);
    EXPECT_EQ(window_->Page().PageFirstTrace, 1 + page);
    QTest::keyClick(window_.get(), Qt::Key_End);
    EXPECT_EQ(window_->Page().PageLastTrace, 30);
    QTest::keyClick(window_.get(), Qt::Key_PageUp);
    EXPECT_LT(window_->Page().PageLastTrace, 30);
    QTest::keyClick(window_.get(), Qt::Key_Home);
    EXPECT_LE(window_->Page().PageFirstTrace, 1);
    Wheel(SurfacePoint(300, 300), -1, Qt::ShiftModifier);
    EXPECT_GT(window_->Page().PageFirstTrace, 1);

    // Filter Setup's OK redraws at once when the filter is on.
    window_->ControlAs<QCheckBox>(ctl::Filter)->setChecked(true);
    window_->Command(ctl::Filter);
    const QImage filtered = window_->Surface()->Image().copy();
    prompts_.OnDialog = [](QDialog& d) {
        for (QLineEdit* box : d.findChildren<QLineEdit*>())
            if (box->text() == "100") box->setText("20");  // the high cut's F3
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->text().trimmed() == "OK") b->click();
    };
    window_->Command(ctl::FilterSetup);
    EXPECT_NE(window_->Surface()->Image(), filtered);

    // Size and Fit come back in the next window.
    window_->ControlAs<QCheckBox>(ctl::FitTime)->setChecked(false);
    window_->resize(1000, 700);
    window_->Command(ctl::End);
    window_.reset();
    window_ = std::make_unique<MainWindow>(DefaultDisplaySettings(), SettingsFile(), prompts_);
    EXPECT_EQ(window_->size(), QSize(1000, 700));
    EXPECT_FALSE(window_->ControlAs<QCheckBox>(ctl::FitTime)->isChecked());
}

}  // namespace
}  // namespace varnel
