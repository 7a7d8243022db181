// Synthetic traces for the morvath tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace morvath_test {

inline constexpr double kPi = 3.14159265358979323846;

// count samples of amplitude * cos(2 pi f t + phase), t = i*dt.
inline std::vector<float> Cosine(int64_t count, double dt, double f, double phase = 0,
                                 double amplitude = 1) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        v[i] = static_cast<float>(amplitude * std::cos(2 * kPi * f * i * dt + phase));
    }
    return v;
}

// count samples of a linear sine sweep from f0 to f1 hertz over sweepSeconds, delayed by
// delaySeconds (silent before it starts).
inline std::vector<float> Sweep(int64_t count, double dt, double f0, double f1, double sweepSeconds,
                                double delaySeconds = 0) {
    std::vector<float> v(static_cast<std::size_t>(count));
    const double rate = (f1 - f0) / sweepSeconds;
    for (int64_t i = 0; i < count; ++i) {
        const double t = i * dt - delaySeconds;
        v[i] = t < 0 ? 0.0f : static_cast<float>(std::sin(2 * kPi * (f0 * t + 0.5 * rate * t * t)));
    }
    return v;
}

}  // namespace morvath_test
