// Window codes and their application to work arrays.
#pragma once

#include <cstdint>

namespace morvath {

enum class WindowKind { kNone, kBlackman, kHamming, kKaiser, kBlackmanHarris };

// The window named by a code text, compared upper-cased and without leading and trailing
// blanks. A null or unknown code gives kNone.
WindowKind ParseWindowCode(const char* code);

// Multiplies v(0 ... count-1) by the standard Blackman, Hamming or Kaiser (0.03) window.
// Fewer than 3 values are left unchanged; other kinds do nothing.
void ApplyWindow(WindowKind kind, float* v, int64_t count);

// Multiplies v(0 ... n) by the four-term Blackman-Harris taper whose period is n-1 samples
// (so the last value lies one step past the symmetric end). n < 3 leaves v unchanged.
void ApplyBlackmanHarris(float* v, int64_t n);

}  // namespace morvath
