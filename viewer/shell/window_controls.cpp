/*
 * Builds and lays out the main window's controls. kPanel describes the left panel from top to
 * bottom in dialog units. PanelBuilder turns each row into a widget, records it in
 * WindowControls::ById under its control id, and connects its click, Enter or choice to the
 * command callback with that id. MakeWindowControls then fetches typed pointers from ById and
 * creates the controls right of the panel, which PlaceDynamicControls positions from the window's
 * current size. ColourSwatch is the clickable colour frame that the panel's Swatch rows create.
 */
#include "shell/window_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "display/colour_maps.h"
#include "shell/dialog_units.h"
#include "shell/drawing_surface.h"
#include "shell/rr_button.h"

namespace varnel {

// A sunken panel that fills its background with the palette's Window colour, so SetColour only has
// to change the palette. Tab focus lets the keyboard reach it.
ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// Red is taken from the low byte, green from the next and blue from the third; the top byte is
// ignored. For example, 0x0000FF is pure red and 0xFF0000 is pure blue.
void ColourSwatch::SetColour(std::int32_t windowsColour) {
    const auto c = static_cast<std::uint32_t>(windowsColour);
    QPalette p = palette();
    p.setColor(QPalette::Window,
               QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF)));
    setPalette(p);
    update();
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* e) {
    // Fires only when the left button is released inside the swatch, so pressing and dragging off
    // cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick();
}

// Space and Return act as a click; every other key goes to QFrame's own handler.
void ColourSwatch::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && OnClick) {
        OnClick();
        return;
    }
    QFrame::keyPressEvent(e);
}

