// The gain modes: how a trace's samples are scaled before they are drawn. Each mode is one
// row of kGainModes (its code, its name on the command line, the caption and control id of
// its button, its flag and remembered gain in the settings file) and its gain functions.
// Nothing else names a mode. A mode added after the settings record's layout was fixed has
// no flag there: its flag and gain live in GainSettings (display/gain_settings.h), and the
// record shows kRecordStandIn, which an older viewer reading the record then uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/display_settings.h"
#include "display/gain_settings.h"
#include "loader/loaded_file.h"

namespace varnel {

struct DisplayContext;

enum GainModeCode : std::int32_t {
    kFixedGain = 1,
    kNormalisedPeak = 2,
    kAgc = 3,
    kSlidingAgc = 4,
    kPercentile = 5,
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
const float* SlidingAgcGains(DisplayContext& ctx, std::int32_t trace, const float* samples);
const float* PercentileGains(DisplayContext& ctx, std::int32_t trace, const float* samples);
void PreparePercentile(DisplayContext& ctx);

// A number box beside a mode's button: its control id, its tip and the setting it edits.
struct GainModeBox {
    int Control;  // 0: none
    const char* Tip;
    float GainSettings::*Value;
    bool (*Usable)(float value);
};

struct GainModeRow {
    std::int32_t Code;
    std::string_view Name;                   // `varnel render --gain-mode`
    std::string_view Aliases;                // further names it takes there, blank-separated
    std::string_view Caption;                // its button in the window
    int Control;                             // the button's control id
    int SetupControl;                        // the id of a "Setup" button beside it, 0 for none
    std::int32_t DisplaySettings::*Flag;     // nullptr: a mode the record has no flag for
    float DisplaySettings::*RememberedGain;  // the gain the mode shows when selected, or
    float GainSettings::*MoreGain;           // for a mode without a flag, this one
    // Every trace in a per-trace mode, and a trace the per-sample gain does not reach (an
    // auxiliary trace), is drawn with its factor.
    TraceFactor Factor;
    // A per-sample mode applies to seismic traces only, and leaves the per-trace mode of
    // the page for the others. nullptr for a per-trace mode.
    SampleGains Samples;
    void (*Prepare)(DisplayContext& ctx);  // at each full redraw, or nullptr
    // The filters apply the low cut whether it is switched on or not, never the high cut.
    bool LowCutOnly;
    GainModeBox Box;
};

// In the order of the window's buttons.
inline constexpr GainModeRow kGainModes[] = {
    {kFixedGain,
     "fixed",
     "",
     "Fixed gain",
     1040,
     0,
     &DisplaySettings::FixedGainOn,
     &DisplaySettings::FixedGainDb,
     nullptr,
     UnitFactor,
     nullptr,
     nullptr,
     false,
     {}},
    {kNormalisedPeak,
     "normalised",
     "normalized peak",
     "Normailised Peak",
     1041,
     0,
     &DisplaySettings::NormalisedOn,
     &DisplaySettings::NormalisedGainDb,
     nullptr,
     InversePeakFactor,
     nullptr,
     nullptr,
     false,
     {}},
    {kAgc,
     "agc",
     "",
     "AGC",
     1042,
     1051,
     &DisplaySettings::AgcOn,
     &DisplaySettings::AgcGainDb,
     nullptr,
     InversePeakFactor,
     AgcCurveGains,
     PrepareAgcCurve,
     true,
     {}},
    // Each sample scaled by the RMS of the window centred on it (GainSettings::AgcWindowMs).
    {kSlidingAgc,
     "sliding-agc",
     "window-agc rms-agc",
     "Window AGC",
     1201,
     0,
     nullptr,
     nullptr,
     &GainSettings::SlidingAgcGainDb,
     InversePeakFactor,
     SlidingAgcGains,
     nullptr,
     false,
     {1203, "AGC window, ms", &GainSettings::AgcWindowMs, UsableAgcWindow}},
    // The page's chosen percentile of |amplitude| is one trace spacing.
    {kPercentile,
     "percentile",
     "",
     "Percentile",
     1202,
     0,
     nullptr,
     nullptr,
     &GainSettings::PercentileGainDb,
     InversePeakFactor,
     PercentileGains,
     PreparePercentile,
     false,
     {1204, "Percentile of |amplitude| drawn one trace spacing wide", &GainSettings::Percentile,
      UsablePercentile}},
};

// The mode the settings record shows while a mode without a flag there is selected.
inline constexpr std::int32_t kRecordStandIn = kNormalisedPeak;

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

// The settings' gain-mode flags set for `code` alone: the record's flag, or for a mode
// without one the stand-in's flag and GainSettings::GainMode.
void SetGainModeFlags(DisplaySettings& settings, GainSettings& more, std::int32_t code);
// The record alone: a mode without a flag there sets the stand-in's.
void SetGainModeFlags(DisplaySettings& settings, std::int32_t code);

// Each sample's gain, 1 / RMS of the finite samples x[i - half .. i + half] (held to the
// trace), 0 where the window holds no finite non-zero sample; running sums, O(n).
void SlidingRmsGains(const float* x, std::size_t n, std::size_t half, float* gains);
// What samples d[0 .. n-1] draw as, in inches: gain * sample * scale / tracesPerInch, the
// gain gains[k], or `factor` where gains is nullptr; a non-finite sample draws as 0, and
// so does 0 times an infinite gain. One vectorised loop over the trace.
void ScaledSamples(const float* d, const float* gains, float factor, float scale,
                   float tracesPerInch, float* out, std::size_t n);

// At most this many of a page's samples go into its percentile, an even stride through
// them: a display scale needs no more (within 1% of the exact percentile on real pages, a
// test shows), and a page of long node traces would otherwise rank millions at each redraw.
inline constexpr std::size_t kPercentileSamples = std::size_t{1} << 18;
// The p-th percentile (0 < p <= 100) of |v| over the finite values in `values` (reordered),
// by selection, not sorting: the value of rank ceil(p / 100 * n) (1-based); 0 for none.
float AbsPercentile(std::vector<float>& values, float p);

}  // namespace varnel
