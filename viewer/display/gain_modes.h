// The gain modes: how a trace's samples are scaled before they are drawn. Each mode is one
// row of kGainModes (its code, its name on the command line, the caption and control id of
// its button, its flag and remembered gain in the settings file) and its gain functions.
// Nothing else names a mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/display_settings.h"
#include "loader/loaded_file.h"

namespace varnel {

struct DisplayContext;

enum GainModeCode : std::int32_t {
    kFixedGain = 1,
    kNormalisedPeak = 2,
    kAgc = 3,
};

// A per-trace gain: one factor for the whole trace.
using TraceFactor = float (*)(const TRACEINFO& trace);
// A per-sample gain: one factor for each of the trace's NS samples (`samples` as drawn,
// filtered), valid until the next call.
using SampleGains = const float* (*)(DisplayContext& ctx, std::int32_t trace, const float* samples);

// The gain functions of the modes below.
float UnitFactor(const TRACEINFO& trace);
float InversePeakFactor(const TRACEINFO& trace);
const float* AgcCurveGains(DisplayContext& ctx, std::int32_t trace, const float* samples);
void PrepareAgcCurve(DisplayContext& ctx);

struct GainModeRow {
    std::int32_t Code;
    std::string_view Name;     // `varnel render --gain-mode`
    std::string_view Aliases;  // further names it takes there, blank-separated
    std::string_view Caption;  // its button in the window
    int Control;               // the button's control id
    int SetupControl;          // the id of a "Setup" button beside it, 0 for none
    std::int32_t DisplaySettings::*Flag;
    float DisplaySettings::*RememberedGain;  // the gain the mode shows when selected
    // Every trace in a per-trace mode, and a trace the per-sample gain does not reach (an
    // auxiliary trace), is drawn with its factor.
    TraceFactor Factor;
    // A per-sample mode applies to seismic traces only, and leaves the per-trace mode of
    // the page for the others. nullptr for a per-trace mode.
    SampleGains Samples;
    void (*Prepare)(DisplayContext& ctx);  // at each full redraw, or nullptr
    // The filters apply the low cut whether it is switched on or not, never the high cut.
    bool LowCutOnly;
};

// In the order of the window's buttons.
inline constexpr GainModeRow kGainModes[] = {
    {kFixedGain, "fixed", "", "Fixed gain", 1040, 0, &DisplaySettings::FixedGainOn,
     &DisplaySettings::FixedGainDb, UnitFactor, nullptr, nullptr, false},
    {kNormalisedPeak, "normalised", "normalized peak", "Normailised Peak", 1041, 0,
     &DisplaySettings::NormalisedOn, &DisplaySettings::NormalisedGainDb, InversePeakFactor, nullptr,
     nullptr, false},
    {kAgc, "agc", "", "AGC", 1042, 1051, &DisplaySettings::AgcOn, &DisplaySettings::AgcGainDb,
     InversePeakFactor, AgcCurveGains, PrepareAgcCurve, true},
};

// The mode of a window with no button selected, of settings with no flag set, and of an
// unknown code.
inline constexpr std::int32_t kDefaultGainMode = kFixedGain;

// The row of `code`; the default mode's row for a code no row has.
constexpr const GainModeRow& GainModeOf(std::int32_t code) {
    for (const GainModeRow& m : kGainModes)
        if (m.Code == code) return m;
    for (const GainModeRow& m : kGainModes)
        if (m.Code == kDefaultGainMode) return m;
    return kGainModes[0];
}

// The settings' gain-mode flags set for `code` alone.
void SetGainModeFlags(DisplaySettings& settings, std::int32_t code);

}  // namespace varnel
