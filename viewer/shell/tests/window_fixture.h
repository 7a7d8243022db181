// What the window tests share: prompts that answer from a script instead of a user, and
// small records written by the record writer.
#pragma once

#include <unistd.h>

#include <QColor>
#include <QDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui_app.h"
#include "prompts.h"
#include "segdwriter/segd_writer.h"

namespace varnel::testing {

class ScriptedPrompts : public Prompts {
  public:
    ScriptedPrompts() {
        EnsureGuiApplication();
        ReplacePrompts(this);
    }
    ~ScriptedPrompts() override { ReplacePrompts(nullptr); }

    void Message(QWidget*, const QString& text) override { Messages.push_back(text); }

    QString OpenFile(QWidget*, const QString& title, const QString& folder,
                     const QString& filter) override {
        Asked.push_back({title, folder, filter, {}});
        return Next(OpenAnswers);
    }
    QStringList OpenFiles(QWidget*, const QString& title, const QString& folder,
                          const QString& filter) override {
        Asked.push_back({title, folder, filter, {}});
        return FilesAnswer;
    }
    QString SaveFile(QWidget*, const QString& title, const QString& folder, const QString& filter,
                     const QString& suffix) override {
        Asked.push_back({title, folder, filter, suffix});
        return Next(SaveAnswers);
    }
    QString Folder(QWidget*, const QString& title, const QString& folder) override {
        Asked.push_back({title, folder, {}, {}});
        return Next(FolderAnswers);
    }
    std::optional<QColor> Colour(QWidget*, const QColor& initial, bool) override {
        ColourAskedWith = initial;
        return ColourAnswer;
    }
    bool Printer(QWidget*, QPrinter& printer, QWidget* options) override {
        PrinterDocName = printer.docName();
        PrinterFile = printer.outputFileName();
        PrinterOptions = options;
        return PrinterAnswer && PrinterAnswer(printer);
    }
    // The dialog is "shown": the script acts on it as a user would, and its result is
    // what the dialog's own buttons made of it.
    int Run(QDialog& dialog) override {
        ++DialogsRun;
        dialog.setResult(QDialog::Rejected);
        if (OnDialog) OnDialog(dialog);
        return dialog.result();
    }
    bool OpenUrl(const QUrl& url) override {
        Urls.push_back(url);
        return UrlAnswer;
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        Started.push_back(program);
        StartedArguments = arguments;
        return StartAnswer;
    }

    struct Question {
        QString Title, Folder, Filter, Suffix;
    };

    std::vector<QString> Messages;
    std::vector<Question> Asked;
    std::deque<QString> OpenAnswers, SaveAnswers, FolderAnswers;
    QStringList FilesAnswer;
    std::optional<QColor> ColourAnswer;
    QColor ColourAskedWith;
    std::function<bool(QPrinter&)> PrinterAnswer;
    QString PrinterDocName, PrinterFile;
    QWidget* PrinterOptions = nullptr;  // the caller's tab, while the chooser is "open"
    std::function<void(QDialog&)> OnDialog;
    int DialogsRun = 0;
    std::vector<QUrl> Urls;
    bool UrlAnswer = true;
    std::vector<QString> Started;
    QStringList StartedArguments;
    bool StartAnswer = true;

  private:
    static QString Next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A folder of its own for one test program run, removed at the end.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("varnel-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& file) const { return (dir_ / file).string(); }

  private:
    std::filesystem::path dir_;
};

// A Sercel-style record of `traces` seismic traces x `samples` at 1 ms, the receiver line
// of trace t (0-based) given by `line`; a dipping event over a little noise.
inline void WriteShot(
    const std::string& path, int traces, int samples,
    const std::function<double(int)>& line = [](int) { return 300.0; }) {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(traces, samples);
    plan.traces.resize(static_cast<std::size_t>(traces));
    for (int t = 0; t < traces; ++t)
        plan.traces[static_cast<std::size_t>(t)].receiverLine = line(t);
    plan.samples = [](int t, std::span<float> out) {
        for (std::size_t s = 0; s < out.size(); ++s) {
            const double dt = (static_cast<double>(s) - 60.0 - 4.0 * t) / 1000.0;
            out[s] = static_cast<float>(std::exp(-dt * dt / 0.0002) * std::sin(180 * dt) +
                                        0.05 * std::sin(1.3 * static_cast<double>(s) * (t + 1)));
        }
    };
    segdwriter::WriteRecordFile(plan, path);
}

}  // namespace varnel::testing
