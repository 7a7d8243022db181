// The main window's controls: their ids, and the typed pointers the window keeps to them,
// made from the panel table (window_controls.cpp).
#pragma once

#include <QFrame>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "display/display_modes.h"
#include "display/gain_modes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QProgressBar;
class QRadioButton;

namespace varnel {

class DrawingSurface;
class RoundRectButton;

// Control ids of the main window. The mode buttons' ids are their rows' (display_modes.h,
// gain_modes.h).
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
inline constexpr int Wiggle = DisplayModeOf(kWiggle).Control;
inline constexpr int VaPlus = DisplayModeOf(kVaPlus).Control;
inline constexpr int VaMinus = DisplayModeOf(kVaMinus).Control;
inline constexpr int VaBoth = DisplayModeOf(kVaBoth).Control;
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
inline constexpr int FixedGain = GainModeOf(kFixedGain).Control;
inline constexpr int Normalised = GainModeOf(kNormalisedPeak).Control;
inline constexpr int Agc = GainModeOf(kAgc).Control;
inline constexpr int GainDown = 1046;
inline constexpr int GainUp = 1047;
inline constexpr int Gain = 1048;
inline constexpr int GainSet = 1049;
inline constexpr int Groups = 1050;
inline constexpr int AgcSetup = GainModeOf(kAgc).SetupControl;
inline constexpr int WebLink = 1064;
inline constexpr int Filter = 1075;
inline constexpr int FilterSetup = 1076;
inline constexpr int SortTraces = 1091;
// Beyond the original window: the header window.
inline constexpr int HeaderButton = 1092;
// The time axis and what the window reports (kept apart from the gain rows' ids).
inline constexpr int FitTime = 1101;
inline constexpr int WholeRecord = 1102;
inline constexpr int TimeScroll = 1103;
inline constexpr int StatusLine = 1104;
inline constexpr int Messages = 1105;
// What trace QC found, under the record's facts.
inline constexpr int TraceQc = 1205;
// The analysis views: the density display's colour map and wiggle overlay (the density
// button's id is its row's), the spectrum and the header plot.
inline constexpr int ColourMap = 1302;
inline constexpr int OverlayWiggle = 1303;
inline constexpr int Spectrum = 1304;
inline constexpr int HeaderPlot = 1305;
// The survey bar under the page: the folder's records one after another, and the watch.
inline constexpr int PreviousRecord = 1401;
inline constexpr int NextRecord = 1402;
inline constexpr int WatchFolder = 1403;
inline constexpr int RecordPlace = 1404;
}  // namespace ctl

// A clickable colour swatch: shows its colour as background and reports a click.
class ColourSwatch : public QFrame {
  public:
    explicit ColourSwatch(QWidget* parent);
    void SetColour(std::int32_t windowsColour);  // 0x00BBGGRR
    std::function<void()> OnClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

struct WindowControls {
    std::map<int, QWidget*> ById;

    QLineEdit* TracesPerInch = nullptr;
    QLineEdit* InchesPerSec = nullptr;
    QLineEdit* Clip = nullptr;
    QLineEdit* Gain = nullptr;
    // The record's facts, shown, not edited.
    QLineEdit* FileNumber = nullptr;
    QLineEdit* SampleRate = nullptr;
    QLineEdit* RecordLength = nullptr;
    QLineEdit* TotalTraces = nullptr;
    QLineEdit* TotalSeis = nullptr;
    QLineEdit* TotalAux = nullptr;
    QCheckBox* SortTraces = nullptr;
    QCheckBox* Gradient = nullptr;
    QCheckBox* Filter = nullptr;
    QCheckBox* FitTime = nullptr;
    QComboBox* Groups = nullptr;
    QComboBox* ColourMap = nullptr;  // one entry per row of kColourMaps, in its order
    QCheckBox* OverlayWiggle = nullptr;
    ColourSwatch* ColourFrom = nullptr;
    ColourSwatch* ColourTo = nullptr;
    RoundRectButton* Left = nullptr;
    RoundRectButton* Right = nullptr;
    RoundRectButton* WebLink = nullptr;
    std::vector<QRadioButton*> DisplayModes;  // one per row of kDisplayModes
    std::vector<QRadioButton*> GainModes;     // one per row of kGainModes
    std::vector<QLineEdit*> GainModeBoxes;    // per row of kGainModes: its number box or null
    QLabel* TraceQc = nullptr;                // what trace QC found in the record
    DrawingSurface* Surface = nullptr;
    QProgressBar* Progress = nullptr;
    QScrollBar* TimeScroll = nullptr;         // right of the surface: the shown time range
    QLabel* StatusLine = nullptr;             // under the surface: time range and cursor readout
    QPlainTextEdit* Messages = nullptr;       // the load's warnings, instead of message boxes
    std::vector<RoundRectButton*> SurveyBar;  // one per row of the survey bar's table
    QLabel* RecordPlace = nullptr;            // "record 12 of 340: shot12.segd"

    // How far down the panel reaches, dialog units.
    double PanelBottom = 0;
};

// Makes the main window's controls on `window` (laid out in its font's dialog units); every
// button, box tick, swatch click and list choice calls `command` with its id.
WindowControls MakeWindowControls(QWidget& window, const std::function<void(int)>& command);

// Places the surface, its scroll bar, the status line, the messages, the progress bar and the link,
// which follow the window's size.
void PlaceDynamicControls(QWidget& window, const WindowControls& controls);

}  // namespace varnel
