// What the loader and the display tell the main window while they work: messages (through
// the prompts) and the progress of a load (the progress bar).
#pragma once

#include <QCoreApplication>
#include <QProgressBar>
#include <QString>
#include <algorithm>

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
    void Message(const std::string& text) override { Show(text); }

    void ProgressStart(std::int32_t total) override {
        progress_.setRange(0, std::max(total, 1));
        progress_.setValue(0);
        progress_.show();
        Pump();
    }
    void ProgressStep(std::int32_t done) override {
        progress_.setValue(done);
        Pump();
    }
    void ProgressEnd() override { progress_.hide(); }

  private:
    // Lets the progress bar repaint; the user's input waits until the load has finished.
    static void Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    QWidget& owner_;
    Prompts& prompts_;
    QProgressBar& progress_;
};

}  // namespace varnel
