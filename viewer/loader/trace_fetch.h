// Reading every trace of a record into the trace store (READTRACES), and what a layout's
// FetchTrace works with. Internal to the loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/loaded_file.h"
#include "loader/loader.h"

namespace varnel {

class RecordFile;

// The walk over the trace headers (PlanTraces) has found where every trace lies, so the
// file is read in large runs of whole traces into one staging buffer and each trace is
// converted from there straight into its column of the store: one pass over the file, no
// per-trace reads, no second copy of the samples. A read that comes back shorter than the
// walk found the file is remembered: the file shrank while it was read.
class TraceFetch {
  public:
    TraceFetch(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
               const LoadOptions& options, const TraceGeometry& geometry)
        : in_(in), file_(file), h_(headers), options_(options), g_(geometry) {}

    // Sizes the trace store and the staging run; false when memory cannot be had.
    bool Allocate();
    // GETNEXTTRACE: trace t from the 1-based position, which moves past the trace.
    void Fetch(std::int32_t t, std::int64_t& position);

    // The first trace whose bytes came back short (0: none), and where.
    struct ShortReadAt {
        std::int64_t At = 0;
        std::int64_t Missing = 0;
    };
    std::int32_t ShortTrace() const { return shortTrace_; }
    ShortReadAt ShortRead() const { return shortRead_; }

    // ---- For a layout's FetchTrace -------------------------------------------------------
    LoadedFile& File() { return file_; }
    const LoadOptions& Options() const { return options_; }
    const TraceGeometry& Geometry() const { return g_; }
    // Trace t's header and extension blocks in bytes, and its count of extension blocks:
    // its own header's, which may differ from the first trace's.
    std::int64_t HeadBytes(std::int32_t t) const { return g_.Head(t); }
    std::int32_t ExtensionBlocks(std::int32_t t) const {
        return static_cast<std::int32_t>((g_.Head(t) - kTraceHeaderBytes) / kHeaderBlockBytes);
    }
    // Converts `count` samples of the record's format from `src` into `dst`: normalised to
    // the finite peak when asked, else divided by `divisor`.
    void Convert(const std::uint8_t* src, std::size_t count, float* dst, bool normalise,
                 float divisor) const;

  private:
    const std::uint8_t* Take(std::int64_t offset, std::int64_t bytes, std::int64_t& got);

    RecordFile& in_;
    LoadedFile& file_;
    const RecordHeaders& h_;
    const LoadOptions& options_;
    const TraceGeometry& g_;
    std::int64_t areaEnd_ = 0;  // end of the trace area within the file (0-based)
    std::vector<std::uint8_t> run_;
    std::int64_t runStart_ = 0;
    std::int64_t runLength_ = 0;
    std::int32_t shortTrace_ = 0;
    ShortReadAt shortRead_;
};

}  // namespace varnel
