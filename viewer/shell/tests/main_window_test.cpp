// The main window driven as a user would: commands by id, clicks and keys through QTest,
// every modal question answered by the scripted prompts.
#include "main_window.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <set>

#include "analysis_window.h"
#include "display/header_plot.h"
#include "drawing_surface.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "header_window.h"
#include "rr_button.h"
#include "seg2writer/seg2_writer.h"
#include "segdwriter/hostile_records.h"
#include "sub_dialogs.h"
#include "window_fixture.h"

namespace varnel {
namespace {

using testing::ScriptedPrompts;
using testing::TempFolder;

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder("window");
        // 30 traces on three receiver lines of ten.
        testing::WriteShot(Shot(), 30, 400, [](int t) { return 300.0 + t / 10; });
        std::ofstream(Garbage()) << "this is not a SEG-D record";
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::string Shot() { return folder_->Path("shot.segd"); }
    static std::string Garbage() { return folder_->Path("garbage.segd"); }
    static std::string SettingsFile() { return folder_->Path("Varnel.def"); }

    void SetUp() override {
        std::filesystem::remove(SettingsFile());
        std::filesystem::remove(folder_->Path("Varnel-window.ini"));
        std::filesystem::remove(GainSettingsPath(SettingsFile()));
        Make(DefaultDisplaySettings());
    }
    void Make(const DisplaySettings& s) {
        window_ = std::make_unique<MainWindow>(s, SettingsFile(), prompts_);
        window_->resize(900, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void Command(int id) { window_->Command(id); }
    void OpenShot() {
        prompts_.OpenAnswers.push_back(QString::fromStdString(Shot()));
        Command(ctl::Open);
        ASSERT_TRUE(window_->File().FileLoaded);
    }
    QString Text(int id) { return window_->ControlAs<QLineEdit>(id)->text(); }
    void SetText(int id, const QString& t) { window_->ControlAs<QLineEdit>(id)->setText(t); }
    void Click(int id) { QTest::mouseClick(window_->Control(id), Qt::LeftButton); }
    // Share of the picture that is not white.
    double Ink() {
        const QImage& img = window_->Surface()->Image();
        long ink = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                ink += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return 4.0 * static_cast<double>(ink) / (img.width() * img.height());
    }
    DisplaySettings Written() {
        DisplaySettings s{};
        std::ifstream in(SettingsFile(), std::ios::binary);
        in.read(reinterpret_cast<char*>(&s), sizeof s);
        EXPECT_EQ(in.gcount(), 668);
        return s;
    }

    static TempFolder* folder_;
    ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
};

TempFolder* MainWindowTest::folder_ = nullptr;

TEST_F(MainWindowTest, WindowHasTheControlsAndStartsFromTheSettings) {
    EXPECT_EQ(window_->windowTitle(), "Varnel - SEGD Viewer");
    for (int id :
         {ctl::Open, ctl::Bmp, ctl::Print, ctl::End, ctl::Left, ctl::Right, ctl::FilterSetup,
          ctl::AgcSetup, ctl::GainDown, ctl::GainUp, ctl::GainSet, ctl::WebLink})
        EXPECT_NE(window_->ControlAs<RoundRectButton>(id), nullptr) << id;
    EXPECT_EQ(Text(ctl::TracesPerInch), "10");
    EXPECT_EQ(Text(ctl::InchesPerSec), "3");
    EXPECT_EQ(Text(ctl::Clip), "1");
    // A fresh install starts in "Normalised Peak", with its remembered gain.
    EXPECT_EQ(Text(ctl::Gain), "6");
    EXPECT_TRUE(window_->ControlAs<QRadioButton>(ctl::VaPlus)->isChecked());
    EXPECT_TRUE(window_->ControlAs<QRadioButton>(ctl::Normalised)->isChecked());
    // The modes kept beside the record, with their number boxes.
    EXPECT_NE(window_->ControlAs<QRadioButton>(GainModeOf(kSlidingAgc).Control), nullptr);
    EXPECT_NE(window_->ControlAs<QRadioButton>(GainModeOf(kPercentile).Control), nullptr);
    EXPECT_EQ(Text(GainModeOf(kSlidingAgc).Box.Control), "500");
    EXPECT_EQ(Text(GainModeOf(kPercentile).Box.Control), "99");
    EXPECT_TRUE(Text(ctl::TotalTraces).isEmpty());
    EXPECT_FALSE(window_->windowIcon().isNull());
    // The surface fills the window right of the controls and follows its size.
    const QRect before = window_->Surface()->geometry();
    window_->resize(1100, 700);
    QCoreApplication::processEvents();
    EXPECT_GT(window_->Surface()->width(), before.width());
    EXPECT_GT(window_->Surface()->height(), before.height());
}

TEST_F(MainWindowTest, OpenLoadsTheChosenFileAndDrawsIt) {
    OpenShot();
    ASSERT_EQ(prompts_.Asked.size(), 1u);
    EXPECT_EQ(prompts_.Asked[0].Title, "Select File To Open");
    EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages.front().toStdString();
    EXPECT_EQ(Text(ctl::SampleRate), "1");
    EXPECT_EQ(Text(ctl::RecordLength), "400");
    EXPECT_EQ(Text(ctl::TotalTraces), "30");
    EXPECT_EQ(Text(ctl::TotalSeis), "30");
    EXPECT_EQ(Text(ctl::TotalAux), "0");
    EXPECT_EQ(Text(ctl::FileNumber), "0001");
    // The whole file fits: the page starts at trace 1 or at the empty slot before it.
    EXPECT_LE(window_->Page().PageFirstTrace, 1);
    EXPECT_EQ(window_->Page().PageLastTrace, 30);
    EXPECT_GT(Ink(), 0.02);
    // Three receiver lines: the combo box lists the second and third and is shown.
    auto* combo = window_->ControlAs<QComboBox>(ctl::Groups);
    EXPECT_TRUE(combo->isVisible());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "301");
    EXPECT_FALSE(window_->ControlAs<QProgressBar>(ctl::Progress)->isVisible());
    // The folder is remembered for the next open.
    OpenShot();
    EXPECT_EQ(prompts_.Asked.back().Folder.toStdString(), Shot().substr(0, Shot().rfind('/') + 1));
}

// Facts wider than their boxes (a 20-second record, 1,200 traces) are shown whole, in a
// smaller type, never cut to their last digits.
TEST_F(MainWindowTest, LongFactsFitTheirBoxes) {
    const std::string path = folder_->Path("long.segd");
    testing::WriteShot(path, 1200, 20001);
    ASSERT_TRUE(window_->OpenPath(QString::fromStdString(path)));
    for (const int id : {ctl::RecordLength, ctl::TotalTraces, ctl::TotalSeis}) {
        auto* box = window_->ControlAs<QLineEdit>(id);
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(box->text()), box->width() - 8);
        EXPECT_EQ(box->cursorPosition(), 0);
    }
    EXPECT_EQ(Text(ctl::RecordLength), "20001");
    EXPECT_EQ(Text(ctl::TotalTraces), "1200");
}

TEST_F(MainWindowTest, OpenShowsASeg2Record) {
    const std::string path = folder_->Path("shot.seg2");
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(12, 300, 3, [](int t, int s) {
        return 4000 * std::sin(0.2 * s) * std::exp(-0.01 * std::abs(s - 50 - 10 * t));
    });
    seg2writer::WriteRecordFile(plan, path);
    prompts_.OpenAnswers.push_back(QString::fromStdString(path));
    Command(ctl::Open);
    ASSERT_TRUE(window_->File().FileLoaded);
    EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages.front().toStdString();
    EXPECT_EQ(Text(ctl::SampleRate), "1");
    EXPECT_EQ(Text(ctl::RecordLength), "300");
    EXPECT_EQ(Text(ctl::TotalTraces), "12");
    EXPECT_EQ(Text(ctl::TotalSeis), "12");
    EXPECT_EQ(Text(ctl::TotalAux), "0");
    EXPECT_GT(Ink(), 0.02);
    EXPECT_FALSE(window_->ControlAs<QComboBox>(ctl::Groups)->isVisible());
}

TEST_F(MainWindowTest, ChooserStartsInTheRememberedFolder) {
    DisplaySettings s = DefaultDisplaySettings();
    SetField(s.LastDataFolder, "  /data/  ");
    Make(s);
    prompts_.OpenAnswers.push_back({});
    Command(ctl::Open);
    ASSERT_EQ(prompts_.Asked.size(), 1u);
    EXPECT_EQ(prompts_.Asked[0].Folder, "/data/");
    EXPECT_EQ(std::string(TrimBlanks(FieldText(window_->Settings().LastDataFolder))), "/data/");
}

TEST_F(MainWindowTest, SortTracesReordersByLineAtOpen) {
    // Lines 300 and 301 alternate: thirty runs of one trace each, two once sorted.
    const std::string mixed = folder_->Path("mixed.segd");
    testing::WriteShot(mixed, 30, 100, [](int t) { return 300.0 + t % 2; });
    prompts_.OpenAnswers.push_back(QString::fromStdString(mixed));
    Command(ctl::Open);
    auto* combo = window_->ControlAs<QComboBox>(ctl::Groups);
    EXPECT_EQ(combo->count(), 29);

    window_->ControlAs<QCheckBox>(ctl::SortTraces)->setChecked(true);
    prompts_.OpenAnswers.push_back(QString::fromStdString(mixed));
    Command(ctl::Open);
    ASSERT_TRUE(window_->File().FileLoaded);
    EXPECT_EQ(window_->Settings().SortOn, 1);
    EXPECT_EQ(window_->File().TraceInfo[15].LineNumber, 300.0f);
    EXPECT_EQ(window_->File().TraceInfo[16].LineNumber, 301.0f);
    EXPECT_EQ(combo->count(), 1);  // two groups: one entry, and the box is hidden
    EXPECT_FALSE(combo->isVisible());
}

TEST_F(MainWindowTest, CancelledOrRejectedOpenKeepsTheFileOnDisplay) {
    prompts_.OpenAnswers.push_back({});
    Command(ctl::Open);
    EXPECT_FALSE(window_->File().FileLoaded);
    EXPECT_TRUE(prompts_.Messages.empty());  // a cancel is no failure

    OpenShot();
    const QImage before = window_->Surface()->Image().copy();
    prompts_.OpenAnswers.push_back(QString::fromStdString(Garbage()));
    Command(ctl::Open);
    // One box names the file and says why.
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    EXPECT_TRUE(prompts_.Messages.back().startsWith(
        QString::fromStdString("Cannot load file " + Garbage() + ":\n")));
    EXPECT_EQ(window_->File().TraceCount, 30);
    EXPECT_EQ(Text(ctl::TotalTraces), "30");
    EXPECT_EQ(window_->ControlAs<QComboBox>(ctl::Groups)->count(), 2);
    EXPECT_EQ(window_->Surface()->Image(), before);
}

// Hostile files (absurd counts, a huge record length, 100-byte files, cuts at every header
// boundary) each say "Cannot load file", the file and why in one box, leave the shot on
// display, and cost no more memory than a small record.
TEST_F(MainWindowTest, HostileFilesAreRejectedInBoundedMemory) {
    OpenShot();
    const QImage before = window_->Surface()->Image().copy();
    const auto peakKb = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long peakBefore = peakKb();
    const std::string path = folder_->Path("hostile.segd");
    for (const segdwriter::HostileRecord& record : segdwriter::HostileRecords()) {
        SCOPED_TRACE(record.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(record.bytes.data()),
                   static_cast<std::streamsize>(record.bytes.size()));
        prompts_.Messages.clear();
        prompts_.OpenAnswers.push_back(QString::fromStdString(path));
        Command(ctl::Open);
        ASSERT_EQ(prompts_.Messages.size(), 1u);
        EXPECT_TRUE(prompts_.Messages.back().startsWith(
            QString::fromStdString("Cannot load file " + path + ":\n")));
        EXPECT_FALSE(prompts_.Messages.back().section('\n', 1).trimmed().isEmpty());  // why
        EXPECT_EQ(window_->File().TraceCount, 30);
        EXPECT_EQ(Text(ctl::TotalTraces), "30");
    }
    EXPECT_EQ(window_->Surface()->Image(), before);
    EXPECT_LT(peakKb() - peakBefore, 32 * 1024)
        << "peak grew by " << peakKb() - peakBefore << " kB";
}

TEST_F(MainWindowTest, OpenStopsOnAnUnusableScaleAndResetsAClipOfFive) {
    SetText(ctl::TracesPerInch, "0");
    prompts_.OpenAnswers.push_back(QString::fromStdString(Shot()));
    Command(ctl::Open);
    EXPECT_TRUE(prompts_.Asked.empty());  // stopped before the chooser
    EXPECT_FALSE(window_->File().FileLoaded);
    EXPECT_TRUE(window_->Control(ctl::TracesPerInch)->hasFocus());

    SetText(ctl::TracesPerInch, "10");
    SetText(ctl::InchesPerSec, "-3");
    Command(ctl::Open);
    EXPECT_TRUE(window_->Control(ctl::InchesPerSec)->hasFocus());

    SetText(ctl::InchesPerSec, "3");
    SetText(ctl::Clip, "5");
    OpenShot();
    EXPECT_EQ(Text(ctl::Clip), "1");
    EXPECT_EQ(window_->Page().ClipTraces, 1.0f);
    // The redraw takes clips below 8.
    SetText(ctl::Clip, "7.5");
    Command(ctl::VaBoth);
    EXPECT_EQ(window_->Page().ClipTraces, 7.5f);
}

TEST_F(MainWindowTest, EqualColoursSwitchTheGradientOffAtOpen) {
    DisplaySettings s = DefaultDisplaySettings();
    s.GradientOn = 1;
    s.ColourFrom = s.ColourTo = 0x00336699;
    Make(s);
    OpenShot();
    EXPECT_EQ(window_->Page().GradientOn, 0);
    EXPECT_EQ(window_->Page().ColourFrom, 0xFF996633u);
}

TEST_F(MainWindowTest, DisplayCommandsRedrawWithTheControls) {
    OpenShot();
    struct Case {
        int id;
        std::int32_t mode;
    };
    for (const Case c : {Case{ctl::Wiggle, 0}, Case{ctl::VaMinus, -1}, Case{ctl::VaBoth, 2},
                         Case{ctl::VaPlus, 1}}) {
        Click(c.id);
        EXPECT_EQ(window_->Page().DisplayMode, c.mode) << c.id;
    }
    Click(ctl::Gradient);
    EXPECT_EQ(window_->Page().GradientOn, 1);
    // Wiggle unticks the gradient.
    Click(ctl::Wiggle);
    EXPECT_FALSE(window_->ControlAs<QCheckBox>(ctl::Gradient)->isChecked());
    // A density the resolution cannot hold in whole pixels is adjusted and shown.
    SetText(ctl::TracesPerInch, "7");
    Command(ctl::VaPlus);
    const float dpi = window_->Page().ResolutionX;
    const float q = dpi / window_->Page().TracesPerInch;
    EXPECT_EQ(q, std::floor(q));
    EXPECT_EQ(Text(ctl::TracesPerInch).toFloat(), window_->Page().TracesPerInch);
}

// The density button draws colour cells in the chosen map; the mode, map and overlay are kept
// beside the settings record, which shows the stand-in mode.
TEST_F(MainWindowTest, ModeControlSwitchesToTheDensityDisplay) {
    OpenShot();
    const int density = DisplayModeOf(kDensity).Control;
    Click(density);
    EXPECT_EQ(window_->Page().DisplayMode, kDensity);
    auto colours = [&] {
        const QImage& img = window_->Surface()->Image();
        std::set<QRgb> seen;
        for (int y = img.height() / 3; y < img.height() * 2 / 3; y += 3)
            for (int x = img.width() / 4; x < img.width() * 3 / 4; x += 3)
                seen.insert(img.pixel(x, y) & 0xFFFFFF);
        return seen;
    };
    EXPECT_GT(colours().size(), 20u);  // shades of the map, not a few wiggle colours
    auto* maps = window_->ControlAs<QComboBox>(ctl::ColourMap);
    maps->setCurrentIndex(maps->findData(kGreyMap));
    Command(ctl::ColourMap);
    EXPECT_EQ(window_->Page().ColourMap, kGreyMap);
    // Only the red timing lines have a hue in grey.
    for (QRgb c : colours())
        EXPECT_TRUE((qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) || c == 0xFF0000) << c;
    Click(ctl::OverlayWiggle);
    EXPECT_TRUE(window_->Page().OverlayWiggle);
    Command(ctl::End);
    EXPECT_EQ(Written().VaPlusOn, 1);
    const GainSettings kept = ReadGainSettings(GainSettingsPath(SettingsFile()));
    EXPECT_EQ(kept.DisplayMode, kDensity);
    EXPECT_EQ(kept.ColourMap, kGreyMap);
    EXPECT_TRUE(kept.OverlayWiggle);
    // The next start comes back in the density display.
    Make(DefaultDisplaySettings());
    EXPECT_TRUE(window_->ControlAs<QRadioButton>(density)->isChecked());
}

// The spectrum and header plot panels plot the page and follow it and the mouse.
TEST_F(MainWindowTest, AnalysisPanelsFollowThePage) {
    OpenShot();
    Click(ctl::Spectrum);
    Click(ctl::HeaderPlot);
    AnalysisWindow *spectrum = nullptr, *plot = nullptr;
    for (AnalysisWindow* w : window_->findChildren<AnalysisWindow*>())
        (w->What() == AnalysisWindow::Kind::Spectrum ? spectrum : plot) = w;
    ASSERT_TRUE(spectrum && plot);
    const PlotPicture& s = spectrum->Plotted()->Plot();
    ASSERT_FALSE(s.X.empty());
    EXPECT_DOUBLE_EQ(s.X.back(), 500);  // 1 ms: Nyquist 500 Hz
    EXPECT_NE(s.Title.find("page, traces 1-"), std::string::npos) << s.Title;
    spectrum->Choice()->setCurrentIndex(AnalysisWindow::MouseTrace);
    spectrum->SetMouseTrace(7);
    EXPECT_EQ(spectrum->Plotted()->Plot().Title.rfind("trace 7 ", 0), 0u)
        << spectrum->Plotted()->Plot().Title;

    const PlotPicture& h = plot->Plotted()->Plot();
    ASSERT_FALSE(h.X.empty());
    EXPECT_EQ(h.X.front(), std::max(window_->Page().PageFirstTrace, 1));  // not the empty slot
    EXPECT_EQ(h.X.back(), window_->Page().PageLastTrace);
    // Paging on: the plot follows.
    SetText(ctl::TracesPerInch, "40");
    Command(ctl::TracesPerInch);
    EXPECT_EQ(plot->Plotted()->Plot().X.back(), window_->Page().PageLastTrace);
    // A field this record lacks says so instead of plotting.
    plot->Choice()->setCurrentIndex(static_cast<int>(std::size(kPlotFields)) - 1);
    plot->SetPage(window_->File(), window_->Page(), Shot());
    EXPECT_TRUE(plot->Plotted()->Plot().X.empty());
}

TEST_F(MainWindowTest, ColourSwatchesChooseAndKeepOnCancel) {
    OpenShot();
    prompts_.ColourAnswer = QColor(10, 20, 30);
    Command(ctl::ColourTo);
    EXPECT_EQ(prompts_.ColourAskedWith, QColor(255, 0, 0));  // started on the colour "to"
    EXPECT_EQ(window_->Settings().ColourTo, 10 | (20 << 8) | (30 << 16));
    EXPECT_EQ(window_->Page().ColourTo, 0xFF0A141Eu);
    prompts_.ColourAnswer.reset();
    Command(ctl::ColourFrom);
    EXPECT_EQ(window_->Settings().ColourFrom, 0);
}

TEST_F(MainWindowTest, GainButtonsAndModes) {
    OpenShot();
    Click(ctl::FixedGain);  // the defaults start in Normalised Peak
    SetText(ctl::Gain, "0");
    Click(ctl::GainSet);
    Click(ctl::GainDown);
    Click(ctl::GainDown);
    EXPECT_EQ(Text(ctl::Gain), "-12");
    EXPECT_NEAR(window_->Page().GainLinear, 0.251, 0.001);
    Click(ctl::GainUp);
    EXPECT_EQ(Text(ctl::Gain), "-6");
    // "Filter" re-reads the box and redraws with the filters on.
    SetText(ctl::Gain, "30");
    Click(ctl::Filter);
    EXPECT_EQ(window_->Page().GainDb, 30.0f);
    EXPECT_EQ(window_->Page().FilterOn, 1);
    // Fixed (30) to AGC and back: each mode keeps its own gain.
    Click(ctl::Agc);
    EXPECT_EQ(Text(ctl::Gain), "12");
    EXPECT_EQ(window_->Settings().FixedGainDb, 30.0f);
    EXPECT_EQ(window_->Settings().AgcOn, 1);
    EXPECT_EQ(window_->Page().GainCurve.size(), 400u);  // the AGC redraw ran
    Click(ctl::FixedGain);
    EXPECT_EQ(Text(ctl::Gain), "30");
    Click(ctl::Normalised);
    EXPECT_EQ(Text(ctl::Gain), "6");
    EXPECT_EQ(window_->Page().GainMode, 2);
}

TEST_F(MainWindowTest, SetupButtonsRunTheirDialogs) {
    OpenShot();
    std::vector<QString> titles;
    prompts_.OnDialog = [&](QDialog& d) { titles.push_back(d.windowTitle()); };
    Click(ctl::FilterSetup);
    Click(ctl::AgcSetup);
    Click(ctl::Bmp);
    EXPECT_EQ(titles,
              (std::vector<QString>{"Filter Setup", "Applied Gain Curve Setup", "Save Image"}));
}

TEST_F(MainWindowTest, ExportAndPrintNeedALoadedFile) {
    Click(ctl::Bmp);
    bool asked = false;
    prompts_.PrinterAnswer = [&](QPrinter&) { return asked = true, false; };
    Click(ctl::Print);
    EXPECT_EQ(prompts_.DialogsRun, 0);
    EXPECT_FALSE(asked);
    OpenShot();
    Click(ctl::Print);
    EXPECT_TRUE(asked);
    // The record's name, and a PDF beside the record.
    EXPECT_EQ(prompts_.PrinterDocName, "shot.segd");
    EXPECT_EQ(prompts_.PrinterFile.toStdString(), folder_->Path("shot.pdf"));
}

TEST_F(MainWindowTest, ComboJumpsToTheGroupOrSaysItCannot) {
    SetText(ctl::TracesPerInch, "2");  // about fourteen traces a page
    OpenShot();
    ASSERT_LT(window_->Page().PageLastTrace, 20);
    auto* combo = window_->ControlAs<QComboBox>(ctl::Groups);
    combo->setCurrentIndex(0);  // line 301: traces 11-20
    Command(ctl::Groups);
    EXPECT_EQ(window_->Page().PageFirstTrace, 11);
    combo->setCurrentIndex(1);  // line 302, near the end: the page ends at the last trace
    Command(ctl::Groups);
    EXPECT_EQ(window_->Page().PageLastTrace, 30);
    const std::int32_t first = window_->Page().PageFirstTrace;
    combo->setEditText("999");
    Command(ctl::Groups);
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    EXPECT_EQ(prompts_.Messages[0], "Can't find the starting point");
    EXPECT_EQ(window_->Page().PageFirstTrace, first);
}

TEST_F(MainWindowTest, PagingRunsWhileTheButtonIsHeldOneTraceAStep) {
    SetText(ctl::TracesPerInch, "2");  // wide enough that the 30 traces do not fit on a page
    OpenShot();
    const std::int32_t last = window_->Page().PageLastTrace;
    ASSERT_LT(last, 30);
    RoundRectButton* left = window_->ControlAs<RoundRectButton>(ctl::Left);
    // A click (press and release at once) moves at most the one step of the press.
    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_LE(window_->Page().PageLastTrace, last + 1);
    EXPECT_FALSE(window_->Paging());
    // Held: one trace per step until the end of the file, then paging stops by itself; the
    // picture is shown as it moves, not only at the end.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    window_->Surface()->installEventFilter(&counter);
    const std::int32_t startLast = window_->Page().PageLastTrace;
    QTest::mousePress(left, Qt::LeftButton);
    EXPECT_TRUE(window_->Paging() || window_->Page().PageLastTrace == 30);
    std::int32_t previous = window_->Page().PageLastTrace;
    for (int i = 0; i < 200 && window_->Paging(); ++i) {
        QCoreApplication::processEvents();
        EXPECT_LE(window_->Page().PageLastTrace - previous, 1);
        previous = window_->Page().PageLastTrace;
    }
    EXPECT_EQ(window_->Page().PageLastTrace, 30);
    EXPECT_FALSE(window_->Paging());
    EXPECT_GE(counter.paints, (30 - startLast) / 2);
    window_->Surface()->removeEventFilter(&counter);
    QTest::mouseRelease(left, Qt::LeftButton);
    // "LEFT" at the last trace does nothing; "RIGHT" brings lower traces back until trace 1.
    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(window_->Page().PageLastTrace, 30);
    RoundRectButton* right = window_->ControlAs<RoundRectButton>(ctl::Right);
    QTest::mousePress(right, Qt::LeftButton);
    for (int i = 0; i < 200 && window_->Paging(); ++i) QCoreApplication::processEvents();
    QTest::mouseRelease(right, Qt::LeftButton);
    EXPECT_EQ(window_->Page().PageFirstTrace, 1);
    // The arrow keys page one trace per press.
    QTest::keyClick(window_.get(), Qt::Key_Left);
    EXPECT_EQ(window_->Page().PageFirstTrace, 2);
    QTest::keyClick(window_.get(), Qt::Key_Right);
    EXPECT_EQ(window_->Page().PageFirstTrace, 1);
}

TEST_F(MainWindowTest, ReleasingAPagingButtonStopsPaging) {
    SetText(ctl::TracesPerInch, "2");
    OpenShot();
    RoundRectButton* left = window_->ControlAs<RoundRectButton>(ctl::Left);
    QTest::mousePress(left, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseRelease(left, Qt::LeftButton);
    const std::int32_t stopped = window_->Page().PageLastTrace;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(window_->Paging());
    EXPECT_EQ(window_->Page().PageLastTrace, stopped);
    EXPECT_LT(stopped, 30);
}

TEST_F(MainWindowTest, WebLinkOpensTheUserGuideOrSaysItCannot) {
    Click(ctl::WebLink);
    ASSERT_EQ(prompts_.Urls.size(), 1u);
    EXPECT_TRUE(prompts_.Urls[0].isLocalFile());
    EXPECT_TRUE(prompts_.Urls[0].toLocalFile().endsWith("user-guide.md"));
    prompts_.UrlAnswer = false;
    Click(ctl::WebLink);
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    EXPECT_EQ(prompts_.Messages[0], "Network Problem, Cannot connect to site");
}

TEST_F(MainWindowTest, ExitWritesTheSettingsEvenWithoutAFile) {
    SetText(ctl::TracesPerInch, "12.75");  // only four characters count
    SetText(ctl::Gain, "18");
    Click(ctl::Wiggle);
    Click(ctl::End);
    EXPECT_FALSE(window_->isVisible());
    const DisplaySettings s = Written();
    EXPECT_EQ(std::string(s.TracesPerInchText, 4), "12.7");
    EXPECT_EQ(s.GainDb, 18.0f);
    EXPECT_EQ(s.NormalisedGainDb, 18.0f);  // the mode a fresh install starts in
    EXPECT_EQ(s.WiggleOn, 1);
    EXPECT_EQ(s.VaPlusOn, 0);
    EXPECT_TRUE(prompts_.Messages.empty());
    // Read back, the window shows what was saved.
    Make(ReadDisplaySettings(SettingsFile()));
    EXPECT_EQ(Text(ctl::TracesPerInch), "12.7");
    EXPECT_EQ(Text(ctl::Gain), "18");
    EXPECT_TRUE(window_->ControlAs<QRadioButton>(ctl::Wiggle)->isChecked());
}

// A mode the record has no flag for, and its number box, come back through Varnel2.def;
// the record itself shows the stand-in mode, which an older viewer can read.
TEST_F(MainWindowTest, WindowAgcAndItsWindowAreSavedBesideTheRecord) {
    OpenShot();
    const int agc = GainModeOf(kSlidingAgc).Control, box = GainModeOf(kSlidingAgc).Box.Control;
    Click(agc);
    EXPECT_EQ(window_->Page().SampleGainMode, kSlidingAgc);
    SetText(box, "250");
    SetText(ctl::Gain, "-3");
    SetText(GainModeOf(kPercentile).Box.Control, "0");  // not usable: the box shows 99 again
    Click(ctl::GainSet);
    EXPECT_EQ(window_->Gains().AgcWindowMs, 250.0f);
    EXPECT_EQ(Text(GainModeOf(kPercentile).Box.Control), "99");
    Click(ctl::End);
    const DisplaySettings s = Written();
    EXPECT_EQ(s.NormalisedOn, 1);
    EXPECT_EQ(ImplausibleSettings(s), nullptr);
    const GainSettings g = ReadGainSettings(GainSettingsPath(SettingsFile()));
    EXPECT_EQ(g.GainMode, kSlidingAgc);
    EXPECT_EQ(g.AgcWindowMs, 250.0f);
    EXPECT_EQ(g.SlidingAgcGainDb, -3.0f);
    Make(s);
    EXPECT_TRUE(window_->ControlAs<QRadioButton>(agc)->isChecked());
    EXPECT_EQ(Text(box), "250");
    EXPECT_EQ(Text(ctl::Gain), "-3");
}

TEST_F(MainWindowTest, TraceQcCountsShowUnderTheRecordsFacts) {
    OpenShot();
    EXPECT_EQ(window_->ControlAs<QLabel>(ctl::TraceQc)->text(), "QC: all traces good");
}

TEST_F(MainWindowTest, ClosingTheWindowSavesToo_AndAFailedWriteSaysSo) {
    window_->close();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
    // A settings path inside a regular file cannot be written.
    window_ =
        std::make_unique<MainWindow>(DefaultDisplaySettings(), Garbage() + "/Varnel.def", prompts_);
    window_->show();
    Click(ctl::End);
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    EXPECT_TRUE(prompts_.Messages[0].contains("Cannot write the settings file"));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, KeyboardShortcutsAndDroppedFiles) {
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts_.Asked.size(), 1u);  // Ctrl+O asks for a file

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Shot()))});
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &drop);
    QTRY_VERIFY_WITH_TIMEOUT(window_->File().FileLoaded, 5000);
    EXPECT_EQ(window_->Page().FileName, Shot());

    SetText(ctl::Gain, "0");
    Click(ctl::GainSet);
    window_->Surface()->setFocus();
    QTest::keyClick(window_.get(), Qt::Key_Plus);
    EXPECT_EQ(Text(ctl::Gain), "6");
    QTest::keyClick(window_.get(), Qt::Key_Minus);
    EXPECT_EQ(Text(ctl::Gain), "0");
}

