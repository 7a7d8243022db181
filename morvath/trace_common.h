// Helpers shared by the trace routines: transform length, rounding, work buffers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace morvath {

// Degrees per radian, as the routines have always used it.
inline constexpr double kDegreesPerRadian = 57.29577952;

// Transform length for n samples: n when it is a power of two, else the next power of two
// above it. n <= 1 gives 1.
inline int64_t TransformLength(int64_t n) {
    int64_t m = 1;
    while (m < n) m <<= 1;
    return m;
}

// Transform length for the trace routines, which read samples 0 ... n: the smallest power of
// two that holds all n+1 of them.
inline int64_t TraceTransformLength(int64_t n) { return TransformLength(n + 1); }

// True when every value of v(0 ... last) times factor is a finite number (factor 1 is not
// applied, as the routines skip it).
inline bool AllFinite(const float* v, int64_t last, float factor = 1.0f) {
    if (!std::isfinite(factor)) return false;
    for (int64_t i = 0; i <= last; ++i) {
        const float x = factor == 1.0f ? v[i] : v[i] * factor;
        if (!std::isfinite(x)) return false;
    }
    return true;
}

// log2 of a power of two.
inline int32_t TransformOrder(int64_t m) {
    int32_t order = 0;
    while ((int64_t{1} << order) < m) ++order;
    return order;
}

// Nearest integer, halves to the even neighbour (the rounding of every count and index).
inline double RoundEven(double v) { return std::nearbyint(v); }

// A zeroed work array; throws std::bad_alloc when the memory cannot be had, which the
// exported routines turn into their "nothing written" result.
inline std::vector<float> ZeroedWork(int64_t count) {
    return std::vector<float>(static_cast<std::size_t>(count), 0.0f);
}

}  // namespace morvath
