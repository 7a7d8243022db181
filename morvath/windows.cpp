#include "windows.h"

#include <kelvo.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace morvath {
namespace {

constexpr float kKaiserParameter = 0.03f;
// The kernel refuses Kaiser windows whose argument (N-1)*|alpha|/2 exceeds this.
constexpr double kKernelKaiserLimit = 38.0;
// Pi as the window code has always written it.
constexpr double kPiSingle = 3.1415926;

// exp(-x) * I0(x), x >= 0, by the Abramowitz-Stegun polynomials; scaled so that long
// windows, whose arguments overflow I0 itself, still give their ratios.
double ScaledBesselI0(double x) {
    if (x <= 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        const double i0 =
            1.0 + t * (3.5156229 +
                       t * (3.0899424 +
                            t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
        return i0 * std::exp(-x);
    }
    const double u = 3.75 / x;
    const double p =
        0.39894228 +
        u * (0.01328592 +
             u * (0.00225319 +
                  u * (-0.00157565 +
                       u * (0.00916281 +
                            u * (-0.02057706 +
                                 u * (0.02635537 + u * (-0.01647633 + u * 0.00392377)))))));
    return p / std::sqrt(x);
}

// The Kaiser window computed here for lengths the kernel refuses: the same definition,
// I0(alpha*sqrt(i*(N-1-i))) / I0(alpha*(N-1)/2).
void LongKaiser(float* v, int64_t count, double alpha) {
    const double big = std::fabs(alpha) * static_cast<double>(count - 1) * 0.5;
    const double denominator = ScaledBesselI0(big);
    for (int64_t i = 0; i < count; ++i) {
        const double x = std::fabs(alpha) *
                         std::sqrt(static_cast<double>(i) * static_cast<double>(count - 1 - i));
        const double w = ScaledBesselI0(x) / denominator * std::exp(x - big);
        v[i] = static_cast<float>(v[i] * w);
    }
}

}  // namespace

WindowKind ParseWindowCode(const char* code) {
    if (code == nullptr) return WindowKind::kNone;
    std::string text(code);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return WindowKind::kNone;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text == "B") return WindowKind::kBlackman;
    if (text == "H") return WindowKind::kHamming;
    if (text == "K") return WindowKind::kKaiser;
    if (text == "BH") return WindowKind::kBlackmanHarris;
    return WindowKind::kNone;
}

void ApplyWindow(WindowKind kind, float* v, int64_t count) {
    // The kernel's windows need 3 values and end the process otherwise.
    if (count < 3) return;
    const auto n = static_cast<int32_t>(count);
    switch (kind) {
        case WindowKind::kBlackman:
            vlksWinBlackmanStd(v, n);
            break;
        case WindowKind::kHamming:
            vlksWinHamming(v, n);
            break;
        case WindowKind::kKaiser:
            if (static_cast<double>(count - 1) * std::fabs(double{kKaiserParameter}) * 0.5 >
                kKernelKaiserLimit) {
                LongKaiser(v, count, kKaiserParameter);
            } else {
                vlksWinKaiser(v, n, kKaiserParameter);
            }
            break;
        default:
            break;
    }
}

void ApplyBlackmanHarris(float* v, int64_t n) {
    if (n < 3) return;  // as the other windows; n = 1 would give a period of 0
    const double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const double step = 2.0 * kPiSingle / static_cast<double>(n - 1);
    for (int64_t i = 0; i <= n; ++i) {
        // cos 2x and cos 3x from cos x: one cosine per sample.
        const double c1 = std::cos(step * static_cast<double>(i));
        const double c2 = 2.0 * c1 * c1 - 1.0;
        const double c3 = (4.0 * c1 * c1 - 3.0) * c1;
        const double w = a0 - a1 * c1 + a2 * c2 - a3 * c3;
        v[i] = static_cast<float>(v[i] * w);
    }
}

}  // namespace morvath
