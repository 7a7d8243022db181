// Window coefficients for callers that apply a window themselves (RETURNWINDOWCOEF).
#include <morvath.h>

#include "windows.h"

// Returns 0 in every case, including null pointers or a count at or below zero, where nothing is
// written.
extern "C" int32_t RETURNWINDOWCOEF(const int32_t* n, float* window, float* negWindow,
                                    const char* type) {
    if (n == nullptr || window == nullptr || negWindow == nullptr || *n <= 0) return 0;
    using morvath::WindowKind;
    WindowKind kind = morvath::ParseWindowCode(type);
    if (kind != WindowKind::kHamming && kind != WindowKind::kKaiser) kind = WindowKind::kBlackman;
    // Windowing a run of ones leaves the bare coefficients; below three values ApplyWindow returns
    // early, so they stay 1.
    for (int32_t i = 0; i < *n; ++i) window[i] = 1.0f;
    morvath::ApplyWindow(kind, window, *n);
    for (int32_t i = 0; i < *n; ++i) negWindow[i] = -window[i];
    return 0;
}
