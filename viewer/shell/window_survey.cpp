// Working through a survey: the folder's records one after another (the survey bar and
// Ctrl+PgUp/PgDn), and following a folder a recorder writes into.
#include <QFileInfo>
#include <QLabel>

#include "fields/quoted_path.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/record_folder.h"
#include "rr_button.h"
#include "shell/folder_watch.h"
#include "shell/main_window.h"
#include "shell/prompts.h"

namespace varnel {

namespace {

// Returns the absolute folder that holds path. QFileInfo resolves a relative path against the
// process's current directory.
std::string FolderOf(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    return folder.toStdString();
}

}  // namespace

// Opens the record that lies step places from the shown one in its folder's record list, with -1
// for the previous record and +1 for the next. It does nothing while no file is loaded or while
// opening_ is set. The current file is compared as an absolute path because that is the form
// matched against the list entries.
bool MainWindow::StepRecord(int step) {
    if (!file_.FileLoaded || fileName_.empty() || opening_) return false;
    std::string error;
    // The error text is never reported. NeighbourRecord decides what to do with whatever list
    // comes back.
    const std::vector<std::string> records = RecordFilesIn(FolderOf(fileName_), false, error);
    const std::string current =
        QFileInfo(QString::fromStdString(fileName_)).absoluteFilePath().toStdString();
    const std::string next = NeighbourRecord(records, current, step);
    // An empty result means there is no record in that direction. The place label then says so,
    // for example "no record after shot12.segd", and nothing is opened.
    if (next.empty()) {
        controls_.RecordPlace->setText(
            (step > 0 ? QStringLiteral("no record after ") : QStringLiteral("no record before ")) +
            QFileInfo(QString::fromStdString(fileName_)).fileName());
        return false;
    }
    return OpenCommand(QString::fromStdString(next), true, true);
}

void MainWindow::PreviousRecord() { StepRecord(-1); }
void MainWindow::NextRecord() { StepRecord(+1); }

// "record 12 of 340: shot12.segd", and the folder watched.
void MainWindow::ShowRecordPlace() {
    QString text;
    if (!fileName_.empty()) {
        std::string error;
        const std::vector<std::string> records = RecordFilesIn(FolderOf(fileName_), false, error);
        const QFileInfo shown(QString::fromStdString(fileName_));
        const std::string current = shown.absoluteFilePath().toStdString();
        std::size_t at = 0;
        while (at < records.size() && records[at] != current) ++at;
        // The position is 1-based, so a match at index 11 of 340 reads "record 12 of 340". A file
        // missing from the list shows only its name.
        text = at < records.size() ? QStringLiteral("record %1 of %2: %3")
                                         .arg(at + 1)
                                         .arg(records.size())
                                         .arg(shown.fileName())
                                   : shown.fileName();
    }
    // The separator is added only when text comes before it, so with no file the label reads just
    // "watching <folder>".
    if (Watching())
        text += (text.isEmpty() ? QString() : QStringLiteral("  -  ")) +
                QStringLiteral("watching ") + watch_->Folder();
    controls_.RecordPlace->setText(text);
}

// watch_ stays null until the first WatchFolder call, so this is false before then.
bool MainWindow::Watching() const { return watch_ && watch_->Watching(); }

// The watcher is created once, with this window as its Qt parent, and reused for later starts.
// Each record it reports goes through OpenCommand. If Start fails, the error is shown and the
// button label is left unchanged.
bool MainWindow::WatchFolder(const QString& folder, int settleMs) {
    if (!watch_)
        watch_ = new FolderWatch(
            [this](const std::string& path) {
                return OpenCommand(QString::fromStdString(path), true, true);
            },
            this);
    std::string error;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (!watch_->Start(absolute, settleMs, error)) {
        prompts_.Message(this, QString::fromStdString(error));
        ShowRecordPlace();
        return false;
    }
    // If the control is not a RoundRectButton, the cast yields null and the label is left as it
    // is.
    if (auto* button = dynamic_cast<RoundRectButton*>(Control(ctl::WatchFolder)))
        button->setText(QStringLiteral("Stop watch"));
    ShowRecordPlace();
    return true;
}

void MainWindow::StopWatching() {
    // The watcher object is kept for a later restart. Only its watching stops.
    if (watch_) watch_->Stop();
    if (auto* button = dynamic_cast<RoundRectButton*>(Control(ctl::WatchFolder)))
        button->setText(QStringLiteral("Watch"));
    ShowRecordPlace();
}

// Acts as a toggle. When no file is shown, the folder picker starts at the last data folder from
// the settings, with blanks trimmed.
void MainWindow::WatchCommand() {
    if (Watching()) return StopWatching();
    const QString start =
        fileName_.empty()
            ? QString::fromStdString(std::string(TrimBlanks(FieldText(settings_.LastDataFolder))))
            : QString::fromStdString(FolderOf(fileName_));
    const QString folder =
        prompts_.Folder(this, QStringLiteral("Select the folder to watch"), start);
    if (folder.isEmpty()) return;  // cancelled
    WatchFolder(folder, FolderWatch::kDefaultSettleMs);
}

}  // namespace varnel
