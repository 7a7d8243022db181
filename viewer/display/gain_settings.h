// The settings the 668-byte settings record has no room for: the gain modes added since
// (their flag and remembered gain) and their controls, and the display modes added since
// (the density display's mode flag, colour map and wiggle overlay). They live in a second file
// beside the record, Varnel2.def, of "name = value" lines, so that the record keeps its
// layout and an older viewer still reads it (it sees the stand-in mode, gain_modes.h).
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

struct GainSettings {
    std::int32_t GainMode = 0;     // a mode the record has no flag for, 0 for none
    float SlidingAgcGainDb = -6;   // the sliding-window AGC's remembered gain
    float PercentileGainDb = 0;    // percentile scaling's remembered gain
    float AgcWindowMs = 500;       // sliding-window AGC: the window's length
    float Percentile = 99;         // percentile scaling: the |amplitude| percentile
    std::int32_t DisplayMode = 0;  // a display mode the record has no flag for, 0 for none
    std::int32_t ColourMap = 1;    // the density display's colour map (display/colour_maps.h)
    bool OverlayWiggle = false;    // the density display draws the wiggle over its colours
};

// The limits of the two controls: a window of 1 ms to 100 s, a percentile above 0 up to 100.
inline constexpr float kShortestAgcWindowMs = 1;
inline constexpr float kLongestAgcWindowMs = 100000;
bool UsableAgcWindow(float ms);
bool UsablePercentile(float p);

// Varnel2.def in the settings record's folder.
std::string GainSettingsPath(const std::string& settingsPath);

// Reads the file; a missing one gives the defaults quietly. Unknown names are skipped (a
// later viewer may add some); a line whose value is not usable keeps that default, and
// `note` says so, as it does for a file that is not a regular file or cannot be read.
GainSettings ReadGainSettings(const std::string& path, std::string* note = nullptr);

// The file's text, and writing it whole or not at all (fields/file_replacement.h). Returns
// an empty text on success, else "Cannot write the settings file PATH: reason".
std::string GainSettingsText(const GainSettings& g);
std::string WriteGainSettings(const std::string& path, const GainSettings& g);

}  // namespace varnel