namespace {

enum class Kind {
    IconButton,    // a round-rect button with an icon of the viewer's resources
    PlainButton,   // a round-rect button on the system background
    Check,         // a tick box
    Receivers,     // the receiver-line list
    Label,         // a caption left of its box
    FactBox,       // a fact of the record: shown, not edited
    ScaleBox,      // an edited page scale
    GainBox,       // the gain in dB
    Swatch,        // a colour swatch
    DisplayModes,  // a button for each row of kDisplayModes, one under the other
    GainModes,     // a button for each row of kGainModes, and the "Setup" button a row names
    ColourMaps,    // a list of the rows of kColourMaps
};

// One control of the panel down the left, top to bottom, in dialog units. `Down` is how far
// below the previous control's top it sits (0: beside it). The order is the keyboard's tab
// order.
struct PanelRow {
    // Decides which widget, or run of widgets, Add builds for the row.
    Kind What;
    // The control id that ById, the object name and the command all use. It is 0 for the two mode
    // rows, whose buttons take the ids from their own tables.
    int Id;
    const char* Text;
    // Down is relative to the previous row's top and may be negative. X and Width are in dialog
    // units from the window's left edge.
    double Down, X, Width, Height;
    const char* Icon = nullptr;
    // Applied after the row is built, to the control registered under Id.
    const char* Tip = nullptr;
};

// The step between mode buttons, which Add also uses to undo the last step after each run.
constexpr double kModeRowHeight = 10;  // each mode button under the one before

// Tracing the end of the table: Gain Set sits 10 below Gain -, Headers 12 below that, Spectrum 12
// further, and Plot beside Spectrum. The Gain box's Down of -24 therefore lands exactly on Gain
// Set's top, at X 35 beside its 30-unit width.
constexpr PanelRow kPanel[] = {
    {Kind::IconButton, ctl::Open, "Open", 5, 5, 70, 15, "OPEN"},
    {Kind::IconButton, ctl::Bmp, "BMP", 15, 5, 70, 15, "BMP"},
    {Kind::IconButton, ctl::Print, "Print", 15, 5, 70, 15, "PRINT"},
    {Kind::IconButton, ctl::End, "End", 15, 5, 70, 15, "EXIT"},
    {Kind::IconButton, ctl::Left, "", 16, 15, 25, 20, "LEFT",
     "Hold to bring in higher trace numbers"},
    {Kind::IconButton, ctl::Right, "", 0, 40, 25, 20, "RIGHT",
     "Hold to bring in lower trace numbers"},
    {Kind::Check, ctl::SortTraces, "Sort Traces", 18, 5, 70, 10},
    {Kind::Receivers, ctl::Groups, "", 15, 5, 70, 12, nullptr,
     "Receiver line: the page starts at its first trace"},
    {Kind::Label, ctl::FileNumberLabel, "File Number", 15, 5, 50, 10},
    {Kind::FactBox, ctl::FileNumber, "", 0, 55, 20, 10},
    {Kind::Label, ctl::SampleRateLabel, "Sample Rate", 10, 5, 50, 10},
    {Kind::FactBox, ctl::SampleRate, "", 0, 55, 20, 10},
    {Kind::Label, ctl::RecordLengthLabel, "Record Length", 10, 5, 50, 10},
    {Kind::FactBox, ctl::RecordLength, "", 0, 55, 20, 10},
    {Kind::Label, ctl::TotalTracesLabel, "Total Traces", 10, 5, 50, 10},
    {Kind::FactBox, ctl::TotalTraces, "", 0, 55, 20, 10},
    {Kind::Label, ctl::TotalSeisLabel, "Total Seis", 10, 5, 50, 10},
    {Kind::FactBox, ctl::TotalSeis, "", 0, 55, 20, 10},
    {Kind::Label, ctl::TotalAuxLabel, "Total Aux", 10, 5, 50, 10},
    {Kind::FactBox, ctl::TotalAux, "", 0, 55, 20, 10},
    {Kind::Label, ctl::TraceQc, "", 10, 5, 73, 10, nullptr,
     "Trace QC: dead, NaN/Inf, clipped, noisy and weak traces, marked above each trace"},
    {Kind::Label, ctl::TracesPerInchLabel, "Traces/Inch X", 12, 5, 50, 10},
    {Kind::ScaleBox, ctl::TracesPerInch, "", 0, 55, 20, 10},
    {Kind::Label, ctl::InchesPerSecLabel, "Inches/Sec Y", 10, 5, 50, 10},
    {Kind::ScaleBox, ctl::InchesPerSec, "", 0, 55, 20, 10},
    {Kind::Label, ctl::ClipLabel, "Clip", 10, 5, 50, 10},
    {Kind::ScaleBox, ctl::Clip, "", 0, 55, 20, 10},
    {Kind::Check, ctl::FitTime, "Fit", 11, 5, 30, 10, nullptr,
     "Scale time so that the whole record (or the zoomed range) fills the page"},
    {Kind::PlainButton, ctl::WholeRecord, "Whole", 0, 35, 40, 10, nullptr,
     "Show the whole record again (Esc); Ctrl+wheel or a drag down the time labels zooms"},
    {Kind::DisplayModes, 0, "", 11, 5, 70, 10},
    {Kind::ColourMaps, ctl::ColourMap, "", 10, 5, 45, 11, nullptr,
     "Colour map of the density display"},
    {Kind::Check, ctl::OverlayWiggle, "Wiggle", 0, 52, 26, 11, nullptr,
     "Draw the wiggle over the density display"},
    {Kind::Check, ctl::Gradient, "Gradient Fill", 11, 5, 70, 10},
    {Kind::Swatch, ctl::ColourFrom, "", 12, 5, 25, 15, nullptr, "Fill colour (gradient start)"},
    {Kind::Swatch, ctl::ColourTo, "", 0, 40, 25, 15, nullptr, "Gradient end colour"},
    {Kind::Check, ctl::Filter, "Filter", 15, 5, 30, 10},
    {Kind::PlainButton, ctl::FilterSetup, "Setup", 0, 35, 30, 10},
    {Kind::GainModes, 0, "", 10, 5, 70, 10},
    {Kind::PlainButton, ctl::GainDown, "Gain -", 15, 5, 30, 10},
    {Kind::PlainButton, ctl::GainUp, "Gain +", 0, 35, 30, 10},
    {Kind::PlainButton, ctl::GainSet, "Gain Set", 10, 5, 30, 10},
    {Kind::PlainButton, ctl::HeaderButton, "Headers", 12, 5, 60, 11, nullptr,
     "Show the decoded headers (Ctrl+H)"},
    {Kind::PlainButton, ctl::Spectrum, "Spectrum", 12, 5, 35, 11, nullptr,
     "Amplitude spectrum of the page, a trace or a run of traces"},
    {Kind::PlainButton, ctl::HeaderPlot, "Plot", 0, 42, 33, 11, nullptr,
     "Plot a trace header value across the page's traces"},
    // Beside "Gain Set", made after "Headers" as the tab order has always had it.
    {Kind::GainBox, ctl::Gain, "", -24, 35, 30, 10, nullptr, "Display gain, dB"},
};

// Builds the panel, row by row.
class PanelBuilder {
  public:
    // command_ is held only by reference, so the caller's function must outlive the builder.
    // Sender copies it into every connection it makes.
    PanelBuilder(QWidget& window, const std::function<void(int)>& command, WindowControls& out)
        : w_(window), u_(window.font()), command_(command), out_(out) {}

