// The seven window functions, applied in place. Each window is symmetric: the first half
// is computed and mirrored, with the cosines from a recurrence in extended precision.
#include <cmath>
#include <cstdint>

#include "checks.h"
#include "kelvo.h"

namespace kelvo {

namespace {

// Multiplies vec(i) and vec(n-1-i) by w(i) for i = 0 ... (n-1)/2, with c1 = cos(i theta)
// and c2 = cos(2 i theta), theta = 2 pi / (n-1).
template <typename Weight>
void ApplyCosineWindow(float* vec, int32_t n, Weight weight) {
    // Callers guarantee n ≥ 3, so n - 1 is at least 2. The cosines come from cos((i+1)θ) =
    // 2cosθ·cos(iθ) - cos((i-1)θ), started at cos 0 = 1 and cos(-θ), and likewise for 2θ. Long
    // double limits the error that builds up over (n-1)/2 steps.
    const long double theta = 6.283185307179586476925286766559L / (n - 1);
    const long double twoCos1 = 2 * cosl(theta), twoCos2 = 2 * cosl(2 * theta);
    long double c1 = 1, c1Prev = cosl(-theta);
    long double c2 = 1, c2Prev = cosl(-2 * theta);
    // For n = 5, i runs 0 to 2, and 2 is the centre. For n = 4, i runs 0 to 1, mirrored onto 3 and
    // 2.
    for (int32_t i = 0; i <= (n - 1) / 2; ++i) {
        const float w = static_cast<float>(weight(c1, c2));
        vec[i] *= w;
        // The centre of an odd length is its own mirror, so this check keeps it from being
        // weighted twice.
        if (n - 1 - i != i) vec[n - 1 - i] *= w;
        long double next1 = twoCos1 * c1 - c1Prev, next2 = twoCos2 * c2 - c2Prev;
        c1Prev = c1;
        c1 = next1;
        c2Prev = c2;
        c2 = next2;
    }
}

bool WindowArgsOk(const char* function, const float* vec, int32_t n) {
    if (VLK_REJECT_IF(vec == nullptr, function, "Null pointer to buffer")) return false;
    if (VLK_REJECT_IF(n < 3, function, "Bad number of items")) return false;
    return true;
}

void Blackman(const char* function, float* vec, int32_t n, long double alpha) {
    if (!WindowArgsOk(function, vec, n)) return;
    // The weight is a0 - 0.5cos t - a2·cos 2t with a0 = (1+alpha)/2 and a2 = alpha/2. Alpha -0.16
    // yields the 0.42, 0.5, 0.08 coefficients.
    const long double a0 = 0.5L + 0.5L * alpha, a2 = 0.5L * alpha;
    ApplyCosineWindow(vec, n,
                      [=](long double c1, long double c2) { return a0 - 0.5L * c1 - a2 * c2; });
}

// Modified Bessel function of the first kind, order zero (Abramowitz and Stegun 9.8.1 and
// 9.8.2).
long double BesselI0(long double x) {
    long double ax = fabsl(x);
    // Below 3.75 the series is a polynomial in (x/3.75)². Above it, e^|x|/√|x| is multiplied by a
    // polynomial in 3.75/|x|. Both branches depend only on |x|.
    if (ax < 3.75L) {
        long double t = x / 3.75L;
        t *= t;
        return 1.0L +
               t * (3.5156229L +
                    t * (3.0899424L +
                         t * (1.2067492L + t * (0.2659732L + t * (0.0360768L + t * 0.0045813L)))));
    }
    long double t = 3.75L / ax;
    return (expl(ax) / sqrtl(ax)) *
           (0.39894228L +
            t * (0.01328592L +
                 t * (0.00225319L +
                      t * (-0.00157565L +
                           t * (0.00916281L +
                                t * (-0.02057706L +
                                     t * (0.02635537L + t * (-0.01647633L + t * 0.00392377L))))))));
}

}  // namespace

}  // namespace kelvo

using kelvo::Blackman;

extern "C" {

KELVO_API void vlksWinBartlett(float* vec, int32_t n) {
    if (!kelvo::WindowArgsOk("vlksWinBartlett", vec, n)) return;
    const double step = 2.0 / (n - 1);
    // (n+1)/2 steps reach the centre for odd n: n = 5 gives weights 0, 0.5, 1. For even n the
    // weight never reaches 1: n = 4 gives 0 and 2/3.
    for (int32_t i = 0; i < (n + 1) / 2; ++i) {
        const float w = static_cast<float>(step * i);
        vec[i] *= w;
        if (n - 1 - i != i) vec[n - 1 - i] *= w;
    }
}

KELVO_API void vlksWinHann(float* vec, int32_t n) {
    if (!kelvo::WindowArgsOk("vlksWinHann", vec, n)) return;
    kelvo::ApplyCosineWindow(vec, n, [](long double c1, long double) { return 0.5L - 0.5L * c1; });
}

KELVO_API void vlksWinHamming(float* vec, int32_t n) {
    if (!kelvo::WindowArgsOk("vlksWinHamming", vec, n)) return;
    kelvo::ApplyCosineWindow(vec, n,
                             [](long double c1, long double) { return 0.54L - 0.46L * c1; });
}

KELVO_API void vlksWinBlackman(float* vec, int32_t n, float alpha) {
    Blackman("vlksWinBlackman", vec, n, alpha);
}

KELVO_API void vlksWinBlackmanStd(float* vec, int32_t n) {
    Blackman("vlksWinBlackmanStd", vec, n, -0.16L);
}

KELVO_API void vlksWinBlackmanOpt(float* vec, int32_t n) {
    if (!kelvo::WindowArgsOk("vlksWinBlackmanOpt", vec, n)) return;
    // Validation comes first so that n - 1 is at least 2 before the division. For n = 3, x is
    // fixed at 0.5 because cos(π/2) would put a near-zero divisor in the formula. Blackman then
    // validates the arguments again.
    const long double x = n == 3 ? 0.5L : 0.5L / cosl(3.141592653589793238462643383279L / (n - 1));
    Blackman("vlksWinBlackmanOpt", vec, n, -x * x);
}

KELVO_API void vlksWinKaiser(float* vec, int32_t n, float alpha) {
    static const char kName[] = "vlksWinKaiser";
    if (!kelvo::WindowArgsOk(kName, vec, n)) return;
    // The negated test also rejects a NaN alpha.
    if (VLK_REJECT_IF(!((n - 1) * std::fabs(static_cast<double>(alpha)) * 0.5 <= 38.0), kName,
                      "Huge window parameter"))
        return;
    const long double a = alpha;
    const long double a2 = a * a;
    // The centre argument alpha(n-1)/2 gives the largest weight, so every weight is at most 1.
    const long double norm = kelvo::BesselI0(a * (n - 1) / 2);
    // alpha^2 i (n-1-i), stepped by alpha^2 (n-2-2i).
    long double arg2 = 0;
    for (int32_t i = 0; i <= (n - 1) / 2; ++i) {
        const float w = static_cast<float>(kelvo::BesselI0(sqrtl(arg2)) / norm);
        vec[i] *= w;
        if (n - 1 - i != i) vec[n - 1 - i] *= w;
        // arg2(i) = a²·i(n-1-i), and its step to i+1 is a²(n-2-2i). For n = 5 that gives 0, 3a²,
        // 4a². Taking the square root discards the sign of alpha.
        arg2 += a2 * (n - 2 - 2 * static_cast<long double>(i));
    }
}

}  // extern "C"
