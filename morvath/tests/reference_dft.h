// Double-precision references for the morvath tests: a direct discrete Fourier transform and
// its real inverse, summed term by term (no fast algorithm), for transform lengths the tests
// use (a few thousand points).
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "synthetic_traces.h"

namespace morvath_test {

using Line = std::complex<double>;

// Lines 0 ... m/2 of x (zero-padded or cut to m values): X[k] = sum x[i] e^(-2 pi i k i/m).
inline std::vector<Line> Dft(const std::vector<double>& x, int64_t m) {
    std::vector<double> c(m), s(m);
    for (int64_t j = 0; j < m; ++j) {
        c[j] = std::cos(2 * kPi * static_cast<double>(j) / static_cast<double>(m));
        s[j] = std::sin(2 * kPi * static_cast<double>(j) / static_cast<double>(m));
    }
    std::vector<Line> lines(m / 2 + 1);
    for (int64_t k = 0; k <= m / 2; ++k) {
        double re = 0, im = 0;
        for (int64_t i = 0; i < m && i < static_cast<int64_t>(x.size()); ++i) {
            const int64_t j = (k * i) % m;
            re += x[i] * c[j];
            im -= x[i] * s[j];
        }
        lines[k] = {re, im};
    }
    return lines;
}

// The real sequence of m values whose lines 0 ... m/2 are given (the imaginary parts of the
// zero-frequency and Nyquist lines are ignored, as a real inverse must).
inline std::vector<double> InverseDft(const std::vector<Line>& lines, int64_t m) {
    std::vector<double> c(m), s(m);
    for (int64_t j = 0; j < m; ++j) {
        c[j] = std::cos(2 * kPi * static_cast<double>(j) / static_cast<double>(m));
        s[j] = std::sin(2 * kPi * static_cast<double>(j) / static_cast<double>(m));
    }
    std::vector<double> x(m, 0.0);
    for (int64_t k = 0; k <= m / 2; ++k) {
        const bool single = k == 0 || 2 * k == m;
        const double re = lines[k].real(), im = single ? 0.0 : lines[k].imag();
        if (re == 0 && im == 0) continue;
        const double w = single ? 1.0 : 2.0;
        for (int64_t i = 0; i < m; ++i) {
            const int64_t j = (k * i) % m;
            x[i] += w * (re * c[j] - im * s[j]) / static_cast<double>(m);
        }
    }
    return x;
}

inline std::vector<double> ToDouble(const std::vector<float>& v) {
    return std::vector<double>(v.begin(), v.end());
}

// The phase difference a - b in degrees, within -180 ... 180.
inline double AngleBetween(double a, double b) { return std::remainder(a - b, 360.0); }

}  // namespace morvath_test