    void Add(const PanelRow& row) {
        // y_ always holds the top of the current row in dialog units, and each row's Down moves it
        // first.
        y_ += row.Down;
        switch (row.What) {
            case Kind::IconButton:
                SETUPBUTTON(QString::fromLatin1(row.Icon), Button(row));
                break;
            case Kind::PlainButton:
                SETUPGAINBUTTON(Button(row), w_.palette().color(QPalette::Button));
                break;
            case Kind::Check: {
                auto* c = Place(new QCheckBox(QString::fromLatin1(row.Text), &w_), row);
                Fit(c, row.X);
                // Connected to clicked, which Qt emits for user clicks but not for setChecked, so
                // setting a box from code sends no command.
                QObject::connect(c, &QCheckBox::clicked, &w_, Sender(row.Id));
                break;
            }
            case Kind::Receivers:
                Receivers(row);
                break;
            case Kind::Label:
                Place(new QLabel(QString::fromLatin1(row.Text), &w_), row);
                break;
            case Kind::FactBox: {
                QLineEdit* box = Box(row);
                // Fact boxes take no focus, so Tab skips them, and their blue text marks them as
                // shown rather than edited.
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
                box->setStyleSheet(QStringLiteral("color: #0000c0"));
                break;
            }
            case Kind::ScaleBox:
                // Enter applies the box at once.
                QObject::connect(Box(row), &QLineEdit::returnPressed, &w_, Sender(row.Id));
                break;
            case Kind::GainBox:
                // The gain box is only centred; unlike a scale box, Enter in it sends no command.
                Box(row)->setAlignment(Qt::AlignCenter);
                break;
            case Kind::Swatch: {
                auto* s = Place(new ColourSwatch(&w_), row);
                s->OnClick = Sender(row.Id);
                break;
            }
            case Kind::DisplayModes:
                // Each mode button sits kModeRowHeight below the one before. The last step is then
                // taken back, so with three modes starting at y the buttons are at y, y+10 and
                // y+20, y_ ends at y+20, and the next row's Down counts from the last button.
                for (const DisplayModeRow& m : kDisplayModes) {
                    out_.DisplayModes.push_back(
                        Radio(row, m.Control, m.Caption, row.Width, modes_));
                    y_ += kModeRowHeight;
                }
                y_ -= kModeRowHeight;
                break;
            case Kind::ColourMaps: {
                auto* list = Place(new QComboBox(&w_), row);
                for (const ColourMapRow& m : kColourMaps)
                    list->addItem(QString::fromUtf8(m.Caption.data(),
                                                    static_cast<qsizetype>(m.Caption.size())),
                                  m.Code);
                // Connected to activated, which only a user's choice emits, not a setCurrentIndex
                // call from code.
                QObject::connect(list, &QComboBox::activated, &w_, Sender(row.Id));
                break;
            }
            case Kind::GainModes:
                for (const GainModeRow& m : kGainModes) {
                    // A mode with a setup button or a number box leaves it room on its row.
                    const double width = m.SetupControl  ? kSetupX - row.X
                                         : m.Box.Control ? kModeBoxX - row.X
                                                         : row.Width;
                    out_.GainModes.push_back(Radio(row, m.Control, m.Caption, width, gains_));
                    // One entry per gain mode, null where the mode has no box, so the indexes stay
                    // aligned with GainModes.
                    out_.GainModeBoxes.push_back(m.Box.Control ? ModeBox(row, m.Box) : nullptr);
                    // The setup button shares the mode button's top (Down 0), at X 35 with a width
                    // of 30.
                    if (m.SetupControl)
                        SETUPGAINBUTTON(Button({Kind::PlainButton, m.SetupControl, "Setup", 0,
                                                kSetupX, 30, row.Height}),
                                        w_.palette().color(QPalette::Button));
                    y_ += kModeRowHeight;
                }
                y_ -= kModeRowHeight;
                break;
        }
        // Only rows that register their own id can carry a Tip; the mode rows, whose Id is 0,
        // carry none.
        if (row.Tip) out_.ById[row.Id]->setToolTip(QString::fromLatin1(row.Tip));
        // Tracks the lowest bottom edge reached. A later row that moves up, such as the Gain box,
        // never raises it.
        bottom_ = std::max(bottom_, y_ + row.Height);
    }

