// The main window's time axis (Fit, the scroll bar, the wheel, zooming), the status line
// with the cursor readout, the page keys, the load's messages panel and the window's place.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "display/cursor_readout.h"
#include "display/time_axis.h"
#include "loader/header_records.h"
#include "shell/drawing_surface.h"
#include "shell/main_window.h"

namespace varnel {

namespace {

// Ctrl+wheel multiplies the shown length by 0.8 raised to the number of notches. On a 1000 ms
// view, one notch in gives 800 ms and one notch out gives 1250 ms.
constexpr double kZoomStep = 0.8;  // of the shown range per wheel notch

}  // namespace

// The surface starts a time drag only where OnTimeLabels accepts the press point.
void MainWindow::ConnectTimeAxis() {
    QObject::connect(controls_.TimeScroll, &QScrollBar::valueChanged, this,
                     [this](int v) { ScrollTimeTo(v); });
    DrawingSurface* s = controls_.Surface;
    s->OnWheel = [this](QPointF p, double notches, Qt::KeyboardModifiers keys) {
        Wheel(p, notches, keys);
    };
    s->StartsTimeDrag = [this](QPointF p) { return OnTimeLabels(p); };
    s->OnTimeDrag = [this](QPointF from, QPointF to) { DragTime(from, to); };
}

// The scroll bar (in ms) and the status line follow the page after each redraw.
void MainWindow::ShowTimeAxis() {
    QScrollBar* bar = controls_.TimeScroll;
    // Without the blocker, setRange and setValue would emit valueChanged, which calls ScrollTimeTo
    // and redraws again.
    const QSignalBlocker quiet(bar);
    // The negated comparison also catches an empty or NaN shown range.
    if (!file_.FileLoaded || !(page_.ShownEndMs > page_.ShownStartMs)) {
        bar->hide();
        rangeText_.clear();
    } else {
        const float record = RecordMs(file_);
        const float shown = page_.ShownEndMs - page_.ShownStartMs;
        // The bar's value is the shown start in ms, so its top is the record length minus the
        // shown length. For example, a 6000 ms record showing 2000 ms gives a range of 0..4000, a
        // page step of 2000 and a single step of 200.
        const int top = static_cast<int>(std::lround(std::max(0.0f, record - shown)));
        bar->setRange(0, top);
        bar->setPageStep(std::max(1, static_cast<int>(std::lround(shown))));
        bar->setSingleStep(std::max(1, static_cast<int>(std::lround(shown / 10))));
        bar->setValue(static_cast<int>(std::lround(page_.ShownStartMs)));
        // When the whole record fits, top is 0 and the bar is hidden.
        bar->setVisible(top > 0);
        rangeText_ =
            QString::fromStdString(ShownRangeText(page_, file_)) +
            (Zoomed(page_) ? QStringLiteral(" (zoomed: Esc for the whole record)") : QString());
    }
    controls_.StatusLine->setText(StatusText());
}

QString MainWindow::StatusText() const {
    // The cursor readout follows the range text only when the mouse has produced one.
    if (cursorText_.isEmpty()) return rangeText_;
    return rangeText_ + QStringLiteral("    ") + cursorText_;
}

void MainWindow::ShowWholeRecord() {
    if (!file_.FileLoaded) return;
    WholeRecord(page_);
    Redraw();
}

void MainWindow::ScrollTimeTo(int ms) {
    if (!file_.FileLoaded) return;
    // ScrollTime takes an offset, so the bar's absolute value is turned into a difference from the
    // current start.
    if (ScrollTime(page_, file_, static_cast<float>(ms) - page_.ShownStartMs)) Redraw();
}

void MainWindow::Wheel(QPointF p, double notches, Qt::KeyboardModifiers keys) {
    if (!file_.FileLoaded || notches == 0) return;
    // Ctrl zooms, Shift moves across traces and a plain wheel scrolls time.
    if (keys & Qt::ControlModifier) return ZoomAbout(p, std::pow(kZoomStep, notches));
    if (keys & Qt::ShiftModifier) {
        // A tenth of the page a notch; up brings in lower trace numbers.
        const int page = std::max(1, page_.PageLastTrace - page_.PageFirstTrace + 1);
        const int step = std::max(1, page / 10);
        // For a 48-trace page the step is 4, so one notch up moves the first trace from 100 to 96.
        // MoveTraces clamps the result.
        return MoveTraces(page_.PageFirstTrace -
                          static_cast<std::int32_t>(std::lround(notches * step)));
    }
    const float shown = page_.ShownEndMs - page_.ShownStartMs;
    // Each notch moves a tenth of the shown range. With 2000 ms shown, one notch up moves 200 ms
    // earlier.
    if (ScrollTime(page_, file_, static_cast<float>(-notches * shown / 10))) Redraw();
}

void MainWindow::ZoomAbout(QPointF p, double factor) {
    const float shown = page_.ShownEndMs - page_.ShownStartMs;
    if (!(shown > 0) || !(page_.ResolutionY > 0)) return;
    // Pixels are divided by ResolutionY and the top margin is removed. A point above the margin
    // counts as depth 0, and the time is clamped into the shown range.
    const float depth = static_cast<float>(p.y() / page_.ResolutionY) - page_.TopMargin;
    const float at =
        std::clamp(DepthTime(page_, std::max(0.0f, depth)), page_.ShownStartMs, page_.ShownEndMs);
    const float wanted = static_cast<float>(shown * factor);
    // Zooming out to the record length or beyond shows the whole record instead.
    if (wanted >= RecordMs(file_)) return ShowWholeRecord();
    // The time under the mouse stays where it is.
    const float share = (at - page_.ShownStartMs) / shown;
    float start = at - share * wanted;
    // Near the ends of the record this clamp can move the time under the mouse.
    start = std::clamp(start, 0.0f, RecordMs(file_) - wanted);
    if (ZoomTime(page_, file_, start, start + wanted)) Redraw();
}

bool MainWindow::OnTimeLabels(QPointF p) const {
    // A time drag starts only left of the margin's right edge and below the header.
    return file_.FileLoaded && p.x() < page_.MarginRect.Right && p.y() >= page_.HeaderRect.Bottom;
}

void MainWindow::DragTime(QPointF from, QPointF to) {
    // Vertical moves under 4 pixels are ignored so that a click does not zoom. The two end times
    // go to ZoomTime in drag order.
    if (!file_.FileLoaded || std::fabs(to.y() - from.y()) < 4 || !(page_.ResolutionY > 0)) return;
    auto time = [this](QPointF q) {
        return DepthTime(page_, static_cast<float>(q.y() / page_.ResolutionY) - page_.TopMargin);
    };
    if (ZoomTime(page_, file_, time(from), time(to))) Redraw();
}

void MainWindow::ShowCursor(QPointF p) {
    if (!file_.FileLoaded) return;
    DisplayContext ctx = Context();
    const CursorReadout r = ReadCursor(ctx, p.x(), p.y());
    // A trace number of 0 or below means the cursor is not over a trace, so no header is read.
    const QString set = r.Trace > 0 ? ChannelSetOf(r.Trace) : QString();
    cursorText_ = QString::fromStdString(CursorText(r, file_, set.toStdString()));
    controls_.StatusLine->setText(StatusText());
}

// The channel set is kept in the trace's own header in the file, read when the mouse comes
// to a new trace.
QString MainWindow::ChannelSetOf(std::int32_t trace) {
    // The set is read once per trace and served from the cache until the mouse reaches another
    // trace.
    if (trace == cursorTrace_) return cursorSet_;
    cursorTrace_ = trace;
    cursorSet_.clear();
    if (!cursorRecords_) {
        cursorRecords_ = std::make_unique<HeaderRecords>();
        std::string error;
        // If the open fails, the set stays empty for this trace.
        if (!cursorRecords_->Open(fileName_, file_, error)) return cursorSet_;
    }
    const std::int32_t place = file_.TraceInfo[static_cast<std::size_t>(trace)].FileTrace;
    // When FileTrace is below 1, the shown trace number is used to find the header.
    for (const ShownRecord& rec : cursorRecords_->TraceRecords(place >= 1 ? place : trace)) {
        for (const ShownField& f : rec.Fields)
            if (f.Name == "ChannelSet") {
                // A number ("01" is set 1); anything else as it stands.
                cursorSet_ = QString::fromStdString(f.Value).trimmed();
                bool number = false;
                // A numeric value such as "01" becomes "1". Any other value is kept as it stands.
                const int set = cursorSet_.toInt(&number);
                if (number) cursorSet_ = QString::number(set);
            }
        // Only the first record is searched. If it has several ChannelSet fields, the last one
        // wins.
        break;  // the trace header itself
    }
    return cursorSet_;
}

void MainWindow::MoveTraces(std::int32_t firstTrace) {
    if (!file_.FileLoaded) return;
    // The first trace is clamped to 1..TraceCount. With no traces the range is 1..1.
    page_.PageFirstTrace = std::clamp(firstTrace, 1, std::max(1, file_.TraceCount));
    Redraw();
}

void MainWindow::PageBy(int pages) {
    if (!file_.FileLoaded) return;
    const std::int32_t page = std::max(1, page_.PageLastTrace - page_.PageFirstTrace + 1);
    // Past the last page the redraw ends the page at the last trace.
    MoveTraces(std::max(1, page_.PageFirstTrace) + pages * page);
}

void MainWindow::ShowLoadMessages(const std::vector<std::string>& messages) {
    QStringList lines;
    for (const std::string& m : messages) lines << QString::fromStdString(m);
    controls_.Messages->setPlainText(lines.join(QLatin1Char('\n')));
}

QString MainWindow::LoadMessages() const { return controls_.Messages->toPlainText(); }

// Beside the settings record, which keeps its layout.
QString MainWindow::WindowPlaceFile() const {
    return QFileInfo(QString::fromStdString(settingsPath_))
        .dir()
        .filePath(QStringLiteral("Varnel-window.ini"));
}

void MainWindow::RestoreWindowPlace() {
    const QSettings place(WindowPlaceFile(), QSettings::IniFormat);
    // FitTime is checked when the file has no saved value. Geometry is restored only if some was
    // saved.
    controls_.FitTime->setChecked(place.value(QStringLiteral("FitTime"), true).toBool());
    const QByteArray geometry = place.value(QStringLiteral("Geometry")).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::SaveWindowPlace() {
    QSettings place(WindowPlaceFile(), QSettings::IniFormat);
    place.setValue(QStringLiteral("FitTime"), controls_.FitTime->isChecked());
    place.setValue(QStringLiteral("Geometry"), saveGeometry());
    // sync writes the file now rather than waiting for QSettings to flush later.
    place.sync();
}

}  // namespace varnel
