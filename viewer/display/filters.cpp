#include "display/filters.h"

#include <algorithm>
#include <cmath>

#include "kelvo.h"

namespace varnel {

namespace {

constexpr float kSinglePi = 3.14159268f;
constexpr std::int32_t kLargestOrder = 30;

// The transform length: n itself when it is a power of two, else the next power above.
bool TransformSize(std::size_t n, std::int32_t& order, std::int32_t& size) {
    if (n < 4) return false;  // nothing worth filtering, and too short for the kernel
    order = 0;
    while ((std::size_t{1} << order) < n) {
        if (++order > kLargestOrder) return false;
    }
    size = std::int32_t{1} << order;
    return true;
}

// Index into the packed spectrum of a frequency: 2 * dt * f * N to the nearest integer,
// held to 0..N so that every pair (i, i+1) stays inside the N+2 floats.
std::int32_t CornerIndex(float f, float dt, std::int32_t size) {
    const double k = std::nearbyint(2.0 * dt * f * size);
    if (!(k > 0)) return 0;  // also NaN
    return k > size ? size : static_cast<std::int32_t>(k);
}

// Taper length of a band: its width made even; under two points it is widened to two,
// upwards where the spectrum has room, else downwards.
std::int32_t TaperLength(std::int32_t& lo, std::int32_t& hi, std::int32_t size, bool& clamped) {
    std::int32_t length = hi - lo;
    if (length % 2 != 0) --length;
    if (length < 2) {
        clamped = true;
        length = 2;
        if (lo + 2 <= size) {
            hi = lo + 2;
        } else {
            hi = size;
            lo = size - 2;
        }
    }
    return length;
}

std::vector<float> BlackmanOfLength(std::int32_t length) {
    std::vector<float> ones(static_cast<std::size_t>(length), 1.0f), w;
    WINDOWBLACKMAN(ones, w);
    return w;
}

// Half of a window, 0..M with M = (L - 1) / 2 to the nearest integer, halves to even.
std::int32_t HalfIndex(std::int32_t length) {
    return static_cast<std::int32_t>(std::nearbyint((length - 1) / 2.0));
}

// Scales the pair (X(i), X(i+1)) by |f|, leaving a pair whose first value is 0 alone.
void ScalePair(std::vector<float>& x, std::int32_t i, float f) {
    if (x[i] == 0) return;
    const float m = std::fabs(f);
    x[i] *= m;
    x[i + 1] *= m;
}

// Forward transform of s * a into a packed spectrum of band.Size + 2 floats.
std::vector<float> Forward(std::span<const float> a, float s, const FilterBand& band) {
    std::vector<float> x(static_cast<std::size_t>(band.Size) + 2, 0.0f);
    for (std::size_t i = 0; i < a.size(); ++i) x[i] = s == 1.0f ? a[i] : s * a[i];
    vlksRealFft(x.data(), band.Order, VLK_FORWARD);
    return x;
}

void Inverse(std::vector<float>& x, const FilterBand& band, std::span<float> a) {
    vlksCcsFft(x.data(), band.Order, VLK_INVERSE);
    std::copy_n(x.begin(), a.size(), a.begin());
}

}  // namespace

void WINDOWBLACKMAN(std::span<const float> src, std::vector<float>& dst) {
    dst.resize(src.size());
    if (src.size() == 1) {
        dst[0] = src[0];
        return;
    }
    const float n = static_cast<float>(src.size() - 1);
    for (std::size_t i = 0; i < src.size(); ++i) {
        const float fi = static_cast<float>(i);
        const float w = 0.42f - 0.5f * std::cos(2.0f * kSinglePi * fi / n) +
                        0.08f * std::cos(4.0f * kSinglePi * fi / n);
        dst[i] = src[i] * w;
    }
}

bool PlanFilterBand(std::size_t n, float sampleIntervalMs, float fLo, float fHi, FilterBand& band) {
    band = FilterBand{};
    if (!TransformSize(n, band.Order, band.Size)) return false;
    const float dt = sampleIntervalMs / 1000.0f;
    band.Lo = CornerIndex(fLo, dt, band.Size);
    band.Hi = CornerIndex(fHi, dt, band.Size);
    band.Length = TaperLength(band.Lo, band.Hi, band.Size, band.Clamped);
    band.Half = HalfIndex(band.Length);
    return true;
}

FilterOutcome LCFILTER(std::span<float> a, float s, float f1, float f2, float sampleIntervalMs) {
    FilterBand band;
    if (a.empty() || !PlanFilterBand(a.size() - 1, sampleIntervalMs, f1, f2, band))
        return kFilterSkipped;
    std::vector<float> x = Forward(a, s, band);
    const std::vector<float> h = BlackmanOfLength(band.Length);  // rising half: 0..M
    const std::int32_t m = band.Half;

    std::int32_t j = 0;
    for (std::int32_t i = band.Lo; i <= band.Hi; i += 2, ++j) ScalePair(x, i, h[std::min(j, m)]);
    for (std::int32_t i = 0; i <= band.Lo; ++i) ScalePair(x, i, h[0]);

    Inverse(x, band, a);
    return band.Clamped ? kFilterCornersClamped : kFilterApplied;
}

FilterOutcome HCFILTER(std::span<float> a, float s, float f3, float f4, float sampleIntervalMs) {
    FilterBand band;
    if (a.empty() || !PlanFilterBand(a.size() - 1, sampleIntervalMs, f3, f4, band))
        return kFilterSkipped;
    std::vector<float> x = Forward(a, s, band);
    std::vector<float> g = BlackmanOfLength(band.Length);
    const std::int32_t m = band.Half;
    // Falling half: w(M..L-1) moved to the front; later positions keep their values.
    std::copy(g.begin() + m, g.end(), g.begin());

    std::int32_t j = 0;
    for (std::int32_t i = band.Lo; i <= band.Hi; i += 2, ++j) ScalePair(x, i, g[std::min(j, m)]);
    // The stop band takes g(M - 2); a half window of fewer than three points has no such
    // element and uses its first, the window's end value.
    const float stop = g[std::max(m - 2, 0)];
    for (std::int32_t i = band.Hi; i <= band.Size; i += 2) ScalePair(x, i, stop);

    Inverse(x, band, a);
    return band.Clamped ? kFilterCornersClamped : kFilterApplied;
}

}  // namespace varnel
