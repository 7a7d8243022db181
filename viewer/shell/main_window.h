// The viewer's main window: the display controls down the left, the drawing surface, the
// progress bar and the link to the user guide. Every user action arrives as a command with
// its control id (Command), which calls the loader, the display and the dialogs. The parts:
// main_window.cpp (start, paging, headers), window_controls.cpp (the control table),
// window_commands.cpp (the command table), window_open.cpp (opening a record).
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/display_settings.h"
#include "display/page_redraw.h"
#include "display/page_state.h"
#include "loader/loaded_file.h"
#include "shell/print_page.h"
#include "shell/window_controls.h"

class QTimer;

namespace varnel {

class DrawingSurface;
class FolderWatch;
class HeaderRecords;
class HeaderWindow;
class AnalysisWindow;
class Prompts;

class MainWindow : public QDialog {
  public:
    // `settingsPath` is where the settings are written at exit.
    MainWindow(const DisplaySettings& settings, std::string settingsPath, Prompts& prompts,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The command of a control: what a click on it (or its key) does.
    void Command(int id);

    // Opens a file without the chooser (`varnel FILE`, a file dropped on the window): the
    // Open command with this file as the user's choice. True when it was loaded.
    bool OpenPath(const QString& path);

    // The survey (window_survey.cpp). Opens the record `step` places after (negative:
    // before) the one on display among its folder's records in natural order, keeping the
    // page's first trace, the zoom and the settings; false when there is none that far or
    // it cannot be loaded.
    bool StepRecord(int step);
    // Follows a folder a recorder writes into: each new record opens once its size has not
    // changed for `settleMs` (and it loads). False, said, when the folder cannot be watched.
    bool WatchFolder(const QString& folder, int settleMs = 2000);
    void StopWatching();
    bool Watching() const;

    QWidget* Control(int id) const;
    template <typename T>
    T* ControlAs(int id) const {
        return dynamic_cast<T*>(Control(id));
    }
    DrawingSurface* Surface() const { return controls_.Surface; }
    HeaderWindow* Headers();

    const LoadedFile& File() const { return file_; }
    const PageState& Page() const { return page_; }
    const DisplaySettings& Settings() const { return settings_; }
    const GainSettings& Gains() const { return gains_; }
    // The trace drawn at a point of the surface (picture pixels), 0 when none.
    std::int32_t TraceAt(QPointF picturePoint) const;
    // Whether a paging button is held and paging runs.
    bool Paging() const;
    // Whether paging by key has left the page to be drawn afresh once the keys stop
    // (kSettleMs after the last press).
    bool Settling() const;
    static constexpr int kSettleMs = 200;
    // The status line: the time range shown, and what lies under the mouse.
    QString StatusText() const;
    // The messages panel: what the loader noticed in the record on display.
    QString LoadMessages() const;

    // The user guide the link button opens.
    static QString UserGuidePath();

  protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    class Sink;
    using DisplayOperation = std::function<RedrawStatus(DisplayContext&, DisplayControls&)>;

    void CreateShortcuts();
    void Initialise();

    // The boxes and buttons as the display reads them, and back.
    DisplayControls ReadControls() const;
    // The gain modes' number boxes into the gain settings; a box holding no usable value
    // shows the setting again.
    void ReadModeBoxes();
    void ShowControls(const DisplayControls& c);
    DisplayContext Context();
    // Stops paging, runs `operation` on the controls, shows what it corrected.
    void Apply(const DisplayOperation& operation);
    void FocusBadBox(RedrawStatus status);
    void PaintSwatches();
    void ShowFileInfo();
    void ShowTraceQc();
    void ShowReceiverLines();

    // Commands (window_commands.cpp, window_open.cpp).
    void Open();
    // `keepPlace`: the next record of a survey, opened at the page and zoom on display;
    // `quiet`: a record that cannot be loaded is said in the messages panel, not in a box.
    bool OpenCommand(const QString& givenPath, bool keepPlace = false, bool quiet = false);
    void PreviousRecord();
    void NextRecord();
    void WatchCommand();
    void ShowRecordPlace();
    void ChooseColour(std::int32_t& colour);
    void ChooseColourFrom();
    void ChooseColourTo();
    void Redraw();
    void FilterSetup();
    void GainSetup();
    void GroupJump();
    void WebLink();
    void SaveImage();
    void PrintPicture();
    void ShowHeaders();
    void ShowSpectrum();
    void ShowHeaderPlot();
    void ShowAnalysis(AnalysisWindow*& window, int kind);
    void FollowPage();
    void Exit();

    void StartPaging(int direction);
    void StopPaging();
    bool PagingStep();
    void PageOnce(int direction);
    void ShowTraceHeaders(QPointF picturePoint);

    // The time axis, the status line and the keys (window_time.cpp).
    void ConnectTimeAxis();
    void ShowTimeAxis();
    void ShowWholeRecord();
    void ScrollTimeTo(int ms);
    void Wheel(QPointF picturePoint, double notches, Qt::KeyboardModifiers keys);
    void ZoomAbout(QPointF picturePoint, double factor);
    bool OnTimeLabels(QPointF picturePoint) const;
    void DragTime(QPointF from, QPointF to);
    void ShowCursor(QPointF picturePoint);
    QString ChannelSetOf(std::int32_t trace);
    void MoveTraces(std::int32_t firstTrace);
    void PageBy(int pages);
    void SettlePage();
    void ShowLoadMessages(const std::vector<std::string>& messages);
    QString WindowPlaceFile() const;
    void RestoreWindowPlace();
    void SaveWindowPlace();

    DisplaySettings settings_;
    std::string settingsPath_;
    GainSettings gains_;  // beside the record, in Varnel2.def
    Prompts& prompts_;
    LoadedFile file_;
    PageState page_;
    std::unique_ptr<Sink> sink_;
    WindowControls controls_;
    HeaderWindow* headers_ = nullptr;
    AnalysisWindow* spectrum_ = nullptr;    // the spectrum panel, once asked for
    AnalysisWindow* headerPlot_ = nullptr;  // the header plot panel
    QTimer* pagingTimer_ = nullptr;
    QTimer* settleTimer_ = nullptr;  // the redraw after key paging (PageOnce)
    int pagingDirection_ = 0;
    bool exited_ = false;
    bool opening_ = false;
    std::string fileName_;
    QString rangeText_, cursorText_;
    std::unique_ptr<HeaderRecords> cursorRecords_;  // for the channel set under the mouse
    std::int32_t cursorTrace_ = 0;
    QString cursorSet_;
    FolderWatch* watch_ = nullptr;
    PrintChoices printChoices_;
};

// SHOWDIALOG: builds the main window over `parent` and runs it modally until it closes;
// `initialFile`, when given, is opened first; `watchFolder`, when given, is followed.
// Returns the dialog's result.
int SHOWDIALOG(QWidget* parent, const DisplaySettings& settings, const std::string& settingsPath,
               const QString& initialFile = {}, const QString& watchFolder = {});

}  // namespace varnel
