// Working through a survey in the window: the folder's records one after another, and a
// folder watched while a recorder writes into it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "drawing_surface.h"
#include "main_window.h"
#include "window_fixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompts;
using testing::TempFolder;

class WindowSurveyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>(
            std::string("survey-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        window_ =
            std::make_unique<MainWindow>(DefaultDisplaySettings(), Path("Varnel.def"), prompts_);
        window_->resize(900, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    std::string Path(const std::string& name) { return folder_->Path(name); }
    std::string Shot(const std::string& name, int traces = 30, int samples = 1000) {
        testing::WriteShot(Path(name), traces, samples);
        return Path(name);
    }
    std::string Shown() { return window_->Page().FileName; }
    QString Place() { return window_->ControlAs<QLabel>(ctl::RecordPlace)->text(); }
    void Zoom(int notches) {
        const QPoint at(300, 300);
        QWheelEvent e(at, window_->Surface()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_->Surface(), &e);
    }

    ScriptedPrompts prompts_;
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<MainWindow> window_;
};

// Next and previous in natural order skip files that are not records, and keep the page's
// first trace, the zoom and the display settings.
TEST_F(WindowSurveyTest, NextAndPreviousRecordKeepThePlace) {
    const std::string s2 = Shot("shot2.segd"), s9 = Shot("shot9.segd"),
                      s10 = Shot("shot10.segd", 20, 600);
    std::ofstream(Path("shot3.txt")) << "line 12, shot 3 misfired\n";
    std::ofstream(Path("shot4.segd")) << std::string(200, '\xAB');  // named so, not a record
    ASSERT_TRUE(window_->OpenPath(QString::fromStdString(s2)));
    EXPECT_EQ(Place(), "record 1 of 3: shot2.segd");

    window_->ControlAs<QLineEdit>(ctl::TracesPerInch)->setText("2");
    window_->Command(ctl::TracesPerInch);
    window_->ControlAs<QRadioButton>(ctl::Wiggle)->click();
    QTest::keyClick(window_.get(), Qt::Key_PageDown);
    const std::int32_t first = window_->Page().PageFirstTrace;
    ASSERT_GT(first, 1);
    Zoom(2);
    const float start = window_->Page().ShownStartMs, end = window_->Page().ShownEndMs;
    ASSERT_LT(end - start, 900);

    QTest::keyClick(window_.get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Shown(), s9);
    EXPECT_EQ(Place(), "record 2 of 3: shot9.segd");
    EXPECT_TRUE(window_->windowTitle().startsWith("shot9.segd"));
    EXPECT_EQ(window_->Page().PageFirstTrace, first);
    EXPECT_NEAR(window_->Page().ShownStartMs, start, 1);
    EXPECT_NEAR(window_->Page().ShownEndMs, end, 1);
    EXPECT_EQ(window_->Page().DisplayMode, kWiggle);
    EXPECT_EQ(window_->ControlAs<QLineEdit>(ctl::TracesPerInch)->text(), "2");

    // The last record has fewer traces and a shorter length: the place is kept within it.
    window_->Command(ctl::NextRecord);
    EXPECT_EQ(Shown(), s10);
    EXPECT_LE(window_->Page().PageFirstTrace, window_->File().TraceCount);
    EXPECT_LE(window_->Page().ShownEndMs, 600.5f);
    EXPECT_FALSE(window_->StepRecord(+1));  // no record after the last
    EXPECT_EQ(Shown(), s10);
    EXPECT_TRUE(Place().contains("no record after"));

    QTest::keyClick(window_.get(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(window_.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Shown(), s2);
    EXPECT_FALSE(window_->StepRecord(-1));
    EXPECT_TRUE(prompts_.Messages.empty());

    // The record on display was deleted: its neighbours are still found by its name.
    fs::remove(s2);
    window_->Command(ctl::NextRecord);
    EXPECT_EQ(Shown(), s9);
    EXPECT_EQ(Place(), "record 1 of 2: shot9.segd");
}

// A record cut short lands in the folder: it is skipped while its size changes and opened
// once it is whole; files already there and ones that are not records are not opened.
TEST_F(WindowSurveyTest, WatchOpensEachRecordOnceComplete) {
    Shot("shot1.segd");
    ASSERT_TRUE(window_->WatchFolder(QString::fromStdString(Path("")), 150));
    EXPECT_TRUE(window_->Watching());
    EXPECT_TRUE(Place().contains("watching"));
    QTest::qWait(400);
    EXPECT_FALSE(window_->File().FileLoaded);  // what was there before is not opened

    // The recorder writes the record in two parts, more than the settle time apart.
    const std::string whole = Path("whole.tmp");
    testing::WriteShot(whole, 30, 1000);
    const auto size = fs::file_size(whole);
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(whole);
    const std::string shot = Path("shot2.segd");
    std::ofstream(Path("notes.txt")) << "shot 2 fired\n";
    {
        std::ofstream out(shot, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(size / 2));
    }
    QTest::qWait(60);
    EXPECT_FALSE(window_->File().FileLoaded);  // still growing
    {
        std::ofstream out(shot, std::ios::binary | std::ios::app);
        out.write(bytes.data() + size / 2, static_cast<std::streamsize>(size - size / 2));
    }
    QTRY_VERIFY_WITH_TIMEOUT(window_->File().FileLoaded, 5000);
    EXPECT_EQ(Shown(), shot);
    EXPECT_EQ(window_->File().TraceCount, 30);
    EXPECT_TRUE(window_->File().Warnings.empty());

    window_->Command(ctl::WatchFolder);  // stops
    EXPECT_FALSE(window_->Watching());
    Shot("shot3.segd");
    QTest::qWait(400);
    EXPECT_EQ(Shown(), shot);
    EXPECT_FALSE(window_->WatchFolder(QString::fromStdString(Path("missing")), 150));
    EXPECT_EQ(prompts_.Messages.size(), 1u);
}

// Print to PDF from the window: the sheets drawn as vectors at the printer's resolution,
// every trace page when the dialog's Record tab asks, the file beside the record by default.
TEST_F(WindowSurveyTest, PrintToPdfDrawsEveryTracePageAsVectors) {
    const std::string shot = Shot("line7-shot12.segd", 60, 1000);
    ASSERT_TRUE(window_->OpenPath(QString::fromStdString(shot)));
    window_->ControlAs<QLineEdit>(ctl::TracesPerInch)->setText("4");  // ~40 on a sheet
    window_->Command(ctl::TracesPerInch);
    Zoom(2);  // the zoomed range is printed whole
    prompts_.PrinterAnswer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);  // the file name stays the offered one
        for (QCheckBox* box : prompts_.PrinterOptions->findChildren<QCheckBox*>())
            if (box->text().startsWith("Every trace page")) box->setChecked(true);
        return true;
    };
    window_->Command(ctl::Print);
    EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages.front().toStdString();
    EXPECT_EQ(prompts_.PrinterDocName, "line7-shot12.segd");
    const std::string pdf = Path("line7-shot12.pdf");
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
         at = bytes.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u);  // 60 traces, about 40 a sheet
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(bytes.find("/FontFile"), std::string::npos);
}

}  // namespace
}  // namespace varnel
