// Least-squares straight line (LINLEASTSQUARES).
#include <morvath.h>

extern "C" int32_t LINLEASTSQUARES(const float* x, const float* y, int32_t count, float* slope,
                                   float* intercept) {
    if (slope == nullptr || intercept == nullptr) return -1;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    if (x != nullptr && y != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            sx += x[i];
            sy += y[i];
            sxx += static_cast<double>(x[i]) * x[i];
            sxy += static_cast<double>(x[i]) * y[i];
        }
    }
    const double d = count * sxx - sx * sx;
    if (d == 0 || count <= 0) {
        *slope = *intercept = 0.0f;
        return -1;
    }
    const double s = (count * sxy - sx * sy) / d;
    *slope = static_cast<float>(s);
    *intercept = static_cast<float>((sy - sx * s) / count);
    return 1;
}
