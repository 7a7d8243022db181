// Reading the trace area of a record in runs of whole traces. With read-ahead, a helper
// thread reads the next run while the caller converts the one before, so copying out of
// the page cache (or waiting for the disk) overlaps the conversion and the trace QC instead
// of adding to them. Without it, or when no thread can be had, each run is read when it is
// first asked for. Two runs are held at most. Internal to the loader.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "loader/record_headers.h"

namespace varnel {

class RecordFile;

class RunReader {
  public:
    // Traces 1 .. `traces` of geometry `g`, whose area ends at byte `areaEnd` (0-based;
    // the file's end where it cuts the last trace), in runs of at most `runBytes` or one
    // trace.
    RunReader(const RecordFile& in, const TraceGeometry& g, std::int32_t traces,
              std::int64_t areaEnd, std::int64_t runBytes);
    ~RunReader();
    RunReader(const RunReader&) = delete;
    RunReader& operator=(const RunReader&) = delete;

    // Sizes the buffers and, when `readAhead`, starts the helper thread. False when the
    // memory cannot be had.
    bool Start(bool readAhead);

    // Trace t's bytes; traces are asked for in order, each once. `got` is how many are
    // there: short for a last trace cut by the file's end, or when the file shrank since
    // the walk over the trace headers.
    const std::uint8_t* Trace(std::int32_t t, std::int64_t& got);

    std::size_t BytesHeld() const { return runs_[0].bytes.capacity() + runs_[1].bytes.capacity(); }

  private:
    struct Run {
        std::vector<std::uint8_t> bytes;
        std::int64_t start = 0;  // 0-based file offset of its first trace
        std::int64_t got = 0;    // bytes read
        std::int32_t first = 0;  // its traces: first .. end - 1
        std::int32_t end = 0;
        bool filled = false;
    };

    // Plans the run from trace `first` and reads it into `run`.
    void Read(Run& run, std::int32_t first) const;
    void ReadAhead();

    const RecordFile& in_;
    const TraceGeometry& g_;
    const std::int32_t traces_;
    const std::int64_t areaEnd_;
    const std::int64_t runBytes_;
    std::size_t bufferBytes_ = 0;
    Run runs_[2];
    int current_ = -1;       // the run the caller reads from; -1 before the first
    std::int32_t next_ = 1;  // without read-ahead: the first trace of the next run
    std::thread helper_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
};

}  // namespace varnel
