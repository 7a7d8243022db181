// What the loader and the display tell the main window while they work: messages (through
// the prompts) and the progress of a load (the progress bar).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "loader/loader.h"
#include "shell/main_window.h"
#include "shell/prompts.h"

namespace varnel {

class MainWindow::Sink : public LoadSink, public MessageSink {
  public:
    Sink(QWidget& owner, Prompts& prompts, QProgressBar& progress)
        : owner_(owner), prompts_(prompts), progress_(progress) {}

    void Show(std::string_view text) override {
        prompts_.Message(&owner_,
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    // While a record loads, its notices are kept for the messages panel (and a refusal's
    // reason for the one box that names the file) instead of a box each.
    void Message(const std::string& text) override {
        if (collecting_)
            collected_.push_back(text);
        else
            Show(text);
    }
    void Collect() {
        collected_.clear();
        collecting_ = true;
    }
    std::vector<std::string> Collected() {
        collecting_ = false;
        return std::move(collected_);
    }

    void ProgressStart(std::int32_t total) override {
        progress_.setRange(0, std::max(total, 1));
        progress_.setValue(0);
        progress_.show();
        Pump();
        sinceShown_.start();
    }
    void ProgressStep(std::int32_t done) override {
        // The bar repaints at once when its value changes, and a repaint costs as much as
        // reading many traces: a few times a second is enough for the eye.
        if (sinceShown_.isValid() && sinceShown_.elapsed() < kShowEveryMs) return;
        progress_.setValue(done);
        Pump();
        sinceShown_.start();
    }
    void ProgressEnd() override { progress_.hide(); }

  private:
    // Lets the progress bar repaint; the user's input waits until the load has finished.
    static void Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    static constexpr qint64 kShowEveryMs = 50;

    QWidget& owner_;
    Prompts& prompts_;
    QElapsedTimer sinceShown_;
    QProgressBar& progress_;
    bool collecting_ = false;
    std::vector<std::string> collected_;
};

}  // namespace varnel
