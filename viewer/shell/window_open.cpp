// Opening a record: the window asks for the file, the loader reads it, and the window shows
// its facts, its receiver lines and its first page.
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include "fields/quoted_path.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/loader.h"
#include "loader/trace_qc.h"
#include "shell/choosers.h"
#include "shell/drawing_surface.h"
#include "shell/header_window.h"
#include "shell/main_window.h"
#include "shell/prompts.h"
#include "shell/window_sink.h"
#include "varnel/helpers.h"

namespace varnel {

namespace {

// A fact is shown whole, in a smaller type where its box is too narrow for it: cut to the
// box, 20001 would read as 0001.
void ShowFact(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setToolTip(text);
    QFont font = box->parentWidget() ? box->parentWidget()->font() : box->font();
    // The frame and the line edit's own margins, two pixels each side.
    const qreal room = box->width() - 8;
    while (font.pointSizeF() > 5 && QFontMetricsF(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
    box->setCursorPosition(0);
}

}  // namespace

bool MainWindow::OpenPath(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    return OpenCommand(path);
}

bool MainWindow::OpenCommand(const QString& givenPath, bool keepPlace, bool quiet) {
    if (opening_) return false;  // a load pumps the progress bar's paint events, nothing else
    StopPaging();
    // The boxes must be usable before a file is asked for.
    DisplayControls boxes = ReadControls();
    settings_.SortOn = controls_.SortTraces->isChecked() ? 1 : 0;
    const RedrawStatus usable = CheckOpenBoxes(settings_, boxes);
    ShowControls(boxes);
    if (usable != RedrawStatus::Drawn) {
        FocusBadBox(usable);
        return false;
    }

    LoadOptions options;
    options.RemoveMean = settings_.RemoveMean == 1;
    std::string chosen;
    std::string folder(TrimBlanks(FieldText(settings_.LastDataFolder)));
    opening_ = true;
    sink_->Collect();
    std::int32_t result;
    if (givenPath.isEmpty()) {
        const QString answer =
            prompts_.OpenFile(this, QStringLiteral("Select File To Open"),
                              QString::fromStdString(folder), QtFilter("SEGD Files |*.*"));
        result = OPENANDLOAD(answer.toStdString(), chosen, folder, file_, options, *sink_);
    } else {
        chosen = QFileInfo(givenPath.trimmed()).filePath().toStdString();
        result = chosen.empty() ? -1 : LoadInto(file_, chosen, options, *sink_);
        char parent[256];
        if (!chosen.empty() && PATHFROM(chosen.c_str(), parent, sizeof parent) < 256)
            folder = parent;
    }
    controls_.Progress->hide();
    opening_ = false;
    if (!chosen.empty()) SetField(settings_.LastDataFolder, folder);
    if (result < 0) {
        std::vector<std::string> notes = sink_->Collected();
        // A cancelled chooser is not a failure; a rejected file leaves the one on display,
        // and one box names it with the reason (the loader's last word).
        if (!TrimBlanks(chosen).empty()) {
            std::string text = "Cannot load file " + QuotedPath(chosen);
            if (!notes.empty()) text += ":\n" + notes.back();
            if (quiet)
                ShowLoadMessages({text});
            else
                prompts_.Message(this, QString::fromStdString(text));
        }
        return false;
    }

    const PagePlace place = PlaceOf(page_);
    const bool wasLoaded = !fileName_.empty();
    fileName_ = chosen;
    page_.FileName = chosen;
    cursorRecords_.reset();
    cursorTrace_ = 0;
    cursorText_.clear();
    if (settings_.SortOn == 1) SORTTRACES(file_, *sink_);
    ShowLoadMessages(sink_->Collected());
    setWindowTitle(QFileInfo(QString::fromStdString(chosen)).fileName() +
                   QStringLiteral(" - Varnel - SEGD Viewer"));
    ShowFileInfo();
    ShowTraceQc();
    ShowReceiverLines();
    controls_.Surface->Clear();
    if (keepPlace && wasLoaded)
        Apply(
            [place](DisplayContext& ctx, DisplayControls& c) { return OpenPageAt(ctx, c, place); });
    else
        Apply(OpenPage);
    if (headers_) headers_->SetRecord(QString::fromStdString(chosen), file_);
    ShowRecordPlace();
    return true;
}

void MainWindow::ShowFileInfo() {
    auto number = [](double v, int digits) {
        return QString::fromStdString(NumberText(v, digits));
    };
    ShowFact(controls_.SampleRate, number(file_.SampleInterval, kSingleDigits));
    ShowFact(
        controls_.RecordLength,
        number(static_cast<double>(file_.SampleInterval) * file_.SamplesPerTrace, kDoubleDigits));
    ShowFact(controls_.TotalTraces, number(file_.TraceCount, kDoubleDigits));
    ShowFact(controls_.FileNumber, QString::fromStdString(file_.FileNumberText));
    ShowFact(controls_.TotalSeis, number(file_.SeisTraceCount, kDoubleDigits));
    ShowFact(controls_.TotalAux, number(file_.AuxTraceCount, kDoubleDigits));
}

// "QC: 2 dead, 1 clipped" or "QC: all traces good", each kind in its mark's colour.
void MainWindow::ShowTraceQc() {
    const auto counts = TraceQcCounts(file_);
    QStringList parts, plain;
    for (const TraceQcRow& r : kTraceQcKinds) {
        if (counts[static_cast<std::size_t>(r.Kind)] == 0) continue;
        plain << QStringLiteral("%1 %2")
                     .arg(counts[static_cast<std::size_t>(r.Kind)])
                     .arg(
                         QString::fromUtf8(r.Label.data(), static_cast<qsizetype>(r.Label.size())));
        parts << QStringLiteral("<span style=\"color:#%1\">%2 %3</span>")
                     .arg(r.Colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                     .arg(counts[static_cast<std::size_t>(r.Kind)])
                     .arg(
                         QString::fromUtf8(r.Label.data(), static_cast<qsizetype>(r.Label.size())));
    }
    QLabel* label = controls_.TraceQc;
    label->setText(parts.isEmpty() ? QStringLiteral("QC: all traces good")
                                   : QStringLiteral("QC: ") + parts.join(QStringLiteral(", ")));
    // A smaller type where the line is too narrow for every kind found, down to one still
    // easy to read; the tooltip lists them all.
    label->setToolTip(
        QStringLiteral("Trace QC: ") +
        (plain.isEmpty() ? QStringLiteral("all traces good") : plain.join(QStringLiteral(", "))) +
        QStringLiteral(". Each bad trace is marked above it in its kind's colour."));
    QFont font = label->parentWidget() ? label->parentWidget()->font() : label->font();
    label->setFont(font);
    while (font.pointSizeF() > 7 && label->sizeHint().width() > label->width()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
    }
}

// The receiver lines of the file on display, the first one selected.
void MainWindow::ShowReceiverLines() {
    const ReceiverLineList lines = ReceiverLines(file_);
    QComboBox* combo = controls_.Groups;
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& e : lines.Entries) combo->addItem(QString::fromStdString(e));
    if (combo->count() > 0) combo->setCurrentIndex(0);
    combo->setVisible(lines.Visible);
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

}  // namespace varnel
