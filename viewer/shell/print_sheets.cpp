/*
 * Lays a record out on printer sheets. SheetWalk keeps its own copy of the job, normalises its
 * time range and first trace, and then alternates Draw and Next. Draw paints one sheet: the trace
 * page through OpenPageAt on a PainterCanvas below a title block, followed by the title lines and
 * any display notices. Next moves on by time when the range is spread over sheets, or to the next
 * trace page when every page was asked for. page_ holds what the last Draw showed and Next reads
 * it, so each Next must follow a Draw.
 */
#include "shell/print_sheets.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "cli/record_facts.h"
#include "display/gain_modes.h"
#include "display/page_redraw.h"
#include "display/time_axis.h"
#include "fields/text_rules.h"
#include "shell/painter_canvas.h"

namespace varnel {

namespace {

// At 600 dpi the title block is 480 device pixels high.
constexpr float kTitleInches = 0.8f;  // the title block's height above the traces

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Number(double v) { return Q(NumberText(v, kDoubleDigits)); }

// The display's notices (filter corners it cannot use) are kept for the caller.
struct NoteSink : MessageSink {
    QString Notes;
    // Several notices are joined into one line, separated by "; ".
    void Show(std::string_view text) override {
        Notes += (Notes.isEmpty() ? "" : "; ") +
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
};

}  // namespace

// Four lines: file name and path; time, source line, point and file number ("-" when unknown);
// gain and filter; traces and time range.
QStringList TitleLines(const SheetJob& job, const PageState& page) {
    const LoadedFile& f = *job.File;
    QStringList lines;
    lines << QFileInfo(Q(job.FileName)).fileName() + QStringLiteral("   (") + Q(job.FileName) +
                 QStringLiteral(")");
    const std::string time = cli::RecordTime(f.Headers.Gh1);
    const std::string line = cli::SourceLineText(f), point = cli::SourcePointText(f);
    lines << QStringLiteral("Recorded %1   Source line %2, point %3   File number %4")
                 .arg(time.empty() ? QStringLiteral("-") : Q(time))
                 .arg(line.empty() ? QStringLiteral("-") : Q(line))
                 .arg(point.empty() ? QStringLiteral("-") : Q(point))
                 .arg(Q(f.FileNumberText));
    const GainModeRow& gain = GainModeOf(job.Controls.GainMode);
    QString filter = QStringLiteral("off");
    if (job.Controls.Filter) {
        QStringList cuts;
        const DisplaySettings& s = job.Settings;
        // A gain mode that allows only the low cut shows the low cut even when it is switched off,
        // and never shows the high cut.
        if (s.LowCutOn == 1 || gain.LowCutOnly)
            cuts << QStringLiteral("low cut %1-%2 Hz").arg(Number(s.LowCutF1), Number(s.LowCutF2));
        if (s.HighCutOn == 1 && !gain.LowCutOnly)
            cuts << QStringLiteral("high cut %1-%2 Hz")
                        .arg(Number(s.HighCutF3), Number(s.HighCutF4));
        filter = cuts.isEmpty() ? QStringLiteral("on, no cut") : cuts.join(QStringLiteral(", "));
    }
    lines << QStringLiteral("Gain %1 %2 dB   Filter %3")
                 .arg(QString::fromUtf8(gain.Caption.data(),
                                        static_cast<qsizetype>(gain.Caption.size())),
                      Q(job.Controls.Gain), filter);
    // The shown range and the record length are rounded to whole milliseconds.
    lines << QStringLiteral("Traces %1-%2 of %3   Time %4-%5 ms of %6 ms")
                 .arg(page.PageFirstTrace)
                 .arg(page.PageLastTrace)
                 .arg(f.TraceCount)
                 .arg(Number(std::nearbyint(page.ShownStartMs)),
                      Number(std::nearbyint(page.ShownEndMs)), Number(std::nearbyint(RecordMs(f))));
    return lines;
}

SheetWalk::SheetWalk(const SheetJob& job) : job_(job) {
    const float length = RecordMs(*job_.File);
    // An empty, reversed or NaN range means the whole record. The end is then clamped to the
    // record's length and the start into [0, end]. For example, 200–9000 on a 4000 ms record
    // becomes 200–4000.
    if (!(job_.EndMs > job_.StartMs)) job_.StartMs = 0, job_.EndMs = length;
    job_.EndMs = std::min(job_.EndMs, length);
    job_.StartMs = std::clamp(job_.StartMs, 0.0f, job_.EndMs);
    // The first trace is clamped into 1..TraceCount, and stays 1 for a record with no traces.
    first_ = std::clamp(job_.FirstTrace, 1, std::max(1, job_.File->TraceCount));
    top_ = job_.StartMs;
    page_.FileName = job_.FileName;
}

bool SheetWalk::Draw(QPainter& painter, int width, int height, float resolution, QString& problem) {
    // The title height in device pixels; the canvas starts below it.
    const int title = static_cast<int>(kTitleInches * resolution);
    painter.save();
    // Each sheet is drawn whole, on white.
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    painter.translate(0, title);
    PainterCanvas canvas(painter, width, std::max(1, height - title), resolution);
    NoteSink notes;
    DisplayControls controls = job_.Controls;
    controls.FitTime = job_.Fit;
    DisplayContext ctx{*job_.File, job_.Settings, page_, canvas, notes, job_.Gains};
    PagePlace place;
    place.FirstTrace = first_;
    // No zoom is set when the range covers the whole record.
    const bool whole = job_.StartMs <= 0 && job_.EndMs >= RecordMs(*job_.File);
    if (job_.Fit && !whole) {
        place.ZoomStartMs = job_.StartMs;
        place.ZoomEndMs = job_.EndMs;
    }
    // When fitting, the zoom alone places the range, so the top stays at 0; otherwise the sheet
    // starts where the previous one ended.
    place.TopTimeMs = job_.Fit ? 0 : top_;
    const RedrawStatus status = OpenPageAt(ctx, controls, place);
    // Restored before the title block, so the title is drawn without the downward shift.
    painter.restore();
    if (status != RedrawStatus::Drawn) {
        problem = status == RedrawStatus::BadTracesPerInch
                      ? QStringLiteral("Traces/Inch X must be greater than 0")
                  : status == RedrawStatus::BadInchesPerSec
                      ? QStringLiteral("Inches/Sec Y must be greater than 0")
                      : QStringLiteral("There is no record to print");
        return false;
    }
    // The title block: the page's font a little larger, one line under the other.
    QFont font = PainterCanvas::PageFont();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const QStringList lines = TitleLines(job_, page_);
    // The title starts 0.1 inch down and 0.5 inch in; the notices take the line after the last
    // title line.
    double y = 0.1 * resolution;
    for (const QString& text : lines) {
        painter.drawText(QPointF(0.5 * resolution, y + metrics.ascent()), text);
        y += metrics.lineSpacing();
    }
    if (!notes.Notes.isEmpty())
        painter.drawText(QPointF(0.5 * resolution, y + metrics.ascent()), notes.Notes);
    return true;
}

bool SheetWalk::Next() {
    // Requires the shown end to fall more than half a millisecond short of the job's end and to
    // have moved past top_, so a sheet that advanced nothing cannot repeat forever. For example, a
    // job of 0–4000 ms whose sheet showed 0–1500 sets top_ to 1500.
    const bool moreTime =
        !job_.Fit && page_.ShownEndMs < job_.EndMs - 0.5f && page_.ShownEndMs > top_;
    if (moreTime) {
        top_ = page_.ShownEndMs;
    } else if (job_.AllPages && page_.PageLastTrace < job_.File->TraceCount &&
               page_.PageLastTrace >= page_.PageFirstTrace) {
        first_ = page_.PageLastTrace + 1;
        top_ = job_.StartMs;
    } else {
        return false;
    }
    ++sheet_;
    return true;
}

}  // namespace varnel
