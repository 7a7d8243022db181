// Display gain: the gain curve of AGC mode, the "Gain -", "Gain +" and "Gain Set" commands
// and the switching between the gain modes (gain_modes.h), each with its remembered gain.
#pragma once

#include <cstdint>
#include <vector>

#include "display/page_redraw.h"
#include "display/page_state.h"

namespace varnel {

// 10^(dB/20) in single precision.
float GainFactor(float db);

// GainCurve(i) = 10^((A t + B 20 log10 t + C) / 20), t = SI i / 1000 seconds, i = 0..NS-1.
// Element 0 (t = 0), never drawn, is 0 where the formula has no finite value.
void BuildGainCurve(std::int32_t samples, float sampleIntervalMs, float a, float b, float c,
                    std::vector<float>& curve);

// Rebuilds the page's GainCurve for the loaded file and the settings' A, B, C.
void BUILDAGC(DisplayContext& ctx);

// "Gain -" / "Gain +": GainDb -/+ 6, the box shows it, the page is redrawn.
RedrawStatus GainDown(DisplayContext& ctx, DisplayControls& controls);
RedrawStatus GainUp(DisplayContext& ctx, DisplayControls& controls);
// "Gain Set" (and a click on "Filter"): GainDb = value of the box, the box rewritten.
RedrawStatus GainSet(DisplayContext& ctx, DisplayControls& controls);

// A click on a gain-mode button: the box value becomes the remembered gain of the mode
// that was active, the box and GainDb take the new mode's remembered gain, the page is
// redrawn in the new mode and the settings' mode flags follow.
RedrawStatus SelectGainMode(DisplayContext& ctx, DisplayControls& controls, std::int32_t mode);

// The remembered gain of a mode (its row's field: FixedGainDb, NormalisedGainDb, ...,
// SlidingAgcGainDb in GainSettings).
float& RememberedGain(DisplaySettings& settings, GainSettings& more, std::int32_t mode);
// The record alone: for a mode without a flag there, the stand-in's gain.
float& RememberedGain(DisplaySettings& settings, std::int32_t mode);
// The mode the settings' gain-mode flags select (fixed when none is set): the record's, or
// the mode GainSettings names while the record shows the stand-in.
std::int32_t SettingsGainMode(const DisplaySettings& settings, const GainSettings& more);
// The record alone.
std::int32_t SettingsGainMode(const DisplaySettings& settings);

}  // namespace varnel
