// The complex tone generator and the complex zero fill.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "checks.h"
#include "kelvo.h"

extern "C" {

// Each failed check reports and returns with the state untouched. The negated comparisons also
// reject NaN. The state seeds the recurrence x[k] = 2cos(w)·x[k-1] - x[k-2], which a linear-phase
// cosine and sine both satisfy, with the values at samples -1 and -2. That makes the first
// generated sample mag·e^{i·phase}.
KELVO_API void vlkcToneInit(float rfreq, float phase, float mag, VlkToneState* state) {
    static const char kName[] = "vlkcToneInit";
    if (VLK_REJECT_IF(!(mag >= 0.0f), kName, "Invalid magnitude value")) return;
    if (VLK_REJECT_IF(!(rfreq >= 0.0f && rfreq < 0.5f), kName, "Invalid freq value")) return;
    const double twoPi = 6.283185307179586;
    if (VLK_REJECT_IF(!(phase >= 0.0f && phase < twoPi), kName, "Invalid phase value")) return;
    if (VLK_REJECT_IF(state == nullptr, kName, "Null pointer to state")) return;
    const double w = twoPi * rfreq;
    state->twoCos = 2.0 * std::cos(w);
    state->prev1Re = mag * std::cos(phase - w);
    state->prev1Im = mag * std::sin(phase - w);
    state->prev2Re = mag * std::cos(phase - 2 * w);
    state->prev2Im = mag * std::sin(phase - 2 * w);
    state->mag = mag;
    state->rfreq = rfreq;
    state->phase = phase;
    // All four bytes, including the terminator, are copied, because vlkcbTone compares four bytes
    // to refuse a state that was never initialised.
    std::memcpy(state->tag, "BDT", 4);
}

// Runs the recurrence in double and narrows only the outputs to float. For rfreq 0.25, twoCos ≈ 0,
// so x[k] = -x[k-2]. With prev1 = -i and prev2 = -1, the output is 1, i, -1, -i, and so on.
KELVO_API void vlkcbTone(VlkToneState* state, VlkComplex* dst, int32_t n) {
    static const char kName[] = "vlkcbTone";
    if (VLK_REJECT_IF(state == nullptr, kName, "Null pointer to state")) return;
    if (VLK_REJECT_IF(dst == nullptr, kName, "Null input buffer pointer")) return;
    if (VLK_REJECT_IF(n < 1, kName, "Bad number of items")) return;
    if (VLK_REJECT_IF(std::memcmp(state->tag, "BDT", 4) != 0, kName,
                      "Structure initialization need"))
        return;
    double r1 = state->prev1Re, i1 = state->prev1Im, r2 = state->prev2Re, i2 = state->prev2Im;
    const double c = state->twoCos;
    for (int32_t k = 0; k < n; ++k) {
        const double r = c * r1 - r2, i = c * i1 - i2;
        dst[k].re = static_cast<float>(r);
        dst[k].im = static_cast<float>(i);
        r2 = r1;
        i2 = i1;
        r1 = r;
        i1 = i;
    }
    // Saving the last two values lets the next call continue the tone without a phase jump.
    state->prev1Re = r1;
    state->prev1Im = i1;
    state->prev2Re = r2;
    state->prev2Im = i2;
}

KELVO_API void vlkcbZero(VlkComplex* dst, int32_t n) {
    static const char kName[] = "vlkcbZero";
    if (VLK_REJECT_IF(n < 1, kName, "n<=0")) return;
    if (VLK_REJECT_IF(dst == nullptr, kName, "dst==0")) return;
    // The count is widened to size_t before the multiply, so the byte count cannot overflow int32.
    // All-zero bytes are 0.0f in both parts.
    std::memset(dst, 0, static_cast<std::size_t>(n) * sizeof(VlkComplex));
}

}  // extern "C"
