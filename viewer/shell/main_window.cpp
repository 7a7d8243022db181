#include "shell/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "shell/choosers.h"
#include "shell/dialog_units.h"
#include "display/gain.h"
#include "display/page_redraw.h"
#include "shell/drawing_surface.h"
#include "shell/header_window.h"
#include "shell/print_page.h"
#include "shell/prompts.h"
#include "shell/rr_button.h"
#include "loader/loader.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "shell/sub_dialogs.h"
#include "varnel/helpers.h"

namespace varnel {

namespace {

// A clickable colour swatch: shows its colour as background and reports a click.
class ColourSwatch : public QFrame {
  public:
    ColourSwatch(int id, QWidget* parent) : QFrame(parent), id_(id) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    void SetColour(std::int32_t windowsColour) {
        const auto c = static_cast<std::uint32_t>(windowsColour);
        QPalette p = palette();
        p.setColor(QPalette::Window,
                   QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                          static_cast<int>((c >> 16) & 0xFF)));
        setPalette(p);
        update();
    }
    std::function<void(int)> OnClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
            OnClick(id_);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && OnClick) {
            OnClick(id_);
            return;
        }
        QFrame::keyPressEvent(e);
    }

  private:
    int id_;
};

template <std::size_t N>
QString FieldQText(const char (&field)[N]) {
    return QString::fromStdString(std::string(TrimBlanks(FieldText(field))));
}

QString Number(double v, int digits = kSingleDigits) {
    return QString::fromStdString(NumberText(v, digits));
}

constexpr int kLabelIds[][2] = {
    {ctl::FileNumberLabel, ctl::FileNumber},     {ctl::SampleRateLabel, ctl::SampleRate},
    {ctl::RecordLengthLabel, ctl::RecordLength}, {ctl::TotalTracesLabel, ctl::TotalTraces},
    {ctl::TotalSeisLabel, ctl::TotalSeis},       {ctl::TotalAuxLabel, ctl::TotalAux},
};

}  // namespace

// What the loader and the display show while they work: messages, the progress bar, the
// group list, the file chooser.
class MainWindow::Sink : public LoadSink, public MessageSink {
  public:
    explicit Sink(MainWindow& w) : w_(w) {}

