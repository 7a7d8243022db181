/*
 * Turns decibel gains into linear factors, builds the AGC mode's per-sample gain curve, and runs
 * the gain commands and gain-mode switches. The three gain commands all pass through ShowGain,
 * which stores GainDb, rewrites the box and redraws. A mode switch reaches each mode's remembered
 * gain through its GainModeRow member pointers, either in the record or in GainSettings, and it
 * changes the settings' mode flags only after the redraw.
 */
#include "display/gain.h"

#include <cmath>
#include <iterator>

#include "fields/text_rules.h"

namespace varnel {

// For example, 6 dB gives about 1.995 and -20 dB gives 0.1.
float GainFactor(float db) { return std::pow(10.0f, db / 20.0f); }

void BuildGainCurve(std::int32_t samples, float sampleIntervalMs, float a, float b, float c,
                    std::vector<float>& curve) {
    // A zero or negative sample count leaves the curve empty, and the loop does not run.
    curve.assign(samples > 0 ? static_cast<std::size_t>(samples) : 0, 0.0f);
    for (std::int32_t i = 0; i < samples; ++i) {
        // SI is in milliseconds: with SI = 2 and i = 500, t = 1 s.
        const float t = sampleIntervalMs * static_cast<float>(i) / 1000.0f;
        // B = 0 leaves no power of time, also at t = 0 (where 0 * log 0 has no value).
        const float db = a * t + (b == 0 ? 0.0f : b * 20.0f * std::log10(t)) + c;
        const float gain = GainFactor(db);
        curve[i] = std::isnan(gain) ? 0.0f : gain;
    }
    // With B < 0, B * 20 * log10(0) is +infinity, so element 0 has an infinite gain, which is
    // zeroed here; NaN was already turned into 0 above.
    if (!curve.empty() && !std::isfinite(curve[0])) curve[0] = 0.0f;
}

void BUILDAGC(DisplayContext& ctx) {
    const DisplaySettings& s = ctx.Settings;
    BuildGainCurve(ctx.File.SamplesPerTrace, ctx.File.SampleInterval, s.GainA, s.GainB, s.GainC,
                   ctx.Page.GainCurve);
}

// A mode with a record field uses DisplaySettings; one without uses its GainSettings field. An
// unknown code falls to the default mode's row.
float& RememberedGain(DisplaySettings& settings, GainSettings& more, std::int32_t mode) {
    const GainModeRow& row = GainModeOf(mode);
    return row.RememberedGain ? settings.*row.RememberedGain : more.*row.MoreGain;
}

float& RememberedGain(DisplaySettings& settings, std::int32_t mode) {
    return settings.*GainModeOf(GainModeOf(mode).Flag ? mode : kRecordStandIn).RememberedGain;
}

std::int32_t SettingsGainMode(const DisplaySettings& settings) {
    // With more than one flag set (never from the settings file), the later row wins.
    for (auto m = std::rbegin(kGainModes); m != std::rend(kGainModes); ++m)
        if (m->Flag && settings.*m->Flag == 1) return m->Code;
    // No flag equal to 1: the default mode.
    return kDefaultGainMode;
}

std::int32_t SettingsGainMode(const DisplaySettings& settings, const GainSettings& more) {
    const std::int32_t inRecord = SettingsGainMode(settings);
    // A viewer that knows only the record may have changed the mode since: the record wins
    // unless it still shows the stand-in.
    const GainModeRow& row = GainModeOf(more.GainMode);
    // For example, GainMode 4 (sliding AGC) with the record showing normalised peak gives 4; the
    // same GainMode with the record showing AGC gives AGC. The Code check refuses an unknown code,
    // which GainModeOf maps to the default row.
    if (more.GainMode != 0 && row.Code == more.GainMode && !row.Flag && inRecord == kRecordStandIn)
        return row.Code;
    return inRecord;
}

namespace {

RedrawStatus ShowGain(DisplayContext& ctx, DisplayControls& controls, float db) {
    ctx.Page.GainDb = db;
    controls.Gain = NumberText(db, kSingleDigits);
    return REDRAWWINDOW(ctx, controls);
}

}  // namespace

RedrawStatus GainDown(DisplayContext& ctx, DisplayControls& controls) {
    // 6 dB about doubles or halves the factor.
    return ShowGain(ctx, controls, ctx.Page.GainDb - 6);
}

RedrawStatus GainUp(DisplayContext& ctx, DisplayControls& controls) {
    return ShowGain(ctx, controls, ctx.Page.GainDb + 6);
}

RedrawStatus GainSet(DisplayContext& ctx, DisplayControls& controls) {
    return ShowGain(ctx, controls, static_cast<float>(TextValue(controls.Gain)));
}

RedrawStatus SelectGainMode(DisplayContext& ctx, DisplayControls& controls, std::int32_t mode) {
    // An unknown code becomes the default mode before anything is stored.
    mode = GainModeOf(mode).Code;
    DisplaySettings& s = ctx.Settings;
    GainSettings& g = ctx.Gains;
    // The box's value, not GainDb, is what the outgoing mode remembers.
    RememberedGain(s, g, SettingsGainMode(s, g)) = static_cast<float>(TextValue(controls.Gain));
    const float db = RememberedGain(s, g, mode);
    controls.Gain = NumberText(db, kSingleDigits);
    controls.GainMode = mode;
    ctx.Page.GainDb = db;
    const RedrawStatus status = REDRAWWINDOW(ctx, controls);
    // The flags change after the redraw, so during it the settings still name the old mode.
    SetGainModeFlags(s, g, mode);
    return status;
}

}  // namespace varnel
