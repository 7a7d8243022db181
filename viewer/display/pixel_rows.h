// Drawing a trace at the resolution of the page: where several samples fall in one pixel row
// the curve through all of them shows no more than the curve through the row's first,
// smallest, largest and last sample, and costs many times more to build and rasterize.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// More samples than this per pixel row are drawn reduced; fewer keep the curve through
// every sample (at one or two a row the reduction would keep nearly all of them anyway).
inline constexpr double kReducedSamplesPerRow = 1.5;

// Where the samples of a trace fall on the page: sample j (j = 0, 1, ...) lies in pixel row
// floor(FirstRow + j * RowsPerSample).
struct SampleRows {
    double FirstRow = 0;
    double RowsPerSample = 0;

    std::int64_t RowOf(std::size_t j) const;
    // The end of the run j .. end - 1 of samples that share j's row, out of n samples
    // (RowsPerSample > 0).
    std::size_t RunEnd(std::size_t j, std::size_t n) const;
    // Whether drawing every sample would put more than kReducedSamplesPerRow in a row.
    bool Dense() const;
};

// Sets `kept` to the indices of `x` to draw, in order, each once: of every run of samples
// in one row the first, the smallest, the largest and the last. A NaN is the smallest or
// largest only of a run that holds nothing else.
void KeepRowExtremes(std::span<const float> x, const SampleRows& rows,
                     std::vector<std::uint32_t>& kept);

}  // namespace varnel
