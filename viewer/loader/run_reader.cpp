/*
 * Serves traces, asked for in order, from one staging buffer. Allocate sizes the buffer once. Each
 * Trace call then either points into the current run or first reads a new run of whole traces
 * starting at the requested one.
 */
#include "loader/run_reader.h"

#include <algorithm>
#include <new>

#include "loader/record_file.h"

namespace varnel {

RunReader::RunReader(const RecordFile& in, const TraceGeometry& g, std::int32_t first,
                     std::int32_t last, std::int64_t areaEnd, std::int64_t runBytes)
    : in_(in), g_(g), first_(first), last_(last), areaEnd_(areaEnd), runBytes_(runBytes) {}

std::int64_t RunReader::EndOf(std::int32_t t) const {
    return std::min(g_.Start(t) + g_.Bytes(t), areaEnd_);
}

bool RunReader::Allocate() {
    if (last_ < first_) return true;
    std::int64_t largest = g_.TraceBytes;
    for (std::int32_t t = first_; !g_.Starts.empty() && t <= last_; ++t)
        largest = std::max(largest, g_.Bytes(t));
    // Kept at least 1 so the division below holds; e.g. runBytes 1048576 over 4000-byte traces
    // gives 262 traces, 1048000 bytes, unless the area is smaller.
    largest = std::max<std::int64_t>(largest, 1);
    const std::int64_t area = std::max<std::int64_t>(EndOf(last_) - g_.Start(first_), 0);
    const std::int64_t runTraces = std::max<std::int64_t>(1, runBytes_ / largest);
    try {
        bytes_.resize(static_cast<std::size_t>(std::min(runTraces * largest, area)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

const std::uint8_t* RunReader::Trace(std::int32_t t, std::int64_t& got) {
    // A new run is read on the first call, for a trace past the run's last one, or for a trace
    // before the run's start.
    if (end_ == 0 || t >= end_ || g_.Start(t) < start_) {
        // The next run: trace t and as many whole traces after it as fit.
        start_ = g_.Start(t);
        end_ = t + 1;
        const auto room = static_cast<std::int64_t>(bytes_.size());
        while (end_ <= last_ && EndOf(end_) - start_ <= room) ++end_;
        const std::int64_t length = std::clamp<std::int64_t>(EndOf(end_ - 1) - start_, 0, room);
        got_ = static_cast<std::int64_t>(
            in_.ReadAt(start_, bytes_.data(), static_cast<std::size_t>(length)));
    }
    const std::int64_t at = g_.Start(t) - start_;
    // Clamped to the trace's size, and to zero when the read came short before the trace began.
    got = std::clamp<std::int64_t>(got_ - at, 0, g_.Bytes(t));
    return bytes_.data() + std::min<std::int64_t>(at, static_cast<std::int64_t>(bytes_.size()));
}

}  // namespace varnel