    double Bottom() const { return bottom_; }

  private:
    static constexpr double kSetupX = 35;
    static constexpr double kModeBoxX = 57;  // a mode's number box: right of its caption, ending with the scale boxes

    template <typename T>
    T* Place(T* w, const PanelRow& row, double width = -1) {
        w->setObjectName(QString::number(row.Id));
        u_.Place(w, row.X, y_, width < 0 ? row.Width : width, row.Height);
        out_.ById[row.Id] = w;
        return w;
    }

    std::function<void()> Sender(int id) const {
        // The std::function is copied into the lambda, so the connection keeps working after the
        // builder is gone.
        return [command = command_, id] { command(id); };
    }

    RoundRectButton* Button(const PanelRow& row) {
        auto* b = Place(new RoundRectButton(row.Id, QString::fromLatin1(row.Text), &w_), row);
        QObject::connect(b, &QAbstractButton::clicked, &w_, Sender(row.Id));
        return b;
    }

    QLineEdit* Box(const PanelRow& row) {
        auto* box = Place(new QLineEdit(&w_), row);
        box->setTextMargins(0, 0, 0, 0);
        return box;
    }

    QLineEdit* ModeBox(const PanelRow& row, const GainModeBox& b) {
        // Placed beside its mode button at X 57 with a width of 18, so it ends at 75, the same
        // right edge as the scale boxes (55 + 20).
        auto* box = Box({Kind::ScaleBox, b.Control, "", 0, kModeBoxX, 18, row.Height});
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(QString::fromLatin1(b.Tip));
        QObject::connect(box, &QLineEdit::returnPressed, &w_, Sender(b.Control));
        return box;
    }

    QRadioButton* Radio(const PanelRow& row, int id, std::string_view caption, double width,
                        QButtonGroup*& group) {
        // One exclusive QButtonGroup is created lazily for each run, and each button is added with
        // its control id as its group id.
        if (!group) group = new QButtonGroup(&w_);
        auto* r = new QRadioButton(
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), &w_);
        r->setObjectName(QString::number(id));
        // Placed directly rather than through Place, because the id comes from the mode table and
        // not from the row.
        u_.Place(r, row.X, y_, width, row.Height);
        out_.ById[id] = r;
        Fit(r, row.X);
        group->addButton(r, id);
        QObject::connect(r, &QRadioButton::clicked, &w_, Sender(id));
        return r;
    }

    void Receivers(const PanelRow& row) {
        auto* groups = Place(new QComboBox(&w_), row);
        // Typing is allowed but never adds an item, so typed text stays only as the current text
        // GroupJump reads.
        groups->setEditable(true);
        groups->setInsertPolicy(QComboBox::NoInsert);
        // As many items as fit in 265 dialog units at the font's line height plus 4 pixels. Both
        // max calls keep the count, and the divisor, at 1 or more.
        groups->setMaxVisibleItems(
            std::max(1, u_.Y(265) / std::max(1, groups->fontMetrics().height() + 4)));
        QObject::connect(groups, &QComboBox::activated, &w_, Sender(row.Id));
    }

    // A caption wider than its place in the dialog font gets room up to the panel's edge.
    void Fit(QWidget* w, double x) const {
        // The panel's edge at 78 units. Only a control whose right side is still left of it is
        // widened, never past the edge and never beyond its size hint.
        const int edge = u_.X(78);
        if (w->x() + w->width() < edge && w->sizeHint().width() > w->width())
            w->resize(std::min(w->sizeHint().width(), edge - u_.X(x)), w->height());
    }

    QWidget& w_;
    const DialogUnits u_;
    const std::function<void(int)>& command_;
    WindowControls& out_;
    // One group for the display-mode radio buttons and one for the gain-mode radio buttons, made
    // by Radio on first use and owned by the window.
    QButtonGroup* modes_ = nullptr;
    QButtonGroup* gains_ = nullptr;
    double y_ = 0;
    // The lowest edge of any row so far, in dialog units, which becomes
    // WindowControls::PanelBottom.
    double bottom_ = 0;
};

