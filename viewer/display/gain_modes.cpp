#include "display/gain_modes.h"

#include <cmath>

#include "display/gain.h"
#include "display/page_state.h"

namespace varnel {

float UnitFactor(const TRACEINFO&) { return 1.0f; }

// A dead trace (peak 0) has no normalised factor: it draws on its axis.
float InversePeakFactor(const TRACEINFO& trace) {
    const float peak = std::fabs(trace.PeakAmplitude);
    return (peak > 0 && std::isfinite(peak)) ? 1.0f / peak : 0.0f;
}

const float* AgcCurveGains(DisplayContext& ctx, std::int32_t, const float*) {
    if (ctx.Page.GainCurve.size() < static_cast<std::size_t>(ctx.File.SamplesPerTrace))
        BUILDAGC(ctx);
    return ctx.Page.GainCurve.data();
}

// The curve follows the settings' A, B and C, which the setup dialog changes between redraws.
void PrepareAgcCurve(DisplayContext& ctx) { BUILDAGC(ctx); }

void SetGainModeFlags(DisplaySettings& settings, std::int32_t code) {
    for (const GainModeRow& m : kGainModes) settings.*m.Flag = m.Code == code;
}

}  // namespace varnel