    void Show(std::string_view text) override {
        w_.prompts_.Message(&w_,
                            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void Message(const std::string& text) override { Show(text); }

    void ProgressStart(std::int32_t total) override {
        auto* bar = w_.ControlAs<QProgressBar>(ctl::Progress);
        bar->setRange(0, std::max(total, 1));
        bar->setValue(0);
        bar->show();
        Pump();
    }
    void ProgressStep(std::int32_t done) override {
        w_.ControlAs<QProgressBar>(ctl::Progress)->setValue(done);
        Pump();
    }
    void ProgressEnd() override { w_.ControlAs<QProgressBar>(ctl::Progress)->hide(); }

    // While a file loads, its groups wait until the load has succeeded: a rejected file
    // leaves the list of the file on display.
    void GroupList(const std::vector<std::string>& entries, bool visible) override {
        pending_ = entries;
        pendingVisible_ = visible;
        havePending_ = true;
        if (!loading_) ApplyGroups();
    }

    std::string ChooseFile(const std::string& filter, const std::string& title,
                           const std::string& startFolder) override {
        return w_.prompts_
            .OpenFile(&w_, QString::fromStdString(title), QString::fromStdString(startFolder),
                      QtFilter(filter))
            .toStdString();
    }

    void BeginLoad() {
        loading_ = true;
        havePending_ = false;
    }
    void EndLoad(bool loaded) {
        loading_ = false;
        if (loaded && havePending_) ApplyGroups();
        havePending_ = false;
        w_.ControlAs<QProgressBar>(ctl::Progress)->hide();
    }

  private:
    void ApplyGroups() {
        auto* combo = w_.ControlAs<QComboBox>(ctl::Groups);
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const std::string& e : pending_) combo->addItem(QString::fromStdString(e));
        if (combo->count() > 0) combo->setCurrentIndex(0);
        combo->setVisible(pendingVisible_);
    }
    // Lets the progress bar repaint; the user's input waits until the load has finished.
    static void Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    MainWindow& w_;
    bool loading_ = false;
    bool havePending_ = false;
    bool pendingVisible_ = false;
    std::vector<std::string> pending_;
};

MainWindow::MainWindow(const DisplaySettings& settings, std::string settingsPath, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      settingsPath_(std::move(settingsPath)),
      prompts_(prompts),
      sink_(std::make_unique<Sink>(*this)) {
    setWindowTitle(QStringLiteral("Varnel - SEGD Viewer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setAcceptDrops(true);
    setSizeGripEnabled(true);
    pagingTimer_ = new QTimer(this);
    pagingTimer_->setInterval(0);
    QObject::connect(pagingTimer_, &QTimer::timeout, this, [this] { PagingStep(); });
    CreateControls();
    CreateShortcuts();
    const DialogUnits u(font());
    resize(u.X(560), u.Y(390));
    setMinimumSize(u.X(300), u.Y(380));
    Handle(kMsgInitDialog, 0, 0);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::Control(int id) const {
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void MainWindow::CreateControls() {
    const DialogUnits u(font());
    auto place = [&](QWidget* w, int id, double x, double y, double width, double height) {
        w->setObjectName(QString::number(id));
        u.Place(w, x, y, width, height);
        return w;
    };
    auto button = [&](int id, const QString& text, double x, double y, double w, double h) {
        auto* b = new RoundRectButton(id, text, this);
        place(b, id, x, y, w, h);
        QObject::connect(b, &QAbstractButton::clicked, this,
                         [this, id] { Handle(kMsgCommand, CommandWord(id), 0); });
        return b;
    };
    SETUPBUTTON(QStringLiteral("OPEN"), button(ctl::Open, QStringLiteral("Open"), 5, 5, 70, 15));
    SETUPBUTTON(QStringLiteral("BMP"), button(ctl::Bmp, QStringLiteral("BMP"), 5, 20, 70, 15));
    SETUPBUTTON(QStringLiteral("PRINT"),
                button(ctl::Print, QStringLiteral("Print"), 5, 35, 70, 15));
    SETUPBUTTON(QStringLiteral("EXIT"), button(ctl::End, QStringLiteral("End"), 5, 50, 70, 15));
    RoundRectButton* left = button(ctl::Left, QString(), 15, 70, 25, 20);
    RoundRectButton* right = button(ctl::Right, QString(), 40, 70, 25, 20);
    SETUPBUTTON(QStringLiteral("LEFT"), left);
    SETUPBUTTON(QStringLiteral("RIGHT"), right);
    left->setToolTip(QStringLiteral("Hold to bring in higher trace numbers"));
    right->setToolTip(QStringLiteral("Hold to bring in lower trace numbers"));
    // Paging runs while the button is held.
    QObject::connect(left, &QAbstractButton::pressed, this, [this] { StartPaging(+1); });
    QObject::connect(right, &QAbstractButton::pressed, this, [this] { StartPaging(-1); });
    QObject::connect(left, &QAbstractButton::released, this, [this] { StopPaging(); });
    QObject::connect(right, &QAbstractButton::released, this, [this] { StopPaging(); });

    // A caption wider than its place in the dialog font gets room up to the panel's edge.
    auto fit = [&](QWidget* w, double x) {
        const int edge = u.X(78);
        if (w->x() + w->width() < edge && w->sizeHint().width() > w->width())
            w->resize(std::min(w->sizeHint().width(), edge - u.X(x)), w->height());
    };
    auto check = [&](int id, const QString& text, double x, double y, double w) {
        auto* c = new QCheckBox(text, this);
        place(c, id, x, y, w, 10);
        fit(c, x);
        QObject::connect(c, &QCheckBox::clicked, this,
                         [this, id] { Handle(kMsgCommand, CommandWord(id), 0); });
        return c;
    };
    check(ctl::SortTraces, QStringLiteral("Sort Traces"), 5, 95, 70);

    auto* groups = new QComboBox(this);
    place(groups, ctl::Groups, 5, 110, 70, 12);
    groups->setEditable(true);
    groups->setInsertPolicy(QComboBox::NoInsert);
    groups->setMaxVisibleItems(
        std::max(1, u.Y(265) / std::max(1, groups->fontMetrics().height() + 4)));
    groups->setToolTip(QStringLiteral("Receiver line: the page starts at its first trace"));
    QObject::connect(groups, &QComboBox::activated, this,
                     [this] { Handle(kMsgCommand, CommandWord(ctl::Groups, 1), 0); });

    const struct {
        int label, box;
        const char* text;
        double y;
    } infos[] = {
        {ctl::FileNumberLabel, ctl::FileNumber, "File Number", 125},
        {ctl::SampleRateLabel, ctl::SampleRate, "Sample Rate", 135},
        {ctl::RecordLengthLabel, ctl::RecordLength, "Record Length", 145},
        {ctl::TotalTracesLabel, ctl::TotalTraces, "Total Traces", 155},
        {ctl::TotalSeisLabel, ctl::TotalSeis, "Total Seis", 165},
        {ctl::TotalAuxLabel, ctl::TotalAux, "Total Aux", 175},
        {ctl::TracesPerInchLabel, ctl::TracesPerInch, "Traces/Inch X", 195},
        {ctl::InchesPerSecLabel, ctl::InchesPerSec, "Inches/Sec Y", 205},
        {ctl::ClipLabel, ctl::Clip, "Clip", 215},
    };
    for (const auto& i : infos) {
        place(new QLabel(QString::fromLatin1(i.text), this), i.label, 5, i.y, 50, 10);
        auto* box = new QLineEdit(this);
        place(box, i.box, 55, i.y, 20, 10);
        box->setTextMargins(0, 0, 0, 0);
        if (i.y < 190) {  // the record's facts: shown, not edited
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            box->setStyleSheet(QStringLiteral("color: #0000c0"));
        }
    }

    auto radio = [&](int id, const QString& text, double y, double w, QButtonGroup* group) {
        auto* r = new QRadioButton(text, this);
        place(r, id, 5, y, w, 10);
        fit(r, 5);
        group->addButton(r, id);
        QObject::connect(r, &QRadioButton::clicked, this,
                         [this, id] { Handle(kMsgCommand, CommandWord(id), 0); });
        return r;
    };
    auto* modes = new QButtonGroup(this);
    radio(ctl::Wiggle, QStringLiteral("Wiggle Trace"), 230, 70, modes);
    radio(ctl::VaPlus, QStringLiteral("VA Fill +"), 240, 70, modes);
    radio(ctl::VaMinus, QStringLiteral("VA Fill -"), 250, 70, modes);
    radio(ctl::VaBoth, QStringLiteral("VA Fill Both"), 260, 70, modes);
    check(ctl::Gradient, QStringLiteral("Gradient Fill"), 5, 270, 70);
    for (int id : {ctl::ColourFrom, ctl::ColourTo}) {
        auto* s = new ColourSwatch(id, this);
        place(s, id, id == ctl::ColourFrom ? 5 : 40, 282, 25, 15);
        s->setToolTip(id == ctl::ColourFrom ? QStringLiteral("Fill colour (gradient start)")
                                            : QStringLiteral("Gradient end colour"));
        s->OnClick = [this](int which) { Handle(kMsgCommand, CommandWord(which), 0); };
    }
    check(ctl::Filter, QStringLiteral("Filter"), 5, 300, 30);
    SETUPGAINBUTTON(button(ctl::FilterSetup, QStringLiteral("Setup"), 35, 300, 30, 10),
                    palette().color(QPalette::Button));
    auto* gains = new QButtonGroup(this);
    radio(ctl::FixedGain, QStringLiteral("Fixed gain"), 310, 55, gains);
    radio(ctl::Normalised, QStringLiteral("Normailised Peak"), 320, 65, gains);
    radio(ctl::Agc, QStringLiteral("AGC"), 330, 30, gains);
    const QColor gainFace = palette().color(QPalette::Button);
    SETUPGAINBUTTON(button(ctl::AgcSetup, QStringLiteral("Setup"), 35, 330, 30, 10), gainFace);
    SETUPGAINBUTTON(button(ctl::GainDown, QStringLiteral("Gain -"), 5, 345, 30, 10), gainFace);
    SETUPGAINBUTTON(button(ctl::GainUp, QStringLiteral("Gain +"), 35, 345, 30, 10), gainFace);
    SETUPGAINBUTTON(button(ctl::GainSet, QStringLiteral("Gain Set"), 5, 355, 30, 10), gainFace);
    SETUPGAINBUTTON(button(ctl::HeaderButton, QStringLiteral("Headers"), 5, 368, 60, 11), gainFace);
    Control(ctl::HeaderButton)->setToolTip(QStringLiteral("Show the decoded headers (Ctrl+H)"));
    auto* gain = new QLineEdit(this);
    place(gain, ctl::Gain, 35, 355, 30, 10);
    gain->setAlignment(Qt::AlignCenter);
    gain->setTextMargins(0, 0, 0, 0);
    gain->setToolTip(QStringLiteral("Display gain, dB"));

    surface_ = new DrawingSurface(this);
    surface_->setObjectName(QString::number(ctl::Surface));
    surface_->OnResized = [this] {
        StopPaging();
        if (file_.FileLoaded) Redraw();
    };
    surface_->OnMouseMove = [this](QPointF p) { ShowTraceHeaders(p); };
    auto* progress = new QProgressBar(this);
    progress->setObjectName(QString::number(ctl::Progress));
    progress->setTextVisible(false);
    progress->hide();
    RoundRectButton* link =
        button(ctl::WebLink, QStringLiteral("Varnel user guide"), 80, 370, 90, 12);
    SETUPHYPERLINK(link);
    link->setToolTip(UserGuidePath());
}

void MainWindow::PlaceDynamicControls() {
    // The surface, the progress bar and the link follow the window's client size.
    const DialogUnits u(font());
    const double w = u.ToUnitsX(width()), h = u.ToUnitsY(height());
    u.Place(surface_, 80, h / 200, w - 90, h - 40);
    u.Place(Control(ctl::Progress), 80, h - 40, w - 90, 15);
    auto* link = static_cast<RoundRectButton*>(Control(ctl::WebLink));
    const int linkWidth = link->fontMetrics().horizontalAdvance(link->text()) + u.X(8);
    link->setGeometry(u.X(80), u.Y(h - 24), linkWidth, u.Y(14));
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PlaceDynamicControls();
}

void MainWindow::CreateShortcuts() {
    auto add = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        QObject::connect(s, &QShortcut::activated, this, std::move(action));
    };
    auto command = [this](int id) {
        return [this, id] { Handle(kMsgCommand, CommandWord(id), 0); };
    };
    add(QKeySequence::Open, command(ctl::Open));
    add(QKeySequence::Save, command(ctl::Bmp));
    add(QKeySequence::Print, command(ctl::Print));
    add(QKeySequence::Quit, command(ctl::End));
    add(QKeySequence(Qt::CTRL | Qt::Key_H), command(ctl::HeaderButton));
    add(QKeySequence(Qt::Key_Plus), command(ctl::GainUp));
    add(QKeySequence(Qt::Key_Equal), command(ctl::GainUp));
    add(QKeySequence(Qt::Key_Minus), command(ctl::GainDown));
    // The arrow keys page like the two buttons, one trace per press (held: the keyboard's
    // repeat).
    add(QKeySequence(Qt::Key_Left), [this] { PageOnce(+1); });
    add(QKeySequence(Qt::Key_Right), [this] { PageOnce(-1); });
}

// ---- Controls ----------------------------------------------------------------------------

QString MainWindow::Text(int id) const {
    if (auto* e = ControlAs<QLineEdit>(id)) return e->text();
    return {};
}

void MainWindow::SetText(int id, const QString& text) {
    if (auto* e = ControlAs<QLineEdit>(id); e && e->text() != text) e->setText(text);
}

bool MainWindow::Checked(int id) const {
    auto* b = ControlAs<QAbstractButton>(id);
    return b && b->isChecked();
}

void MainWindow::SetChecked(int id, bool on) {
    if (auto* b = ControlAs<QAbstractButton>(id)) b->setChecked(on);
}

DisplayControls MainWindow::ReadControls() const {
    DisplayControls c;
    c.TracesPerInch = Text(ctl::TracesPerInch).toStdString();
    c.InchesPerSec = Text(ctl::InchesPerSec).toStdString();
    c.Clip = Text(ctl::Clip).toStdString();
    c.DisplayMode = Checked(ctl::Wiggle)    ? kWiggle
                    : Checked(ctl::VaMinus) ? kVaMinus
                    : Checked(ctl::VaBoth)  ? kVaBoth
                                            : kVaPlus;
    c.GradientFill = Checked(ctl::Gradient);
    c.Filter = Checked(ctl::Filter);
    c.GainMode = Checked(ctl::Agc) ? kAgc : Checked(ctl::Normalised) ? kNormalisedPeak : kFixedGain;
    c.Gain = Text(ctl::Gain).toStdString();
    return c;
}

void MainWindow::ShowControls(const DisplayControls& c) {
    SetText(ctl::TracesPerInch, QString::fromStdString(c.TracesPerInch));
    SetText(ctl::InchesPerSec, QString::fromStdString(c.InchesPerSec));
    SetText(ctl::Clip, QString::fromStdString(c.Clip));
    SetText(ctl::Gain, QString::fromStdString(c.Gain));
    SetChecked(ctl::Gradient, c.GradientFill);
}

DisplayContext MainWindow::Context() {
    return DisplayContext{file_, settings_, page_, surface_->Canvas(), *sink_};
}

void MainWindow::React(int status) {
    switch (static_cast<RedrawStatus>(status)) {
        case RedrawStatus::BadTracesPerInch:
            Control(ctl::TracesPerInch)->setFocus();
            break;
        case RedrawStatus::BadInchesPerSec:
            Control(ctl::InchesPerSec)->setFocus();
            break;
        default:
            break;
    }
    if (headers_) headers_->SetPageTrace(0);
}

void MainWindow::Redraw() {
    StopPaging();
    DisplayControls c = ReadControls();
    DisplayContext ctx = Context();
    const RedrawStatus status = REDRAWWINDOW(ctx, c);
    ShowControls(c);
    React(static_cast<int>(status));
}

void MainWindow::PaintSwatches() {
    static_cast<ColourSwatch*>(Control(ctl::ColourFrom))->SetColour(settings_.ColourFrom);
    static_cast<ColourSwatch*>(Control(ctl::ColourTo))->SetColour(settings_.ColourTo);
}

// ---- The handler ---------------------------------------------------------------------------

std::intptr_t MainWindow::Handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    page_.LeftMargin = page_.TopMargin = 0.5f;
    switch (message) {
        case kMsgInitDialog:
            Initialise();
            return 1;
        case kMsgCommand: {
            const int id = static_cast<int>(wParam & 0xFFFF);
            const int notification = static_cast<int>((wParam >> 16) & 0xFFFF);
            if (notification == 0 || notification == 1) Command(id);
            return 1;
        }
        case kMsgActivate:  // the focus comes back to the control that had it (Qt does this)
            return 0;
        case kMsgDestroy:
            StopPaging();
            return 1;
        default:
            return 0;
    }
}

void MainWindow::Initialise() {
    setWindowIcon(QIcon(IconPixmap(QStringLiteral("SHOT"), QSize(32, 32))));
    for (const auto& pair : kLabelIds) SetText(pair[1], QString());
    SetText(ctl::TracesPerInch, FieldQText(settings_.TracesPerInchText));
    SetText(ctl::InchesPerSec, FieldQText(settings_.InchesPerSecText));
    SetText(ctl::Clip, FieldQText(settings_.ClipText));
    SetText(ctl::Gain, Number(settings_.GainDb));

    SetChecked(ctl::Wiggle, settings_.WiggleOn == 1);
    SetChecked(ctl::VaPlus, settings_.VaPlusOn == 1);
    SetChecked(ctl::VaMinus, settings_.VaMinusOn == 1);
    SetChecked(ctl::VaBoth, settings_.VaBothOn == 1);
    SetChecked(ctl::Gradient, settings_.GradientOn == 1);
    SetChecked(ctl::Filter, settings_.FilterOn == 1);
    SetChecked(ctl::SortTraces, settings_.SortOn == 1);
    const std::int32_t mode = SettingsGainMode(settings_);
    SetChecked(ctl::FixedGain, mode == kFixedGain);
    SetChecked(ctl::Normalised, mode == kNormalisedPeak);
    SetChecked(ctl::Agc, mode == kAgc);
    const float remembered = RememberedGain(settings_, mode);
    SetText(ctl::Gain, Number(remembered));
    page_.GainDb = remembered;

    PaintSwatches();
    auto* bar = ControlAs<QProgressBar>(ctl::Progress);
    bar->reset();
    bar->hide();
    auto* combo = ControlAs<QComboBox>(ctl::Groups);
    combo->clear();
    combo->hide();
    settings_.Reserved300 = 0;
    file_.TraceGroups.clear();
    PlaceDynamicControls();
}

void MainWindow::Command(int id) {
    switch (id) {
        case ctl::Open:
            OpenCommand(QString());
            break;
        case ctl::Left:
        case ctl::Right:
            break;  // paging runs while the button is held
        case ctl::ColourFrom:
        case ctl::ColourTo:
            SwatchCommand(id);
            break;
        case ctl::Wiggle:
        case ctl::VaPlus:
        case ctl::VaMinus:
        case ctl::VaBoth:
        case ctl::Gradient:
            Redraw();
            break;
        case ctl::GainDown:
        case ctl::GainUp:
        case ctl::GainSet:
        case ctl::Filter:
            GainCommand(id);
            break;
        case ctl::FilterSetup:
            SHOWFILTER(this, settings_, prompts_);
            break;
        case ctl::FixedGain:
        case ctl::Normalised:
        case ctl::Agc:
            GainModeCommand(id);
            break;
        case ctl::AgcSetup:
            SHOWAPPLIEDGAIN(this, settings_, prompts_);
            break;
        case ctl::Bmp:
            SaveImage();
            break;
        case ctl::Print:
            PrintPicture();
            break;
        case ctl::Groups:
            GroupJump();
            break;
        case ctl::WebLink:
            WebLink();
            break;
        case ctl::End:
            Exit();
            break;
        case ctl::HeaderButton:
            Headers()->show();
            Headers()->raise();
            break;
        default:
            break;
    }
}

// ---- Commands ------------------------------------------------------------------------------

bool MainWindow::OpenPath(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    return OpenCommand(path);
}

bool MainWindow::OpenCommand(const QString& givenPath) {
    if (opening_) return false;  // a load pumps the progress bar's paint events, nothing else
    StopPaging();
    // The three boxes pass through their 4-character settings fields.
    SetField(settings_.TracesPerInchText, Text(ctl::TracesPerInch).toStdString());
    SetField(settings_.InchesPerSecText, Text(ctl::InchesPerSec).toStdString());
    SetField(settings_.ClipText, Text(ctl::Clip).toStdString());
    settings_.SortOn = Checked(ctl::SortTraces) ? 1 : 0;
    const double clip = TextValue(settings_.ClipText);
    if (!(clip > 0 && clip < 5)) {
        SetField(settings_.ClipText, "1");
        SetText(ctl::Clip, QStringLiteral("1"));
    }
    const double tpi = TextValue(settings_.TracesPerInchText);
    if (!(tpi > 0) || !std::isfinite(tpi)) {
        Control(ctl::TracesPerInch)->setFocus();
        return false;
    }
    const double ips = TextValue(settings_.InchesPerSecText);
    if (!(ips > 0) || !std::isfinite(ips)) {
        Control(ctl::InchesPerSec)->setFocus();
        return false;
    }

    LoadOptions options;
    options.RemoveMean = settings_.RemoveMean == 1;
    std::string chosen;
    std::string folder(TrimBlanks(FieldText(settings_.LastDataFolder)));
    opening_ = true;
    sink_->BeginLoad();
    std::int32_t result;
    if (givenPath.isEmpty()) {
        result = OPENANDLOAD(chosen, folder, file_, options, *sink_);
    } else {
        chosen = QFileInfo(givenPath.trimmed()).filePath().toStdString();
        result = chosen.empty() ? -1 : LoadInto(file_, chosen, options, *sink_);
        char parent[256];
        if (!chosen.empty() && PATHFROM(chosen.c_str(), parent, sizeof parent) < 256)
            folder = parent;
    }
    sink_->EndLoad(result == 0);
    opening_ = false;
    if (!chosen.empty()) SetField(settings_.LastDataFolder, folder);
    if (result < 0) {
        // A cancelled chooser is not a failure; a rejected file leaves the one on display.
        if (!TrimBlanks(chosen).empty()) prompts_.Message(this, QStringLiteral("Cannot load file"));
        return false;
    }

    fileName_ = chosen;
    page_.FileName = chosen;
    if (settings_.SortOn == 1) SORTTRACES(file_, *sink_);
    ShowFileInfo();
    surface_->Clear();
    DisplayControls c = ReadControls();
    DisplayContext ctx = Context();
    const RedrawStatus status = OpenPage(ctx, c);
    ShowControls(c);
    React(static_cast<int>(status));
    if (headers_) headers_->SetRecord(QString::fromStdString(chosen), file_);
    return true;
}

void MainWindow::ShowFileInfo() {
    SetText(ctl::SampleRate, Number(file_.SampleInterval));
    SetText(
        ctl::RecordLength,
        Number(static_cast<double>(file_.SampleInterval) * file_.SamplesPerTrace, kDoubleDigits));
    SetText(ctl::TotalTraces, Number(file_.TraceCount, kDoubleDigits));
    SetText(ctl::FileNumber, QString::fromStdString(file_.FileNumberText));
    SetText(ctl::TotalSeis, Number(file_.SeisTraceCount, kDoubleDigits));
    SetText(ctl::TotalAux, Number(file_.AuxTraceCount, kDoubleDigits));
}

void MainWindow::SwatchCommand(int id) {
    std::int32_t& colour = id == ctl::ColourFrom ? settings_.ColourFrom : settings_.ColourTo;
    const std::int32_t chosen = ChooseColour(this, colour, true, prompts_);
    if (chosen == -1) return;  // cancelled: the old colour stays
    colour = chosen;
    PaintSwatches();
    Redraw();
}

void MainWindow::GainCommand(int id) {
    StopPaging();
    DisplayControls c = ReadControls();
    DisplayContext ctx = Context();
    RedrawStatus status;
    if (id == ctl::GainDown)
        status = GainDown(ctx, c);
    else if (id == ctl::GainUp)
        status = GainUp(ctx, c);
    else
        status = GainSet(ctx, c);
    ShowControls(c);
    React(static_cast<int>(status));
}

void MainWindow::GainModeCommand(int id) {
    StopPaging();
    const std::int32_t mode = id == ctl::Agc          ? kAgc
                              : id == ctl::Normalised ? kNormalisedPeak
                                                      : kFixedGain;
    DisplayControls c = ReadControls();
    DisplayContext ctx = Context();
    const RedrawStatus status = SelectGainMode(ctx, c, mode);
    ShowControls(c);
    React(static_cast<int>(status));
}

void MainWindow::GroupJump() {
    StopPaging();
    if (!file_.FileLoaded) return;
    DisplayControls c = ReadControls();
    DisplayContext ctx = Context();
    const RedrawStatus status =
        JumpToTraceGroup(ctx, c, ControlAs<QComboBox>(ctl::Groups)->currentText().toStdString());
    ShowControls(c);
    React(static_cast<int>(status));
}

QString MainWindow::UserGuidePath() {
    // Installed beside the program, else in the source tree the program was built from.
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        app + QStringLiteral("/../share/doc/varnel/user-guide.html"),
        app + QStringLiteral("/../share/doc/varnel/user-guide.md"),
#ifdef VARNEL_SOURCE_DOCS
        QStringLiteral(VARNEL_SOURCE_DOCS "/user-guide.md"),
#endif
    };
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return QFileInfo(c).canonicalFilePath();
    return candidates.back();
}

void MainWindow::WebLink() {
    const QString guide = UserGuidePath();
    if (!QFileInfo::exists(guide) || !prompts_.OpenUrl(QUrl::fromLocalFile(guide)))
        prompts_.Message(this, QStringLiteral("Network Problem, Cannot connect to site"));
}

void MainWindow::SaveImage() {
    if (!file_.FileLoaded) return;
    StopPaging();
    SHOWSAVEIMAGE(this, settings_, surface_->Image(), prompts_);
}

void MainWindow::PrintPicture() {
    if (!file_.FileLoaded) return;
    StopPaging();
    varnel::PrintPicture(this, surface_->Image(), prompts_);
}

void MainWindow::Exit() {
    StopPaging();
    if (!exited_) {
        // What the window shows is what the next start shows.
        SetField(settings_.TracesPerInchText, Text(ctl::TracesPerInch).toStdString());
        SetField(settings_.InchesPerSecText, Text(ctl::InchesPerSec).toStdString());
        SetField(settings_.ClipText, Text(ctl::Clip).toStdString());
        const DisplayControls c = ReadControls();
        settings_.WiggleOn = c.DisplayMode == kWiggle;
        settings_.VaPlusOn = c.DisplayMode == kVaPlus;
        settings_.VaMinusOn = c.DisplayMode == kVaMinus;
        settings_.VaBothOn = c.DisplayMode == kVaBoth;
        settings_.GradientOn = c.GradientFill ? 1 : 0;
        settings_.FilterOn = c.Filter ? 1 : 0;
        settings_.SortOn = Checked(ctl::SortTraces) ? 1 : 0;
        settings_.FixedGainOn = c.GainMode == kFixedGain;
        settings_.NormalisedOn = c.GainMode == kNormalisedPeak;
        settings_.AgcOn = c.GainMode == kAgc;
        // A gain a float cannot hold would make the whole file unreadable next time.
        const auto gain = static_cast<float>(TextValue(c.Gain));
        if (std::isfinite(gain)) {
            settings_.GainDb = gain;
            RememberedGain(settings_, c.GainMode) = gain;
        }
        const std::string problem = WriteDisplaySettings(settingsPath_, settings_);
        if (!problem.empty())
            prompts_.Message(this, QString::fromStdString(problem) +
                                       QStringLiteral("\nYour display settings were not saved."));
        exited_ = true;
    }
    if (headers_) headers_->close();
    done(QDialog::Accepted);
}

void MainWindow::reject() { Exit(); }

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // Escape does not close the viewer; "End" and the window's close box do.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

// ---- Paging --------------------------------------------------------------------------------

bool MainWindow::Paging() const { return pagingTimer_->isActive(); }

void MainWindow::StartPaging(int direction) {
    if (!file_.FileLoaded) return;
    pagingDirection_ = direction;
    page_.PagingLeftActive = direction > 0;
    page_.PagingRightActive = direction < 0;
    PagingStep();  // the first step at once
    if (page_.PagingLeftActive || page_.PagingRightActive) pagingTimer_->start();
}

void MainWindow::StopPaging() {
    pagingTimer_->stop();
    page_.PagingLeftActive = page_.PagingRightActive = 0;
    pagingDirection_ = 0;
}

void MainWindow::PagingStep() {
    DisplayContext ctx = Context();
    const bool more =
        pagingDirection_ > 0 ? PageLeftStep(ctx) : pagingDirection_ < 0 && PageRightStep(ctx);
    if (!more) StopPaging();
}

void MainWindow::PageOnce(int direction) {
    if (!file_.FileLoaded || Paging()) return;
    DisplayContext ctx = Context();
    if (direction > 0)
        PageLeftStep(ctx);
    else
        PageRightStep(ctx);
    page_.PagingLeftActive = page_.PagingRightActive = 0;
}

// ---- Headers -------------------------------------------------------------------------------

std::int32_t MainWindow::TraceAt(QPointF p) const {
    if (!file_.FileLoaded || !(page_.TracesPerInch > 0) || !(page_.ResolutionX > 0)) return 0;
    // Trace t sits on its axis (t - PageFirstTrace + 1) spacings right of the margin.
    const double slot = (p.x() / page_.ResolutionX - page_.LeftMargin) * page_.TracesPerInch;
    const auto t = static_cast<std::int32_t>(std::lround(slot)) - 1 + page_.PageFirstTrace;
    if (t < std::max(1, page_.PageFirstTrace) ||
        t > std::min(page_.PageLastTrace, file_.TraceCount))
        return 0;
    return t;
}

HeaderWindow* MainWindow::Headers() {
    if (!headers_) {
        headers_ = new HeaderWindow(this);
        if (file_.FileLoaded) headers_->SetRecord(QString::fromStdString(fileName_), file_);
    }
    return headers_;
}

void MainWindow::ShowTraceHeaders(QPointF p) {
    if (headers_ && headers_->isVisible()) headers_->SetPageTrace(TraceAt(p));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    e->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // Opened once the drop has finished, so that the source is not kept waiting.
    QTimer::singleShot(0, this, [this, path] { OpenPath(path); });
}

// ---- Entry points --------------------------------------------------------------------------

int SHOWDIALOG(QWidget* parent, const DisplaySettings& settings, const std::string& settingsPath,
               const QString& initialFile) {
    MainWindow window(settings, settingsPath, CurrentPrompts(), parent);
    if (!initialFile.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.OpenPath(initialFile); });
    return window.exec();
}

std::intptr_t SHOWDIALOGPROC(MainWindow* window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    return window ? window->Handle(message, wParam, lParam) : 0;
}

}  // namespace varnel
