// Least-squares straight line (LINLEASTSQUARES).
#include <morvath.h>

#include <cmath>

extern "C" int32_t LINLEASTSQUARES(const float* x, const float* y, int32_t count, float* slope,
                                   float* intercept) {
    // Both outputs are set to 0 before the inputs are checked, so every later failure, each
    // returning -1, leaves a line of slope 0 and intercept 0.
    if (slope == nullptr || intercept == nullptr) return -1;
    *slope = *intercept = 0.0f;
    if (x == nullptr || y == nullptr || count <= 0) return -1;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A point that is not a number has no place on a line.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return -1;
        sx += x[i];
        sy += y[i];
        sxx += static_cast<double>(x[i]) * x[i];
        sxy += static_cast<double>(x[i]) * y[i];
    }
    // d is zero when every x is the same, including a single point. For x = 1, 2, 3 and y = 2, 4,
    // 6: sx = 6, sy = 12, sxx = 14, sxy = 28, so d = 6, s = 2 and c = 0.
    const double d = count * sxx - sx * sx;
    if (d == 0) return -1;
    const double s = (count * sxy - sx * sy) / d;
    const double c = (sy - sx * s) / count;
    // Sums are kept in double, so a slope or intercept that only overflows on the cast to float is
    // caught here.
    if (!std::isfinite(static_cast<float>(s)) || !std::isfinite(static_cast<float>(c))) return -1;
    *slope = static_cast<float>(s);
    *intercept = static_cast<float>(c);
    return 1;
}
