// Reading every trace of a record (READTRACES into the trace store, or one trace at a time
// for the record scan), and what a layout's FetchTrace works with. Internal to the loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "loader/loaded_file.h"
#include "loader/loader.h"
#include "loader/trace_qc.h"

namespace varnel {

class RecordFile;
class RunReader;
class StorePrefault;

// Where the samples of a fetched trace go.
enum class FetchInto {
    kStore,   // the trace store, every trace in its column (a load)
    kColumn,  // one column, reused for each trace in turn: bounded memory (the record scan)
    kNone,    // nowhere: only the trace headers are read, not the samples
};

// The walk over the trace headers (PlanTraces) has found where every trace lies, so the
// file is read in large runs of whole traces into one staging buffer and each trace is
// converted from there straight into its column: one pass over the file, no per-trace
// reads, no second copy of the samples. While a trace is in the cache after its conversion,
// one more pass finds its peak and its trace QC figures. A read that comes back shorter
// than the walk found the file is remembered: the file shrank while it was read.
// Into one column, a large record can be read as two halves side by side (lanes), each
// with its own staging run and column, the second on a thread of its own: the traces are
// measured independently, so nothing is shared but the index entries, each written by one.
class TraceFetch {
  public:
    TraceFetch(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
               const LoadOptions& options, const TraceGeometry& geometry,
               FetchInto into = FetchInto::kStore, bool twoLanes = false);
    ~TraceFetch();

    // Sizes the trace store (or each lane's column) and the staging runs; false when memory
    // cannot be had.
    bool Allocate();
    // GETNEXTTRACE: trace t from the 1-based position, which moves past the trace. Each
    // lane's traces in order; the two lanes may run at once.
    void Fetch(std::int32_t t, std::int64_t& position);
    // The first trace of the second lane, 0 when the record is read as one.
    std::int32_t SecondLaneFirst() const { return lanes_ > 1 ? lane_[1].First : 0; }
    // After the last trace: noisy and weak against the record's median RMS (trace_qc.h),
    // into each trace's QcKind.
    void FinishTraceQc();

    // Trace t's QC figures once fetched (when the options ask for trace QC).
    const TraceQcFigure& Qc(std::int32_t t) const { return qc_[static_cast<std::size_t>(t - 1)]; }

    // The bytes of samples held outside the trace store: the staging runs and the columns.
    std::size_t SampleBytesHeld() const;

    // The first trace whose bytes came back short (0: none), and where.
    struct ShortReadAt {
        std::int64_t At = 0;
        std::int64_t Missing = 0;
    };
    std::int32_t ShortTrace() const;
    ShortReadAt ShortRead() const;

    // ---- For a layout's FetchTrace -------------------------------------------------------
    LoadedFile& File() { return file_; }
    const LoadOptions& Options() const { return options_; }
    const TraceGeometry& Geometry() const { return g_; }
    // Trace t's index entry, and the column its samples go to (SamplesPerTrace + 1 floats;
    // with FetchInto::kNone, no samples are given and the column holds one float).
    TRACEINFO& Info(std::int32_t t) { return file_.TraceInfo[static_cast<std::size_t>(t)]; }
    float* Column(std::int32_t t) {
        return into_ == FetchInto::kStore ? file_.Trace(t) : LaneOf(t).Column.data();
    }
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
    struct Lane {
        std::int32_t First = 1;  // its traces: First .. the next lane's First - 1
        std::unique_ptr<RunReader> Runs;
        TraceStore Column;  // FetchInto::kColumn and kNone
        std::int32_t ShortTrace = 0;
        ShortReadAt ShortRead;
    };
    Lane& LaneOf(std::int32_t t) { return lanes_ > 1 && t >= lane_[1].First ? lane_[1] : lane_[0]; }
    // Where the second lane starts: the first trace in the second half of the trace area,
    // or 0 when the record is too small to gain from two.
    std::int32_t SplitPoint() const;
    // The peak, the mean removed when asked, and the QC figures of trace t's column.
    void Measure(std::int32_t t);

    RecordFile& in_;
    LoadedFile& file_;
    const RecordHeaders& h_;
    const LoadOptions& options_;
    const TraceGeometry& g_;
    const FetchInto into_;
    const bool twoLanes_;
    std::int64_t areaEnd_ = 0;       // end of the trace area within the file (0-based)
    std::vector<std::uint8_t> run_;  // one trace's head, when only the heads are read
    Lane lane_[2];
    std::size_t lanes_ = 1;  // in use
    std::vector<TraceQcFigure> qc_;
    std::unique_ptr<StorePrefault> prefault_;
    std::size_t keptAt_ = 0;  // the next trace's head among the walk's kept heads
};

// Fetches traces 1 .. TraceCount, with progress, then finishes trace QC. False, with the
// reason shown and in `error`, when the file shrank while it was read (samples that were
// never read must not be shown as zeros).
bool FetchTraces(TraceFetch& fetch, std::int64_t& position, LoadSink& sink, std::string& error);

}  // namespace varnel
