// Conversions between Cartesian and polar form.
#include <cmath>
#include <cstdint>

#include "checks.h"
#include "kelvo.h"

extern "C" {

KELVO_API void vlksbrCartToPolar(const float* srcRe, const float* srcIm, float* mag, float* phase,
                                 int32_t n) {
    static const char kName[] = "vlksbrCartToPolar";
    // When the handler returns, each rejected check returns with nothing written; checks run in
    // this order, so only the first failing one is reported.
    if (VLK_REJECT_IF(n <= 0, kName, "length<=0")) return;
    if (VLK_REJECT_IF(mag == nullptr, kName, "mag==0")) return;
    if (VLK_REJECT_IF(phase == nullptr, kName, "phase==0")) return;
    if (VLK_REJECT_IF(srcRe == nullptr, kName, "srcReal==0")) return;
    if (VLK_REJECT_IF(srcIm == nullptr, kName, "srcImag==0")) return;
    for (int32_t i = 0; i < n; ++i) {
        const float re = srcRe[i], im = srcIm[i];
        if (im == 0.0f) {
            // On the real axis the phase is exactly 0 or pi, whatever the sign of the zero.
            mag[i] = std::fabs(re);
            // re < 0.0f is false for -0.0 and for NaN, so both give phase 0.
            phase[i] = re < 0.0f ? 3.1415927f : 0.0f;
        } else {
            // Squares are formed in double so a large component does not overflow before the root;
            // e.g. re = im = 3e20 gives about 4.24e20 rather than infinity.
            const double r = re, m = im;
            mag[i] = static_cast<float>(std::sqrt(r * r + m * m));
            phase[i] = static_cast<float>(std::atan2(m, r));
        }
    }
}

KELVO_API void vlksbrPolarToCart(const float* mag, const float* phase, float* dstRe, float* dstIm,
                                 int32_t n) {
    static const char kName[] = "vlksbrPolarToCart";
    if (VLK_REJECT_IF(n <= 0, kName, "length<=0")) return;
    if (VLK_REJECT_IF(mag == nullptr, kName, "mag==0")) return;
    if (VLK_REJECT_IF(phase == nullptr, kName, "phase==0")) return;
    if (VLK_REJECT_IF(dstRe == nullptr, kName, "dstReal==0")) return;
    if (VLK_REJECT_IF(dstIm == nullptr, kName, "dstImag==0")) return;
    for (int32_t i = 0; i < n; ++i) {
        // Products are taken in double and rounded once to float.
        const double m = mag[i], p = phase[i];
        dstRe[i] = static_cast<float>(m * std::cos(p));
        dstIm[i] = static_cast<float>(m * std::sin(p));
    }
}

}  // extern "C"
