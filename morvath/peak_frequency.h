// Sliding-window peak-frequency analysis shared by GETIPFD and the trace comparisons.
#pragma once

#include <cstdint>

namespace morvath {

// Number of analysis windows GETIPFD makes for these arguments (0 when dt allows no step).
int64_t AnalysisWindowCount(int32_t n, float dt, int32_t lengthMs);

// True when every sample GETIPFD would read for these arguments is a finite number.
bool AnalysedSamplesFinite(const float* samples, int32_t n, float dt, int32_t lengthMs);

}  // namespace morvath

// The comparisons' variant of GETIPFD: the same windows and frequencies, but the phase is
// the four-quadrant phase in degrees, -180 ... 180, at the window centre (0 for a zero line),
// the harmonic value is
// 100*H/P, and element 0 of the outputs (no window) is 0. Not exported.
int32_t GETIPFDCOMPARE(const float* samples, int32_t n, float dt, int32_t lengthMs, int32_t edgeMs,
                       float* phase, float* frequency, float* harmonics);