// The survey bar, right of the link under the page: a button a row, in this order, then
// the record's place in its folder.
struct SurveyButton {
    int Id;
    const char* Text;
    // Also read by PlaceDynamicControls at the same index, so the order of kSurveyBar and
    // SurveyBar must match.
    double Width;  // dialog units
    const char* Tip;
};
constexpr SurveyButton kSurveyBar[] = {
    {ctl::PreviousRecord, "< Record", 40,
     "Open the previous record of this folder, keeping the page, zoom and settings "
     "(Ctrl+PgUp)"},
    {ctl::NextRecord, "Record >", 40,
     "Open the next record of this folder, keeping the page, zoom and settings (Ctrl+PgDn)"},
    {ctl::WatchFolder, "Watch", 35,
     "Follow a folder a recorder writes into: each new record opens once it is complete"},
};

template <typename T>
T* Typed(const WindowControls& c, int id) {
    // at() throws when no control was registered under id. The static_cast assumes the widget
    // stored there really is a T.
    return static_cast<T*>(c.ById.at(id));
}

}  // namespace

// Builds the panel rows, then fetches the typed pointers, then creates the controls right of the
// panel. Apart from the link's first place, these are given no geometry here, so
// PlaceDynamicControls must run before they show correctly.
WindowControls MakeWindowControls(QWidget& window, const std::function<void(int)>& command) {
    WindowControls c;
    PanelBuilder panel(window, command, c);
    for (const PanelRow& row : kPanel) panel.Add(row);
    c.PanelBottom = panel.Bottom();

    c.TracesPerInch = Typed<QLineEdit>(c, ctl::TracesPerInch);
    c.InchesPerSec = Typed<QLineEdit>(c, ctl::InchesPerSec);
    c.Clip = Typed<QLineEdit>(c, ctl::Clip);
    c.Gain = Typed<QLineEdit>(c, ctl::Gain);
    c.FileNumber = Typed<QLineEdit>(c, ctl::FileNumber);
    c.SampleRate = Typed<QLineEdit>(c, ctl::SampleRate);
    c.RecordLength = Typed<QLineEdit>(c, ctl::RecordLength);
    c.TotalTraces = Typed<QLineEdit>(c, ctl::TotalTraces);
    c.TotalSeis = Typed<QLineEdit>(c, ctl::TotalSeis);
    c.TotalAux = Typed<QLineEdit>(c, ctl::TotalAux);
    c.SortTraces = Typed<QCheckBox>(c, ctl::SortTraces);
    c.Gradient = Typed<QCheckBox>(c, ctl::Gradient);
    c.Filter = Typed<QCheckBox>(c, ctl::Filter);
    c.FitTime = Typed<QCheckBox>(c, ctl::FitTime);
    c.Groups = Typed<QComboBox>(c, ctl::Groups);
    c.ColourMap = Typed<QComboBox>(c, ctl::ColourMap);
    c.OverlayWiggle = Typed<QCheckBox>(c, ctl::OverlayWiggle);
    c.ColourFrom = Typed<ColourSwatch>(c, ctl::ColourFrom);
    c.ColourTo = Typed<ColourSwatch>(c, ctl::ColourTo);
    c.Left = Typed<RoundRectButton>(c, ctl::Left);
    c.Right = Typed<RoundRectButton>(c, ctl::Right);
    c.TraceQc = Typed<QLabel>(c, ctl::TraceQc);

    // Right of the panel, following the window's size (PlaceDynamicControls).
    c.Surface = new DrawingSurface(&window);
    c.Surface->setObjectName(QString::number(ctl::Surface));
    c.ById[ctl::Surface] = c.Surface;
    c.Progress = new QProgressBar(&window);
    c.Progress->setObjectName(QString::number(ctl::Progress));
    c.Progress->setTextVisible(false);
    // Stays hidden until a record loads.
    c.Progress->hide();
    c.ById[ctl::Progress] = c.Progress;
    c.TimeScroll = new QScrollBar(Qt::Vertical, &window);
    c.TimeScroll->setObjectName(QString::number(ctl::TimeScroll));
    c.TimeScroll->hide();
    c.ById[ctl::TimeScroll] = c.TimeScroll;
    c.StatusLine = new QLabel(&window);
    c.StatusLine->setObjectName(QString::number(ctl::StatusLine));
    // Plain text, so record text containing markup is shown as it is.
    c.StatusLine->setTextFormat(Qt::PlainText);
    c.ById[ctl::StatusLine] = c.StatusLine;
    c.Messages = new QPlainTextEdit(&window);
    c.Messages->setObjectName(QString::number(ctl::Messages));
    c.Messages->setReadOnly(true);
    c.Messages->setFocusPolicy(Qt::ClickFocus);
    c.Messages->setPlaceholderText(QStringLiteral("Messages from loading appear here"));
    c.Messages->setToolTip(QStringLiteral("What the loader noticed in the record on display"));
    c.ById[ctl::Messages] = c.Messages;
    const DialogUnits u(window.font());
    c.WebLink = new RoundRectButton(ctl::WebLink, QStringLiteral("Varnel user guide"), &window);
    c.WebLink->setObjectName(QString::number(ctl::WebLink));
    // A first place only; PlaceDynamicControls sets the link's geometry again from the window's
    // size and the text's width.
    u.Place(c.WebLink, 80, 370, 90, 12);
    QObject::connect(c.WebLink, &QAbstractButton::clicked, &window,
                     [command] { command(ctl::WebLink); });
    SETUPHYPERLINK(c.WebLink);
    c.ById[ctl::WebLink] = c.WebLink;
    // Buttons are appended in kSurveyBar order, which PlaceDynamicControls relies on when it
    // indexes both arrays with the same i.
    for (const SurveyButton& b : kSurveyBar) {
        auto* button = new RoundRectButton(b.Id, QString::fromLatin1(b.Text), &window);
        button->setObjectName(QString::number(b.Id));
        button->setToolTip(QString::fromLatin1(b.Tip));
        SETUPGAINBUTTON(button, window.palette().color(QPalette::Button));
        QObject::connect(button, &QAbstractButton::clicked, &window,
                         [command, id = b.Id] { command(id); });
        c.ById[b.Id] = button;
        c.SurveyBar.push_back(button);
    }
    c.RecordPlace = new QLabel(&window);
    c.RecordPlace->setObjectName(QString::number(ctl::RecordPlace));
    c.RecordPlace->setTextFormat(Qt::PlainText);
    c.ById[ctl::RecordPlace] = c.RecordPlace;
    return c;
}

