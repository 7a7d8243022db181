// Reading a range of a record's traces in runs of whole traces into one staging buffer:
// one read for many traces, and the samples copied once on their way into their columns.
// Internal to the loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/record_headers.h"

namespace varnel {

class RecordFile;

class RunReader {
  public:
    // Traces `first` .. `last` of geometry `g`, whose area ends at byte `areaEnd` (0-based;
    // the file's end where it cuts the last trace), in runs of at most `runBytes` or one
    // trace.
    RunReader(const RecordFile& in, const TraceGeometry& g, std::int32_t first, std::int32_t last,
              std::int64_t areaEnd, std::int64_t runBytes);

    // Sizes the staging buffer; false when the memory cannot be had.
    bool Allocate();

    // Trace t's bytes; the traces are asked for in order. `got` is how many are there:
    // short for a last trace cut by the file's end, or when the file shrank since the walk
    // over the trace headers.
    const std::uint8_t* Trace(std::int32_t t, std::int64_t& got);

    std::size_t BytesHeld() const { return bytes_.capacity(); }

  private:
    std::int64_t EndOf(std::int32_t t) const;

    const RecordFile& in_;
    const TraceGeometry& g_;
    const std::int32_t first_, last_;
    const std::int64_t areaEnd_;
    const std::int64_t runBytes_;
    std::vector<std::uint8_t> bytes_;
    std::int64_t start_ = 0;  // the run: its first trace's offset, the bytes read,
    std::int64_t got_ = 0;    // and the trace after its last
    std::int32_t end_ = 0;
};

}  // namespace varnel
