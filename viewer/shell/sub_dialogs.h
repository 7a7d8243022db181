// The main window's three sub-dialogs: "Filter Setup", "Applied Gain Curve Setup" and "Save
// Image". Each is modal, runs through the prompts (so tests can drive it) and works on the
// settings record; none redraws the page.
#pragma once

#include <QImage>
#include <string>

#include "display/display_settings.h"

class QWidget;

namespace varnel {

class Prompts;

// Control ids of the sub-dialogs.
namespace ctl {
inline constexpr int SaveBmp = 1065;
inline constexpr int SaveEmf = 1066;
inline constexpr int SaveGif = 1067;
inline constexpr int SaveJpg = 1068;
inline constexpr int SavePng = 1069;
inline constexpr int SaveTif = 1070;
inline constexpr int SaveWmf = 1071;
inline constexpr int FormatGroup = 1072;
inline constexpr int SaveButton = 1073;
inline constexpr int SaveCancel = 1074;

inline constexpr int GainALabel = 1052;
inline constexpr int GainBLabel = 1053;
inline constexpr int GainCLabel = 1054;
inline constexpr int GainA = 1055;
inline constexpr int GainB = 1056;
inline constexpr int GainC = 1057;
inline constexpr int GainEquationLabel = 1058;
inline constexpr int GainEquation = 1059;
inline constexpr int GainOk = 1062;
inline constexpr int GainCancel = 1063;

inline constexpr int FilterOk = 1077;
inline constexpr int FilterCancel = 1078;
inline constexpr int F1Label = 1079;
inline constexpr int F2Label = 1080;
inline constexpr int F1 = 1081;
inline constexpr int F2 = 1082;
inline constexpr int F4 = 1083;
inline constexpr int F3Label = 1084;
inline constexpr int F4Label = 1085;
inline constexpr int F3 = 1086;
inline constexpr int LowCutLabel = 1087;
inline constexpr int HighCutLabel = 1088;
inline constexpr int ApplyLowCut = 1089;
inline constexpr int ApplyHighCut = 1090;
}  // namespace ctl

// "Filter Setup": the four corner frequencies and the two switches. True when closed with
// "OK" (the settings then hold the new values).
bool SHOWFILTER(QWidget* parent, DisplaySettings& settings, Prompts& prompts);

// "Applied Gain Curve Setup": the coefficients A, B, C of the AGC gain curve.
bool SHOWAPPLIEDGAIN(QWidget* parent, DisplaySettings& settings, Prompts& prompts);

// "Save Image": the format, then the file chooser, then the picture written. True when a
// file was written.
bool SHOWSAVEIMAGE(QWidget* parent, DisplaySettings& settings, const QImage& picture,
                   Prompts& prompts);

// The name an image is saved under for a format code (BMP 1, EMF 2, GIF 4, JPG 8, PNG 16,
// TIF 32, WMF 64): the format's extension is appended unless the upper-cased name already
// contains it anywhere. Empty for any other code. `mime` receives the format's MIME type.
std::string ImageFileName(const std::string& chosen, int code, std::string* mime);

}  // namespace varnel
