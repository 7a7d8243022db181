// The spectrum and header plot panels: a window beside the main one that plots, for the page
// on display, the average amplitude spectrum (of the page, the trace under the mouse or a
// run of traces, over the page's time range, with a taper) or one trace header value across
// the page's traces, with the frequency and dB (trace and value) under the mouse.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "display/page_state.h"
#include "shell/analysis_plot.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace varnel {

class HeaderRecords;

// A plot that follows the mouse: `OnMouse` gets the data coordinates under it.
class PlotWidget : public QWidget {
  public:
    explicit PlotWidget(QWidget* parent);
    void SetPlot(PlotPicture plot);
    const PlotPicture& Plot() const { return plot_; }
    std::function<void(double x, double y, bool inside)> OnMouse;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    PlotPicture plot_;
};

class AnalysisWindow : public QDialog {
  public:
    enum class Kind { Spectrum, HeaderPlot };
    // Spectrum sources, in the order of the list.
    enum Source { PageTraces = 0, MouseTrace = 1, TraceRun = 2 };

    AnalysisWindow(Kind kind, QWidget* parent);
    Kind What() const { return kind_; }

    // The record and page on display (the record's path for its headers); the plot follows.
    void SetPage(const LoadedFile& file, const PageState& page, const std::string& path);
    // The trace under the mouse on the main picture (0: none): a spectrum of that trace
    // follows it.
    void SetMouseTrace(std::int32_t trace);

    // For tests and the user guide's pictures.
    QComboBox* Choice() const { return choice_; }
    QLineEdit* Traces() const { return traces_; }
    QComboBox* Taper() const { return taper_; }
    QLabel* Readout() const { return readout_; }
    PlotWidget* Plotted() const { return plot_; }

  private:
    void Recompute();
    void Readout(double x, double y, bool inside);

    Kind kind_;
    QComboBox* choice_ = nullptr;  // spectrum source, or the header field
    QLineEdit* traces_ = nullptr;  // the run of traces "A-B"
    QComboBox* taper_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* note_ = nullptr;
    PlotWidget* plot_ = nullptr;
    const LoadedFile* file_ = nullptr;
    PageState page_;
    std::string path_;
    std::int32_t mouseTrace_ = 0;
    std::unique_ptr<HeaderRecords> records_;
};

}  // namespace varnel
