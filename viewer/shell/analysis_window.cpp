/*
 * Builds the spectrum and header plot panels. PlotWidget paints a PlotPicture with PaintPlot and
 * turns mouse positions into data coordinates through PlotFrameOf. AnalysisWindow owns one
 * PlotWidget and the controls above it. SetPage and SetMouseTrace store the record, the page and
 * the mouse trace, then call Recompute. Recompute reads the controls, runs AverageSpectrum or
 * PlotHeaderValues, and either hands the widget a picture or clears it and shows the returned
 * reason. The widget's OnMouse callback feeds Readout, which shows the plotted point nearest the
 * cursor.
 */
#include "shell/analysis_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "display/amplitude_spectrum.h"
#include "display/header_plot.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "shell/analysis_plot.h"

namespace varnel {

namespace {

// Uses the view's explicit length, so the text need not end in a null character.
QString Qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
    // With tracking on, mouseMoveEvent arrives with no button held, so the readout follows the
    // bare cursor.
    setMouseTracking(true);
    setMinimumSize(400, 250);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// The picture is moved in, and update only schedules a repaint; drawing happens in paintEvent.
void PlotWidget::SetPlot(PlotPicture plot) {
    plot_ = std::move(plot);
    update();
}

void PlotWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPlot(p, QRectF(rect()), plot_);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* e) {
    // The frame is worked out from the widget's present rect and plot on every move, so it matches
    // what paintEvent last drew at that size.
    const PlotFrame f = PlotFrameOf(QRectF(rect()), plot_);
    const QPointF at = e->position();
    if (OnMouse) OnMouse(f.XAt(at.x()), f.YAt(at.y()), f.Inner.contains(at));
}

AnalysisWindow::AnalysisWindow(Kind kind, QWidget* parent)
    : QDialog(parent), kind_(kind), records_(std::make_unique<HeaderRecords>()) {
    setWindowTitle(kind == Kind::Spectrum ? QStringLiteral("Varnel - Amplitude spectrum")
                                          : QStringLiteral("Varnel - Header plot"));
    auto* top = new QHBoxLayout;
    choice_ = new QComboBox(this);
    if (kind == Kind::Spectrum) {
        choice_->addItems({QStringLiteral("The page's traces"),
                           QStringLiteral("The trace under the mouse"), QStringLiteral("Traces")});
        traces_ = new QLineEdit(this);
        traces_->setPlaceholderText(QStringLiteral("A-B"));
        traces_->setToolTip(QStringLiteral("First and last trace of the run, e.g. 10-40"));
        traces_->setMaximumWidth(90);
        taper_ = new QComboBox(this);
        for (const TaperRow& t : kTapers) taper_->addItem(Qs(t.Caption));
        top->addWidget(choice_);
        top->addWidget(traces_);
        top->addWidget(taper_);
        connect(traces_, &QLineEdit::returnPressed, this, [this] {
            choice_->setCurrentIndex(TraceRun);
            Recompute();
        });
        connect(taper_, &QComboBox::activated, this, [this] { Recompute(); });
    } else {
        for (const PlotFieldRow& f : kPlotFields) choice_->addItem(Qs(f.Caption));
        top->addWidget(choice_);
    }
    connect(choice_, &QComboBox::activated, this, [this] { Recompute(); });
    readout_ = new QLabel(this);
    readout_->setMinimumWidth(220);
    top->addWidget(readout_, 1);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    plot_ = new PlotWidget(this);
    plot_->OnMouse = [this](double x, double y, bool inside) { Readout(x, y, inside); };
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(plot_, 1);
    layout->addWidget(note_);
    resize(720, 420);
}

void AnalysisWindow::SetPage(const LoadedFile& file, const PageState& page,
                             const std::string& path) {
    // A different path or file object drops the opened header records, so another record's headers
    // are never reused. Page changes within the same record keep them.
    if (path != path_ || file_ != &file) records_ = std::make_unique<HeaderRecords>();
    file_ = &file;
    page_ = page;
    path_ = path;
    Recompute();
}

void AnalysisWindow::SetMouseTrace(std::int32_t trace) {
    // Ignores repeats and 0 or negative traces, so leaving the picture keeps the last trace's
    // spectrum.
    if (trace == mouseTrace_ || trace < 1) return;
    mouseTrace_ = trace;
    if (kind_ == Kind::Spectrum && choice_->currentIndex() == MouseTrace) Recompute();
}

void AnalysisWindow::Recompute() {
    note_->clear();
    if (!file_ || !file_->FileLoaded) {
        plot_->SetPlot({});
        note_->setText(QStringLiteral("Open a record to see its plot."));
        return;
    }
    const LoadedFile& f = *file_;
    // The page's run is clamped to the file, e.g. page 0..500 on a 300-trace file gives 1..300.
    const std::int32_t first = std::max(page_.PageFirstTrace, 1);
    const std::int32_t last = std::min(page_.PageLastTrace, f.TraceCount);
    std::string why;
    if (kind_ == Kind::Spectrum) {
        SpectrumRequest r;
        r.FirstTrace = first, r.LastTrace = last;
        r.StartMs = page_.ShownStartMs, r.EndMs = page_.ShownEndMs;
        // Clamping turns an index of -1 (nothing selected) into the first taper.
        r.Taper = &kTapers[std::clamp<int>(taper_->currentIndex(), 0, std::size(kTapers) - 1)];
        std::string what = "page, traces ";
        if (choice_->currentIndex() == MouseTrace) {
            // Before any mouse trace has been reported (0), this clamps to trace 1.
            r.FirstTrace = r.LastTrace = std::clamp(mouseTrace_, 1, f.TraceCount);
            r.SeismicOnly = false;
            what = "trace ";
        } else if (choice_->currentIndex() == TraceRun) {
            const std::string text = traces_->text().toStdString();
            // The search starts at 1 so a leading minus is not taken as the separator. "10-40"
            // gives 10 and 40. "25" has no dash, so both ends become 25.
            const std::size_t dash = text.find('-', 1);
            r.FirstTrace = static_cast<std::int32_t>(TextValue(text.substr(0, dash)));
            r.LastTrace = dash == std::string::npos
                              ? r.FirstTrace
                              : static_cast<std::int32_t>(TextValue(text.substr(dash + 1)));
            what = "traces ";
        }
        AmplitudeSpectrum s;
        // An empty reason means success; otherwise the reason reaches the note at the end.
        why = AverageSpectrum(f, r, s);
        if (why.empty()) {
            what += std::to_string(r.FirstTrace) +
                    (r.LastTrace != r.FirstTrace ? "-" + std::to_string(r.LastTrace) : "");
            plot_->SetPlot(
                SpectrumPicture(s, what + "   " + NumberText(s.StartMs, kSingleDigits) + "-" +
                                       NumberText(s.EndMs, kSingleDigits) + " ms   " +
                                       std::to_string(s.Traces) + " averaged   peak " +
                                       NumberText(std::nearbyint(s.PeakHz * 10) / 10) + " Hz"));
        }
    } else {
        const PlotFieldRow& field =
            kPlotFields[std::clamp<int>(choice_->currentIndex(), 0, std::size(kPlotFields) - 1)];
        const HeaderRecords* records = nullptr;
        // Records are opened only for fields not taken from the trace itself, and only once: after
        // that TraceCount() is above 0. If opening fails, records stays null, the error text is
        // dropped and PlotHeaderValues gets no records.
        if (!field.FromTrace) {
            std::string error;
            if (records_->TraceCount() > 0 || records_->Open(path_, f, error))
                records = records_.get();
        }
        HeaderPlot h;
        why = PlotHeaderValues(f, field, first, last, records, h);
        if (why.empty())
            plot_->SetPlot(HeaderPlotPicture(h, std::string(field.Caption) + "   traces " +
                                                    std::to_string(first) + "-" +
                                                    std::to_string(last)));
    }
    // Any failure leaves an empty plot, so an old picture never sits beside a new reason.
    if (!why.empty()) {
        plot_->SetPlot({});
        note_->setText(QString::fromStdString(why));
    }
}

void AnalysisWindow::Readout(double x, double y, bool inside) {
    // Outside the data area, or with nothing plotted, the readout is emptied.
    if (!inside || plot_->Plot().X.empty()) {
        readout_->clear();
        return;
    }
    const PlotPicture& p = plot_->Plot();
    // The plotted point nearest the mouse in x.
    std::size_t best = 0;
    // A linear scan by x distance only; on a tie the earlier point is kept.
    for (std::size_t i = 1; i < p.X.size(); ++i)
        if (std::fabs(p.X[i] - x) < std::fabs(p.X[best] - x)) best = i;
    // A missing or non-finite Y shows "-" rather than a number.
    const double value = best < p.Y.size() ? p.Y[best] : NAN;
    const QString shown =
        std::isfinite(value) ? QString::number(value, 'g', 6) : QStringLiteral("-");
    // The spectrum readout gives the point's frequency and dB plus the cursor's own dB height. The
    // header readout gives the trace and its value.
    if (kind_ == Kind::Spectrum)
        readout_->setText(QStringLiteral("%1 Hz   %2 dB   (cursor %3 dB)")
                              .arg(p.X[best], 0, 'f', 2)
                              .arg(shown)
                              .arg(y, 0, 'f', 1));
    else
        readout_->setText(QStringLiteral("Trace %1   %2").arg(p.X[best]).arg(shown));
}

}  // namespace varnel
