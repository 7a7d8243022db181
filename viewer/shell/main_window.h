// The viewer's main window: the display controls down the left, the drawing surface, the
// progress bar and the link to the user guide. Every user action arrives as a command with
// its control id in SHOWDIALOGPROC, which calls the loader, the display and the dialogs.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "display/page_state.h"
#include "loader/loaded_file.h"
#include "display/display_settings.h"

class QTimer;

namespace varnel {

class DrawingSurface;
class HeaderWindow;
class Prompts;

// Control ids of the main window.
namespace ctl {
inline constexpr int Open = 1001;
inline constexpr int Surface = 1002;
inline constexpr int End = 1003;
inline constexpr int Left = 1004;
inline constexpr int Right = 1005;
inline constexpr int SampleRateLabel = 1006;
inline constexpr int RecordLengthLabel = 1007;
inline constexpr int TotalTracesLabel = 1008;
inline constexpr int TracesPerInchLabel = 1009;
inline constexpr int InchesPerSecLabel = 1010;
inline constexpr int SampleRate = 1011;
inline constexpr int RecordLength = 1012;
inline constexpr int TotalTraces = 1013;
inline constexpr int TracesPerInch = 1014;
inline constexpr int InchesPerSec = 1015;
inline constexpr int Progress = 1016;
inline constexpr int Wiggle = 1023;
inline constexpr int VaPlus = 1024;
inline constexpr int VaMinus = 1025;
inline constexpr int VaBoth = 1026;
inline constexpr int Gradient = 1027;
inline constexpr int ColourFrom = 1028;
inline constexpr int ColourTo = 1029;
inline constexpr int ClipLabel = 1030;
inline constexpr int Clip = 1031;
inline constexpr int TotalSeisLabel = 1032;
inline constexpr int TotalAuxLabel = 1033;
inline constexpr int TotalSeis = 1034;
inline constexpr int TotalAux = 1035;
inline constexpr int FileNumberLabel = 1036;
inline constexpr int FileNumber = 1037;
inline constexpr int Bmp = 1038;
inline constexpr int Print = 1039;
inline constexpr int FixedGain = 1040;
inline constexpr int Normalised = 1041;
inline constexpr int Agc = 1042;
inline constexpr int GainDown = 1046;
inline constexpr int GainUp = 1047;
inline constexpr int Gain = 1048;
inline constexpr int GainSet = 1049;
inline constexpr int Groups = 1050;
inline constexpr int AgcSetup = 1051;
inline constexpr int WebLink = 1064;
inline constexpr int Filter = 1075;
inline constexpr int FilterSetup = 1076;
inline constexpr int SortTraces = 1091;
// Beyond the original window: the header window.
inline constexpr int HeaderButton = 1092;
}  // namespace ctl

// The window messages the handler takes, numbered as on the platform the viewer was first
// written for.
inline constexpr std::uint32_t kMsgDestroy = 0x0002;
inline constexpr std::uint32_t kMsgActivate = 0x0006;
inline constexpr std::uint32_t kMsgInitDialog = 0x0110;
inline constexpr std::uint32_t kMsgCommand = 0x0111;

// A command's word parameter: control id in the low word, notification in the high word.
constexpr std::uintptr_t CommandWord(int id, int notification = 0) {
    return static_cast<std::uintptr_t>((id & 0xFFFF) | ((notification & 0xFFFF) << 16));
}

class MainWindow : public QDialog {
  public:
    // `settingsPath` is where the settings are written at exit.
    MainWindow(const DisplaySettings& settings, std::string settingsPath, Prompts& prompts,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The handler: the initialisation message, commands (notifications 0 and 1), activation
    // and destruction. Returns 1 when it handled the message.
    std::intptr_t Handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    // Opens a file without the chooser (`varnel FILE`, a file dropped on the window): the
    // Open command with this file as the user's choice. True when it was loaded.
    bool OpenPath(const QString& path);

    QWidget* Control(int id) const;
    template <typename T>
    T* ControlAs(int id) const {
        return dynamic_cast<T*>(Control(id));
    }
    DrawingSurface* Surface() const { return surface_; }
    HeaderWindow* Headers();

    const LoadedFile& File() const { return file_; }
    const PageState& Page() const { return page_; }
    const DisplaySettings& Settings() const { return settings_; }
    // The trace drawn at a point of the surface (picture pixels), 0 when none.
    std::int32_t TraceAt(QPointF picturePoint) const;
    // Whether a paging button is held and paging runs.
    bool Paging() const;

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
    friend class Sink;

    void CreateControls();
    void PlaceDynamicControls();
    void CreateShortcuts();
    void Initialise();
    void Command(int id);

    DisplayControls ReadControls() const;
    void ShowControls(const DisplayControls& c);
    void React(int status);
    DisplayContext Context();
    void Redraw();
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    bool Checked(int id) const;
    void SetChecked(int id, bool on);
    void PaintSwatches();
    void ShowFileInfo();

    bool OpenCommand(const QString& givenPath);
    void SwatchCommand(int id);
    void GainCommand(int id);
    void GainModeCommand(int id);
    void GroupJump();
    void WebLink();
    void SaveImage();
    void PrintPicture();
    void Exit();
    void StartPaging(int direction);
    void StopPaging();
    void PagingStep();
    void PageOnce(int direction);
    void ShowTraceHeaders(QPointF picturePoint);

    DisplaySettings settings_;
    std::string settingsPath_;
    Prompts& prompts_;
    LoadedFile file_;
    PageState page_;
    std::unique_ptr<Sink> sink_;
    DrawingSurface* surface_ = nullptr;
    HeaderWindow* headers_ = nullptr;
    QTimer* pagingTimer_ = nullptr;
    int pagingDirection_ = 0;
    bool exited_ = false;
    bool opening_ = false;
    std::string fileName_;
};

// SHOWDIALOG: builds the main window over `parent` and runs it modally until it closes;
// `initialFile`, when given, is opened first. Returns the dialog's result.
int SHOWDIALOG(QWidget* parent, const DisplaySettings& settings, const std::string& settingsPath,
               const QString& initialFile = {});

// SHOWDIALOGPROC: the main window's handler (see MainWindow::Handle).
std::intptr_t SHOWDIALOGPROC(MainWindow* window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);

}  // namespace varnel
