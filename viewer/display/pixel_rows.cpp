/*
 * Splits a trace's samples into runs that share a pixel row and keeps a few samples of each run.
 * RunEnd finds each run's end from RowOf. KeepRowExtremes walks the runs in order, each one
 * starting where the last ended, and appends up to four indices for each run, so the kept indices
 * ascend and keep the polyline's order.
 */
#include "display/pixel_rows.h"

#include <algorithm>
#include <cmath>

namespace varnel {

std::int64_t SampleRows::RowOf(std::size_t j) const {
    return static_cast<std::int64_t>(std::floor(FirstRow + static_cast<double>(j) * RowsPerSample));
}

bool SampleRows::Dense() const {
    return std::isfinite(FirstRow) && RowsPerSample > 0 && std::isfinite(RowsPerSample) &&
           1 / RowsPerSample > kReducedSamplesPerRow;
}

std::size_t SampleRows::RunEnd(std::size_t j, std::size_t n) const {
    // From the row's lower edge, put right where rounding moved it by a sample.
    const std::int64_t row = RowOf(j);
    // Edge is where row + 1 begins. For example, with FirstRow 0.2, RowsPerSample 0.25 and j 0:
    // the row is 0, edge 3.2 gives 3, and RowOf(3) = floor(0.95) = 0 moves the end on to 4.
    const double edge = (static_cast<double>(row + 1) - FirstRow) / RowsPerSample;
    std::size_t end = n;
    if (edge < static_cast<double>(n))
        end = std::max(j + 1, static_cast<std::size_t>(std::max(edge, 0.0)));
    while (end < n && RowOf(end) <= row) ++end;
    while (end > j + 1 && RowOf(end - 1) > row) --end;
    return end;
}

void KeepRowExtremes(std::span<const float> x, const SampleRows& rows,
                     std::vector<std::uint32_t>& kept) {
    kept.clear();
    const std::size_t n = x.size();
    std::size_t j = 0;
    while (j < n) {
        const std::size_t end = rows.RunEnd(j, n);

        // Seeded with the run's first number (a NaN never compares less or greater).
        std::size_t seed = j;
        while (seed + 1 < end && std::isnan(x[seed])) ++seed;
        std::size_t lo = seed, hi = seed;
        float least = x[seed], most = x[seed];
        for (std::size_t k = seed + 1; k < end; ++k) {
            const float v = x[k];
            const bool less = v<least, more = v> most;
            least = less ? v : least;
            lo = less ? k : lo;
            most = more ? v : most;
            hi = more ? k : hi;
        }
        // The picks are listed in ascending order, so the check below keeps j only once for a run
        // of one sample.
        const std::size_t picks[] = {j, std::min(lo, hi), std::max(lo, hi), end - 1};
        for (std::size_t k : picks)
            if (kept.empty() || kept.back() < k) kept.push_back(static_cast<std::uint32_t>(k));
        j = end;
    }
}

}  // namespace varnel
