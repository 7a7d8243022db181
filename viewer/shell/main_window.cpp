/*
 * Runs the viewer's main dialog, built from the display settings and gain settings. It turns
 * button presses, shortcuts and mouse moves into display operations and keeps the header and
 * analysis windows on the shown page. Redraws go through Apply, which reads the controls, runs an
 * operation on a DisplayContext over the window's file, page, canvas, sink and settings, and
 * writes any rewritten texts back. A held arrow button pages on a zero-interval timer. A single
 * key step is followed by a settle timer that redraws the page once the keys stop.
 */
#include "shell/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <cmath>

#include "display/colour_maps.h"
#include "display/cursor_readout.h"
#include "display/gain.h"
#include "display/gain_settings.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "shell/analysis_window.h"
#include "shell/dialog_units.h"
#include "shell/drawing_surface.h"
#include "shell/header_window.h"
#include "shell/prompts.h"
#include "shell/rr_button.h"
#include "shell/window_sink.h"

namespace varnel {

namespace {

// Takes a fixed-size character array from the settings by reference, so its size is part of the
// type, and trims the blanks around its text.
template <std::size_t N>
QString FieldQText(const char (&field)[N]) {
    return QString::fromStdString(std::string(TrimBlanks(FieldText(field))));
}

QString Number(double v) { return QString::fromStdString(NumberText(v, kSingleDigits)); }

// A box is set only when its text differs, so a box already showing that text keeps its cursor
// place and edit history.
void SetText(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

}  // namespace

MainWindow::MainWindow(const DisplaySettings& settings, std::string settingsPath, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      settingsPath_(std::move(settingsPath)),
      gains_(ReadGainSettings(GainSettingsPath(settingsPath_))),
      prompts_(prompts) {
    setWindowTitle(QStringLiteral("Varnel - SEGD Viewer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setAcceptDrops(true);
    setSizeGripEnabled(true);
    pagingTimer_ = new QTimer(this);
    // With interval 0, a step runs on every pass of the event loop for as long as the button is
    // held.
    pagingTimer_->setInterval(0);
    QObject::connect(pagingTimer_, &QTimer::timeout, this, [this] { PagingStep(); });
    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    // Single shot: each key step restarts it, so SettlePage redraws once, kSettleMs after the last
    // step.
    settleTimer_->setInterval(kSettleMs);
    QObject::connect(settleTimer_, &QTimer::timeout, this, [this] { SettlePage(); });

    controls_ = MakeWindowControls(*this, [this](int id) { Command(id); });
    // The sink reports through the progress bar, so it can be made only after MakeWindowControls
    // has built that bar.
    sink_ = std::make_unique<Sink>(*this, prompts_, *controls_.Progress);
    // Paging runs while an arrow button is held.
    QObject::connect(controls_.Left, &QAbstractButton::pressed, this, [this] { StartPaging(+1); });
    QObject::connect(controls_.Right, &QAbstractButton::pressed, this, [this] { StartPaging(-1); });
    // Released: the page is drawn afresh, so that it is exactly what a redraw would show.
    QObject::connect(controls_.Left, &QAbstractButton::released, this, [this] { SettlePage(); });
    QObject::connect(controls_.Right, &QAbstractButton::released, this, [this] { SettlePage(); });
    // A resize stops any paging and redraws the whole page at the new size.
    controls_.Surface->OnResized = [this] {
        StopPaging();
        if (file_.FileLoaded) Redraw();
    };
    controls_.Surface->OnMouseMove = [this](QPointF p) {
        ShowTraceHeaders(p);
        if (spectrum_ && spectrum_->isVisible()) spectrum_->SetMouseTrace(TraceAt(p));
        ShowCursor(p);
    };
    ConnectTimeAxis();
    controls_.WebLink->setToolTip(UserGuidePath());
    CreateShortcuts();

    // The panel decides the smallest height; the window starts a little taller.
    const DialogUnits u(font());
    // Sizes are in dialog units. Example: a panel ending at 420 gives a minimum height of 421 and
    // a starting height of 431, while one ending at 200 is raised to 380 and 390.
    const double panel = std::max(380.0, controls_.PanelBottom + 1);
    resize(u.X(560), u.Y(panel + 10));
    setMinimumSize(u.X(300), u.Y(panel));
    Initialise();
    RestoreWindowPlace();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::Control(int id) const {
    const auto it = controls_.ById.find(id);
    // An unknown id gives nullptr.
    return it == controls_.ById.end() ? nullptr : it->second;
}

void MainWindow::CreateShortcuts() {
    const struct {
        QKeySequence Keys;
        int Id;
    } keys[] = {
        {QKeySequence::Open, ctl::Open},
        {QKeySequence::Save, ctl::Bmp},
        {QKeySequence::Print, ctl::Print},
        {QKeySequence::Quit, ctl::End},
        {QKeySequence(Qt::CTRL | Qt::Key_H), ctl::HeaderButton},
        {QKeySequence(Qt::Key_Plus), ctl::GainUp},
        {QKeySequence(Qt::Key_Equal), ctl::GainUp},
        {QKeySequence(Qt::Key_Minus), ctl::GainDown},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), ctl::NextRecord},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), ctl::PreviousRecord},
    };
    auto add = [this](const QKeySequence& keys, std::function<void()> action) {
        QObject::connect(new QShortcut(keys, this), &QShortcut::activated, this, std::move(action));
    };
    // Each shortcut in the table runs the same Command as its button.
    for (const auto& k : keys) add(k.Keys, [this, id = k.Id] { Command(id); });
    // The arrow keys page like the two buttons, one trace per press (held: the keyboard's
    // repeat).
    add(QKeySequence(Qt::Key_Left), [this] { PageOnce(+1); });
    add(QKeySequence(Qt::Key_Right), [this] { PageOnce(-1); });
    add(QKeySequence(Qt::Key_Home), [this] { MoveTraces(1); });
    // End moves to the last trace, and Home to the first.
    add(QKeySequence(Qt::Key_End), [this] { MoveTraces(file_.TraceCount); });
    add(QKeySequence(Qt::Key_PageDown), [this] { PageBy(+1); });
    add(QKeySequence(Qt::Key_PageUp), [this] { PageBy(-1); });
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PlaceDynamicControls(*this, controls_);
}

// The controls start from the settings.
void MainWindow::Initialise() {
    setWindowIcon(QIcon(IconPixmap(QStringLiteral("SHOT"), QSize(32, 32))));
    for (QLineEdit* fact : {controls_.FileNumber, controls_.SampleRate, controls_.RecordLength,
                            controls_.TotalTraces, controls_.TotalSeis, controls_.TotalAux})
        SetText(fact, QString());
    SetText(controls_.TracesPerInch, FieldQText(settings_.TracesPerInchText));
    SetText(controls_.InchesPerSec, FieldQText(settings_.InchesPerSecText));
    SetText(controls_.Clip, FieldQText(settings_.ClipText));

    const std::int32_t display = SettingsDisplayMode(settings_, gains_);
    for (std::size_t i = 0; i < std::size(kDisplayModes); ++i)
        controls_.DisplayModes[i]->setChecked(kDisplayModes[i].Code == display);
    // The combo box's items follow kColourMaps in order, so the entry's offset in that array is
    // its index.
    controls_.ColourMap->setCurrentIndex(
        static_cast<int>(&ColourMapOf(gains_.ColourMap) - kColourMaps));
    controls_.OverlayWiggle->setChecked(gains_.OverlayWiggle);
    controls_.Gradient->setChecked(settings_.GradientOn == 1);
    controls_.Filter->setChecked(settings_.FilterOn == 1);
    controls_.SortTraces->setChecked(settings_.SortOn == 1);
    const std::int32_t mode = SettingsGainMode(settings_, gains_);
    for (std::size_t i = 0; i < std::size(kGainModes); ++i) {
        controls_.GainModes[i]->setChecked(kGainModes[i].Code == mode);
        if (QLineEdit* box = controls_.GainModeBoxes[i])
            SetText(box, Number(gains_.*kGainModes[i].Box.Value));
    }
    const float remembered = RememberedGain(settings_, gains_, mode);
    SetText(controls_.Gain, Number(remembered));
    // The page starts with the remembered gain, the same value the Gain box shows.
    page_.GainDb = remembered;

    PaintSwatches();
    controls_.Progress->reset();
    controls_.Progress->hide();
    controls_.Groups->clear();
    controls_.Groups->hide();
    settings_.Reserved300 = 0;
    file_.TraceGroups.clear();
    PlaceDynamicControls(*this, controls_);
}

// ---- Controls ------------------------------------------------------------------------------

DisplayControls MainWindow::ReadControls() const {
    DisplayControls c;
    c.TracesPerInch = controls_.TracesPerInch->text().toStdString();
    c.InchesPerSec = controls_.InchesPerSec->text().toStdString();
    c.Clip = controls_.Clip->text().toStdString();
    c.DisplayMode = kDefaultDisplayMode;
    // When no button is checked the default stays; if several are checked, the last in table order
    // wins.
    for (std::size_t i = 0; i < std::size(kDisplayModes); ++i)
        if (controls_.DisplayModes[i]->isChecked()) c.DisplayMode = kDisplayModes[i].Code;
    c.GradientFill = controls_.Gradient->isChecked();
    c.Filter = controls_.Filter->isChecked();
    c.GainMode = kDefaultGainMode;
    for (std::size_t i = 0; i < std::size(kGainModes); ++i)
        if (controls_.GainModes[i]->isChecked()) c.GainMode = kGainModes[i].Code;
    c.Gain = controls_.Gain->text().toStdString();
    c.FitTime = controls_.FitTime->isChecked();
    c.ColourMap = controls_.ColourMap->currentData().toInt();
    c.OverlayWiggle = controls_.OverlayWiggle->isChecked();
    return c;
}

void MainWindow::ReadModeBoxes() {
    for (std::size_t i = 0; i < std::size(kGainModes); ++i) {
        QLineEdit* box = controls_.GainModeBoxes[i];
        if (!box) continue;
        const GainModeBox& b = kGainModes[i].Box;
        const auto value = static_cast<float>(TextValue(box->text().toStdString()));
        // An unusable entry is not kept. Text that fails Usable leaves gains_ unchanged, and the
        // box shows the old number again.
        if (b.Usable(value))
            gains_.*b.Value = value;
        else
            SetText(box, Number(gains_.*b.Value));
    }
}

void MainWindow::ShowControls(const DisplayControls& c) {
    SetText(controls_.TracesPerInch, QString::fromStdString(c.TracesPerInch));
    SetText(controls_.InchesPerSec, QString::fromStdString(c.InchesPerSec));
    SetText(controls_.Clip, QString::fromStdString(c.Clip));
    SetText(controls_.Gain, QString::fromStdString(c.Gain));
    controls_.Gradient->setChecked(c.GradientFill);
}

DisplayContext MainWindow::Context() {
    return DisplayContext{file_, settings_, page_, controls_.Surface->Canvas(), *sink_, gains_};
}

void MainWindow::Apply(const DisplayOperation& operation) {
    StopPaging();
    settleTimer_->stop();  // what a settle would draw, this draws
    // The mode boxes are read first, because the operation sees gains_ through the context.
    ReadModeBoxes();
    DisplayControls c = ReadControls();
    DisplayContext ctx = Context();
    const RedrawStatus status = operation(ctx, c);
    // The operation may rewrite the texts in c, so they are shown back before the bad box gets the
    // focus.
    ShowControls(c);
    FocusBadBox(status);
    ShowTimeAxis();
    if (headers_) headers_->SetPageTrace(0);
    FollowPage();
}

// ---- Analysis panels -----------------------------------------------------------------------

void MainWindow::ShowAnalysis(AnalysisWindow*& window, int kind) {
    // The window is created on first use and kept through the caller's member pointer, so later
    // calls reuse it.
    if (!window) window = new AnalysisWindow(static_cast<AnalysisWindow::Kind>(kind), this);
    window->SetPage(file_, page_, fileName_);
    window->show();
    window->raise();
}

void MainWindow::ShowSpectrum() {
    ShowAnalysis(spectrum_, static_cast<int>(AnalysisWindow::Kind::Spectrum));
}
void MainWindow::ShowHeaderPlot() {
    ShowAnalysis(headerPlot_, static_cast<int>(AnalysisWindow::Kind::HeaderPlot));
}

// The panels follow the page the window shows.
void MainWindow::FollowPage() {
    for (AnalysisWindow* w : {spectrum_, headerPlot_})
        if (w && w->isVisible()) w->SetPage(file_, page_, fileName_);
}

void MainWindow::FocusBadBox(RedrawStatus status) {
    if (status == RedrawStatus::BadTracesPerInch) controls_.TracesPerInch->setFocus();
    if (status == RedrawStatus::BadInchesPerSec) controls_.InchesPerSec->setFocus();
}

void MainWindow::PaintSwatches() {
    controls_.ColourFrom->SetColour(settings_.ColourFrom);
    controls_.ColourTo->SetColour(settings_.ColourTo);
}

// ---- Paging --------------------------------------------------------------------------------

bool MainWindow::Paging() const { return pagingTimer_->isActive(); }

void MainWindow::StartPaging(int direction) {
    if (!file_.FileLoaded) return;
    pagingDirection_ = direction;
    // The first step is taken at once, and the timer starts only when that step reports more to
    // do. A press at the end of the record therefore does nothing more.
    if (PagingStep()) pagingTimer_->start();  // the first step at once
}

void MainWindow::StopPaging() {
    pagingTimer_->stop();
    pagingDirection_ = 0;
}

bool MainWindow::PagingStep() {
    DisplayContext ctx = Context();
    const bool more =
        pagingDirection_ > 0 ? PageLeftStep(ctx) : pagingDirection_ < 0 && PageRightStep(ctx);
    if (!more) StopPaging();
    return more;
}

// A key press pages as a held button does, one step; the clean redraw waits until the
// keys have stopped for a moment (each step starts the wait again), so that a run of
// presses or a held key costs one step each.
void MainWindow::PageOnce(int direction) {
    // Key steps are ignored while a held button is paging.
    if (!file_.FileLoaded || Paging()) return;
    DisplayContext ctx = Context();
    const bool moved = direction > 0 ? PageLeftStep(ctx) : PageRightStep(ctx);
    // Only a step that moved restarts the wait for the clean redraw.
    if (moved) settleTimer_->start();
}

bool MainWindow::Settling() const { return settleTimer_->isActive(); }

void MainWindow::SettlePage() {
    StopPaging();
    if (file_.FileLoaded) Redraw();
}

// ---- Headers -------------------------------------------------------------------------------

std::int32_t MainWindow::TraceAt(QPointF p) const { return TraceAtPixel(page_, file_, p.x()); }

HeaderWindow* MainWindow::Headers() {
    // The window is made on first use and shows the loaded record at once.
    if (!headers_) {
        headers_ = new HeaderWindow(this);
        if (file_.FileLoaded) headers_->SetRecord(QString::fromStdString(fileName_), file_);
    }
    return headers_;
}

void MainWindow::ShowTraceHeaders(QPointF p) {
    // While hidden, the header window is not refilled on each mouse move.
    if (headers_ && headers_->isVisible()) headers_->SetPageTrace(TraceAt(p));
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // Escape does not close the viewer ("End" and the window's close box do): it shows
    // the whole record again.
    if (e->key() == Qt::Key_Escape) return ShowWholeRecord();
    QDialog::keyPressEvent(e);
}

// The close box reaches the dialog's reject, which here goes through Exit rather than closing the
// dialog directly.
void MainWindow::reject() { Exit(); }

// ---- Entry point ---------------------------------------------------------------------------

int SHOWDIALOG(QWidget* parent, const DisplaySettings& settings, const std::string& settingsPath,
               const QString& initialFile, const QString& watchFolder) {
    MainWindow window(settings, settingsPath, CurrentPrompts(), parent);
    if (!initialFile.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.OpenPath(initialFile); });
    if (!watchFolder.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.WatchFolder(watchFolder); });
    return window.exec();
}

}  // namespace varnel
