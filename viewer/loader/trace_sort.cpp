// SORTTRACES: the loaded traces in receiver order, rearranged in place.
//
// The order is found on (line, point) keys with a stable sort, so traces at the same
// receiver keep their file order; the store is then permuted by following the
// permutation's cycles with one trace of scratch, instead of building a second store.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "loader/loader.h"

namespace varnel {
namespace {

// Bad receiver numbers sort as 0 rather than poisoning the comparison.
float SortKey(float v) { return std::isfinite(v) ? v : 0.0f; }

void Permute(LoadedFile& file, const std::vector<std::int32_t>& order) {
    // order[i - 1] is the old number of the trace that becomes trace i.
    const std::size_t rows = file.Rows();
    std::vector<float> scratch(rows);
    std::vector<bool> placed(order.size() + 1, false);
    for (std::int32_t i = 1; i <= file.TraceCount; ++i) {
        if (placed[static_cast<std::size_t>(i)] || order[static_cast<std::size_t>(i - 1)] == i)
            continue;
        std::memcpy(scratch.data(), file.Trace(i), rows * sizeof(float));
        const TRACEINFO held = file.TraceInfo[static_cast<std::size_t>(i)];
        std::int32_t to = i;
        for (;;) {
            placed[static_cast<std::size_t>(to)] = true;
            const std::int32_t from = order[static_cast<std::size_t>(to - 1)];
            if (from == i) {
                std::memcpy(file.Trace(to), scratch.data(), rows * sizeof(float));
                file.TraceInfo[static_cast<std::size_t>(to)] = held;
                break;
            }
            std::memcpy(file.Trace(to), file.Trace(from), rows * sizeof(float));
            file.TraceInfo[static_cast<std::size_t>(to)] =
                file.TraceInfo[static_cast<std::size_t>(from)];
            to = from;
        }
    }
}

}  // namespace

void SORTTRACES(LoadedFile& file, LoadSink& sink) {
    const std::int32_t n = file.TraceCount;
    if (n <= 1 || file.TraceInfo.size() <= static_cast<std::size_t>(n)) return;
    try {
        std::vector<std::int32_t> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 1);
        const auto& info = file.TraceInfo;
        std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
            const TRACEINFO& x = info[static_cast<std::size_t>(a)];
            const TRACEINFO& y = info[static_cast<std::size_t>(b)];
            const float xl = SortKey(x.LineNumber), yl = SortKey(y.LineNumber);
            if (xl != yl) return xl < yl;
            return SortKey(x.PointNumber) < SortKey(y.PointNumber);
        });
        // Everything that can fail is allocated before the first trace moves.
        Permute(file, order);
    } catch (const std::bad_alloc&) {
        sink.Message("Error Out of memory 7 First channel 1 Last channel " + std::to_string(n));
        return;
    } catch (const std::exception& e) {
        sink.Message(std::string("Error ") + e.what() + " 5 First channel 1 Last channel " +
                     std::to_string(n));
        return;
    }
    std::fill_n(file.Trace(0), file.Rows(), 0.0f);
    file.TraceInfo[0] = TRACEINFO{};
    BuildTraceGroups(file);
}

}  // namespace varnel