TEST_F(MainWindowTest, HeaderWindowShowsTheFileAndTheTraceUnderTheMouse) {
    OpenShot();
    Click(ctl::HeaderButton);
    HeaderWindow* h = window_->Headers();
    ASSERT_TRUE(h->isVisible());
    QTreeWidget* tree = h->Tree();
    ASSERT_GE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* file = tree->topLevelItem(0);
    ASSERT_GT(file->childCount(), 3);
    EXPECT_EQ(file->child(0)->text(1), "GH1REC");

    // The mouse over trace 3: (3 - first + 1) trace spacings right of the margin.
    const PageState& p = window_->Page();
    const double x = (p.LeftMargin + (4.0 - p.PageFirstTrace) / p.TracesPerInch) * p.ResolutionX;
    ASSERT_EQ(window_->TraceAt(QPointF(x, 200)), 3);
    QTest::mouseMove(window_->Surface(),
                     QPoint(static_cast<int>(x / window_->Surface()->devicePixelRatioF()), 200));
    EXPECT_EQ(h->ShownTrace(), 3);
    QTreeWidgetItem* trace = tree->topLevelItem(1);
    ASSERT_GE(trace->childCount(), 8);  // the trace header and seven extension blocks
    EXPECT_EQ(trace->child(0)->text(0), "Trace 3 header");
    EXPECT_EQ(window_->TraceAt(QPointF(1, 200)), 0);  // the time-label strip

    h->Search("ReceiverLine");
    int shownRecords = 0;
    for (int i = 0; i < trace->childCount(); ++i) shownRecords += !trace->child(i)->isHidden();
    EXPECT_GE(shownRecords, 1);
    EXPECT_LT(shownRecords, trace->childCount());
}

}  // namespace
}  // namespace varnel