void PlaceDynamicControls(QWidget& window, const WindowControls& c) {
    const DialogUnits u(window.font());
    // Works from the window's size in dialog units, from the bottom up. For h = 400, surfaceBottom
    // is 400 - 26 - 20 - 10 = 344, so the surface runs from 2 to 344, the status line from 345
    // with height 9, the messages from 354 with height 19, and the link row sits at 376.
    const double w = u.ToUnitsX(window.width()), h = u.ToUnitsY(window.height());
    constexpr double kScrollWidth = 9, kStatus = 10, kMessages = 20;
    const double surfaceBottom = h - 26 - kMessages - kStatus;
    // For w = 600 the surface is 600 - 90 - 9 = 501 units wide from X 80, and the scroll bar takes
    // 581 to 590, leaving 10 units on the right.
    u.Place(c.Surface, 80, h / 200, w - 90 - kScrollWidth, surfaceBottom - h / 200);
    u.Place(c.TimeScroll, 80 + w - 90 - kScrollWidth, h / 200, kScrollWidth,
            surfaceBottom - h / 200);
    u.Place(c.StatusLine, 80, surfaceBottom + 1, w - 90, kStatus - 1);
    u.Place(c.Messages, 80, surfaceBottom + kStatus, w - 90, kMessages - 1);
    // Over the status line while a record loads.
    u.Place(c.Progress, 80, surfaceBottom, w - 90, kStatus);
    // The link is as wide as its text plus 8 units, not the 90 it was first given.
    const int linkWidth = c.WebLink->fontMetrics().horizontalAdvance(c.WebLink->text()) + u.X(8);
    c.WebLink->setGeometry(u.X(80), u.Y(h - 24), linkWidth, u.Y(14));
    // The survey bar starts 8 units right of the link, and each button is followed by a gap of 3
    // units.
    int x = c.WebLink->geometry().right() + u.X(8);
    for (std::size_t i = 0; i < c.SurveyBar.size(); ++i) {
        c.SurveyBar[i]->setGeometry(x, u.Y(h - 23), u.X(kSurveyBar[i].Width), u.Y(12));
        x += u.X(kSurveyBar[i].Width + 3);
    }
    // Starts 3 units past the last button and ends 10 units from the window's right edge. In a
    // narrow window the width goes to 0, never negative.
    c.RecordPlace->setGeometry(x + u.X(3), u.Y(h - 23), std::max(0, window.width() - x - u.X(13)),
                               u.Y(12));
}

}  // namespace varnel
