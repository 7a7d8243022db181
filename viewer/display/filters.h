// The display's frequency-domain low-cut and high-cut filters: forward real FFT, spectral
// pairs scaled by half of a Blackman window across the transition band, inverse FFT.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// dst = src times the Blackman window of src.size() points (n = src.size() - 1):
// w(i) = 0.42 - 0.5 cos(2 pi i / n) + 0.08 cos(4 pi i / n), pi in single precision.
// A single point gets the weight 1.
void WINDOWBLACKMAN(std::span<const float> src, std::vector<float>& dst);

// What a filter call did with its corners.
enum FilterOutcome : std::int32_t {
    kFilterApplied = 0,
    kFilterCornersClamped = 1,  // corners outside the spectrum, or a band under two points
    kFilterSkipped = 2,         // too few samples to transform; `a` unchanged
};

// Where a filter acts, for an array of elements 0..n: the transform size N = 2^Order (n
// when n is a power of two, else the next power above), the band's indices Lo and Hi into
// the packed spectrum (2 dt f N to the nearest integer, within 0..N), the taper length L
// (Hi - Lo made even, at least 2) and the half-window index M = (L - 1) / 2 to the nearest
// integer, halves to even. False when n is under 4: nothing to filter.
struct FilterBand {
    std::int32_t Order = 0;
    std::int32_t Size = 0;
    std::int32_t Lo = 0;
    std::int32_t Hi = 0;
    std::int32_t Length = 0;
    std::int32_t Half = 0;
    bool Clamped = false;
};
bool PlanFilterBand(std::size_t n, float sampleIntervalMs, float fLo, float fHi, FilterBand& band);

// Low-cut filter of a (elements 0..n, n = a.size() - 1) in place: bins up to f1 removed,
// the band f1..f2 tapered by the rising half of a Blackman window. `s` scales the input;
// sampleIntervalMs is the loaded file's sample interval.
FilterOutcome LCFILTER(std::span<float> a, float s, float f1, float f2, float sampleIntervalMs);

// High-cut filter: the band f3..f4 tapered by the falling half of a Blackman window, the
// bins above f4 scaled by the window's tail.
FilterOutcome HCFILTER(std::span<float> a, float s, float f3, float f4, float sampleIntervalMs);

}  // namespace varnel
