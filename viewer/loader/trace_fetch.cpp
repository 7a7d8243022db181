// READTRACES and GETNEXTTRACE: every trace of a record into the trace store. The record's
// layout says whether the trace headers carry extension blocks and reads each trace's index
// entry and samples (record_layout.h).
#include "loader/trace_fetch.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fields/header_block.h"
#include "fields/text_rules.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "loader/run_reader.h"
#include "loader/trace_qc.h"
#include "recorders/sercel408_blocks.h"
#include "segd/sample_convert.h"
#include "segd/segd_decoders.h"
#include "varnel/segd.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace varnel {
namespace {

constexpr std::int64_t kRunBytes = std::int64_t{1} << 20;  // one staging read
constexpr std::int32_t kProgressEvery = 10;
// A trace area smaller than this is read as one lane: a second would save little.
constexpr std::int64_t kTwoLanesFrom = std::int64_t{8} << 20;
// How far ahead of the conversion the store's pages are made present, in bytes.
constexpr std::size_t kPrefaultChunk = std::size_t{4} << 20;
constexpr std::size_t kPage = 4096;

void Divide(float* x, std::size_t n, float divisor) {
    for (std::size_t i = 0; i < n; ++i) x[i] /= divisor;
}

// Makes pages [begin, end) present and writable in one call: faulting a large fresh
// allocation in page by page costs more. Whole pages inside the range only.
void Populate(const char* begin, const char* end) {
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(end) & ~(kPage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

}  // namespace

// The trace store is fresh memory the system hands over page by page as it is first
// written; making its pages present in large calls costs less than faulting them in one
// by one. A large store's pages are made present by a helper thread running ahead of the
// conversion, so that it costs the load no time where a core is free; without the thread
// (a small store, or no thread to be had) they are made present a chunk ahead of the
// conversion, so that on a file not in the page cache the system's read-ahead goes on
// meanwhile rather than the disk standing idle while the whole store is made present first.
class StorePrefault {
  public:
    StorePrefault(float* begin, std::size_t floats)
        : begin_(reinterpret_cast<char*>(begin)),
          next_(begin_),
          end_(reinterpret_cast<char*>(begin + floats)) {
        if (static_cast<std::size_t>(end_ - begin_) < kThreadFrom) return;
        try {
            helper_ = std::thread([this] { Run(); });
        } catch (const std::exception&) {
            // No thread: the conversion makes the pages present itself.
        }
    }
    ~StorePrefault() {
        stop_.store(true, std::memory_order_relaxed);
        if (helper_.joinable()) helper_.join();
    }

    // The store up to `upTo` is about to be written.
    void Ahead(const float* upTo) {
        const char* want = reinterpret_cast<const char*>(upTo);
        if (helper_.joinable()) {
            converted_.store(static_cast<std::size_t>(want - begin_), std::memory_order_relaxed);
            return;
        }
        while (next_ < end_ && next_ < want + kPrefaultChunk) {
            char* to = next_ + std::min<std::size_t>(kPrefaultChunk, end_ - next_);
            Populate(next_, to);
            next_ = to;
        }
    }

  private:
    // A store smaller than this is made present by the loading thread.
    static constexpr std::size_t kThreadFrom = std::size_t{64} << 20;

    void Run() {
        char* at = begin_;
        while (at < end_ && !stop_.load(std::memory_order_relaxed)) {
            // Pages the conversion has passed are present already: skip to where it is.
            at = std::max(at, begin_ + converted_.load(std::memory_order_relaxed));
            if (at >= end_) break;
            char* to = at + std::min<std::size_t>(kPrefaultChunk, end_ - at);
            Populate(at, to);
            at = to;
        }
    }

    char* const begin_;
    char* next_;
    char* const end_;
    std::thread helper_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> converted_{0};
};

TraceFetch::TraceFetch(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
                       const LoadOptions& options, const TraceGeometry& geometry, FetchInto into,
                       bool twoLanes)
    : in_(in),
      file_(file),
      h_(headers),
      options_(options),
      g_(geometry),
      into_(into),
      twoLanes_(twoLanes) {}

TraceFetch::~TraceFetch() = default;

bool TraceFetch::Allocate() {
    const std::int64_t traces = file_.TraceCount;
    const auto last = static_cast<std::int32_t>(traces);
    areaEnd_ = std::min(g_.Start(last) + g_.Bytes(last), in_.Size());
    try {
        const std::size_t rows = file_.Rows();
        file_.TraceInfo.assign(static_cast<std::size_t>(traces) + 1, TRACEINFO{});
        if (options_.TraceQc && into_ != FetchInto::kNone)
            qc_.assign(static_cast<std::size_t>(traces), TraceQcFigure{});
        if (into_ == FetchInto::kNone) {
            lane_[0].Column.assign(1, 0.0f);  // only the trace headers are read
            return true;
        }
        if (into_ == FetchInto::kStore) {
            SizeTraceStore(file_.TraceData, rows * (static_cast<std::size_t>(traces) + 1));
            prefault_ =
                std::make_unique<StorePrefault>(file_.TraceData.data(), file_.TraceData.size());
            std::fill_n(file_.Trace(0), rows, 0.0f);  // column 0 is unused
        } else if (const std::int32_t split = SplitPoint(); split > 0) {
            lanes_ = 2;
            lane_[1].First = split;
        }
        for (std::size_t k = 0; k < lanes_; ++k) {
            Lane& lane = lane_[k];
            const std::int32_t end = k + 1 < lanes_ ? lane_[k + 1].First - 1 : last;
            const std::int64_t laneEnd = std::min(g_.Start(end) + g_.Bytes(end), areaEnd_);
            lane.Runs = std::make_unique<RunReader>(in_, g_, lane.First, end, laneEnd, kRunBytes);
            if (!lane.Runs->Allocate()) throw std::bad_alloc();
            if (into_ == FetchInto::kColumn) lane.Column.resize(rows);
        }
    } catch (const std::bad_alloc&) {
        file_.TraceData = {};
        file_.TraceInfo = {};
        for (Lane& lane : lane_) lane = {};
        lanes_ = 1;
        qc_ = {};
        return false;
    }
    return true;
}

std::int32_t TraceFetch::SplitPoint() const {
    const std::int64_t area = areaEnd_ - g_.FirstTraceOffset;
    if (!twoLanes_ || file_.TraceCount < 2 || area < kTwoLanesFrom) return 0;
    const std::int64_t middle = g_.FirstTraceOffset + area / 2;
    std::int32_t t = 2;
    if (g_.Starts.empty())
        t = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            (middle - g_.FirstTraceOffset) / std::max<std::int64_t>(g_.TraceBytes, 1) + 1, 2,
            file_.TraceCount));
    else
        while (t < file_.TraceCount && g_.Start(t) < middle) ++t;
    return t;
}

std::size_t TraceFetch::SampleBytesHeld() const {
    std::size_t held = 0;
    for (const Lane& lane : lane_)
        held += (lane.Runs ? lane.Runs->BytesHeld() : 0) + lane.Column.capacity() * sizeof(float);
    return held;
}

TraceFetch::ShortReadAt TraceFetch::ShortRead() const {
    for (const Lane& lane : lane_)
        if (lane.ShortTrace > 0) return lane.ShortRead;
    return {};
}

std::int32_t TraceFetch::ShortTrace() const {
    for (const Lane& lane : lane_)
        if (lane.ShortTrace > 0) return lane.ShortTrace;
    return 0;
}

void TraceFetch::Convert(const std::uint8_t* src, std::size_t count, float* dst, bool normalise,
                         float divisor) const {
    const auto n = static_cast<std::int32_t>(count);
    switch (h_.Format) {
        case SampleFormat::kInt24:
            DecodeBigInt24(src, count, dst);
            break;
        case SampleFormat::kInt32:
            DecodeBigInt32(src, count, dst);
            break;
        case SampleFormat::kIeee:
        case SampleFormat::kOther:
            if (!normalise) {
                ARRAYBIGSINGLETOLITTLEFIXED(src, &n, dst, &divisor);
                return;
            }
            arraybigsingletolittle(src, &n, dst);
            break;
    }
    // Normalising divides by the finite peak, so one infinite sample cannot flatten the
    // trace; an all-zero trace stays zero.
    const float by = normalise ? MAXARRAY(dst, n) : divisor;
    if (by != 0 && by != 1) Divide(dst, count, by);
}

// GETNEXTTRACE: trace t from the 1-based position, which moves past the trace.
void TraceFetch::Fetch(std::int32_t t, std::int64_t& position) {
    const std::int64_t start = g_.Start(t), bytes = g_.Bytes(t);
    position = start + bytes + 1;
    Info(t).FileTrace = t;
    if (into_ == FetchInto::kNone) {
        // The header and extension blocks alone; the walk has seen them in the file, and
        // kept them when asked.
        const auto head = static_cast<std::size_t>(g_.Head(t));
        if (g_.KeepHeads && keptAt_ + head <= g_.KeptHeads.size()) {
            file_.Layout().FetchTrace(*this, t, g_.KeptHeads.data() + keptAt_, 0);
            keptAt_ += head;
            return;
        }
        run_.resize(head);
        if (in_.ReadAt(start, run_.data(), run_.size()) != run_.size()) {
            if (lane_[0].ShortTrace == 0) {
                lane_[0].ShortTrace = t;
                lane_[0].ShortRead = {start, g_.Head(t)};
            }
            return;
        }
        file_.Layout().FetchTrace(*this, t, run_.data(), 0);
        return;
    }
    Lane& lane = LaneOf(t);
    std::int64_t got = 0;
    const std::uint8_t* p = lane.Runs->Trace(t, got);
    // The walk saw this much of the trace in the file; less now means the file shrank.
    const std::int64_t expected = std::min(bytes, in_.Size() - start);
    if (got < expected && lane.ShortTrace == 0) {
        lane.ShortTrace = t;
        lane.ShortRead = {start + got, expected - got};
    }
    const std::size_t rows = file_.Rows();
    float* column = Column(t);
    if (prefault_) prefault_->Ahead(column + rows);
    if (got < g_.Head(t)) {  // the column stays zero; the file is rejected
        std::fill_n(column, rows, 0.0f);
        return;
    }
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(file_.SamplesPerTrace, (got - g_.Head(t)) / h_.BytesPerSample));
    // The samples a cut trace lacks, and the extra row, are zeros.
    std::fill(column + count, column + rows, 0.0f);
    file_.Layout().FetchTrace(*this, t, p, count);
    Measure(t);
}

void TraceFetch::Measure(std::int32_t t) {
    TRACEINFO& info = Info(t);
    float* column = Column(t);
    const std::size_t rows = file_.Rows();
    const std::int32_t samples = file_.SamplesPerTrace;
    const bool qc = !qc_.empty();
    TraceQcFigure* q = qc ? &qc_[static_cast<std::size_t>(t - 1)] : nullptr;
    if (q) q->Seismic = info.IsSeismic();
    if (options_.RemoveMean && file_.Layout().TracesCarryExtensionBlocks()) {
        // The peak is the trace's as read; trace QC looks at the trace as shown.
        info.PeakAmplitude = MAXARRAY(column, static_cast<std::int32_t>(rows));
        // The extra row holds 0, so this is the mean of the samples; bad samples count as 0.
        double sum = 0;
        for (std::size_t s = 0; s < rows; ++s)
            if (std::isfinite(column[s])) sum += column[s];
        const auto mean = static_cast<float>(sum / samples);
        for (std::size_t s = 0; s < rows; ++s) column[s] -= mean;
        if (q) q->Kind = ClassifySamples(column, samples, q->Rms, ClippedRunFor(q->Seismic));
        return;
    }
    // One pass gives both the peak (the extra row is 0) and the QC figures.
    const SampleFigures figures = MeasureSamples(column, samples);
    const float peak = figures.Peak();
    info.PeakAmplitude = peak >= 0 ? peak : MAXARRAY(column, static_cast<std::int32_t>(rows));
    if (q) q->Kind = ClassifyMeasured(column, figures, q->Rms, ClippedRunFor(q->Seismic));
}

void TraceFetch::FinishTraceQc() {
    if (qc_.empty()) return;
    ClassifyAgainstRecord(qc_);
    for (std::size_t i = 0; i < qc_.size(); ++i) file_.TraceInfo[i + 1].QcKind = qc_[i].Kind;
}

bool FetchTraces(TraceFetch& fetch, std::int64_t& position, LoadSink& sink, std::string& error) {
    LoadedFile& file = fetch.File();
    sink.ProgressStart(file.TraceCount);
    // The second lane's traces on a thread of their own; without one, after the first's.
    const std::int32_t split = fetch.SecondLaneFirst();
    std::atomic<std::int32_t> secondDone{0};
    std::int64_t secondPosition = position;
    std::exception_ptr secondFailed;
    std::thread second;
    // Whatever leaves this function (an exception of the first lane's included) waits for
    // the second lane first: it works on the caller's record.
    struct Joiner {
        std::thread& lane;
        ~Joiner() {
            if (lane.joinable()) lane.join();
        }
    } joiner{second};
    if (split > 0) {
        try {
            second = std::thread([&] {
                try {
                    for (std::int32_t t = split; t <= file.TraceCount; ++t) {
                        fetch.Fetch(t, secondPosition);
                        secondDone.store(t - split + 1, std::memory_order_relaxed);
                    }
                } catch (...) {
                    secondFailed = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread: the traces are read one lane after the other.
        }
    }
    const std::int32_t firstLast = second.joinable() ? split - 1 : file.TraceCount;
    for (std::int32_t t = 1; t <= firstLast; ++t) {
        fetch.Fetch(t, position);
        if (t % kProgressEvery == 0)
            sink.ProgressStep(t + secondDone.load(std::memory_order_relaxed));
    }
    if (second.joinable()) {
        second.join();
        if (secondFailed) std::rethrow_exception(secondFailed);
        position = secondPosition;
    }
    if (fetch.ShortTrace() > 0) {
        // Samples that were never read must not be shown as zeros.
        sink.ProgressEnd();
        return Reject(
            sink, error,
            "The file changed while it was read: trace " + std::to_string(fetch.ShortTrace()) +
                " lacks " + std::to_string(fetch.ShortRead().Missing) + " bytes from byte " +
                std::to_string(fetch.ShortRead().At) + " that were there when it was opened");
    }
    fetch.FinishTraceQc();
    BuildTraceGroups(file);
    sink.ProgressEnd();
    return true;
}

void SizeTraceStore(TraceStore& data, std::size_t count) {
    // Fresh memory: the system clears its pages as they are first written, and the loader
    // writes every float, so nothing here clears or touches them.
    data.reserve(count);
    data.resize(count);
}

bool IsExtendedMarker(const std::uint8_t* b) {
    return b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF;
}

std::int32_t Signed24(const std::uint8_t* b) {
    std::int32_t whole = (std::int32_t{b[0]} << 16) | (std::int32_t{b[1]} << 8) | b[2];
    if (whole & 0x800000) whole -= 0x1000000;
    return whole;
}

double ExtendedReceiverNumber(const std::uint8_t* b) {
    return Signed24(b) + ((b[3] << 8) | b[4]) / 65536.0;
}

std::int32_t READTRACES(RecordFile& in, std::int64_t& position, LoadedFile& file,
                        const RecordHeaders& headers, const LoadOptions& options, LoadSink& sink,
                        std::string& error) {
    TraceGeometry& geometry = file.Traces;
    if (!PlanTraces(in, file, headers, position, sink, error, geometry)) return -1;
    if (file.Layout().ReadsOwnTraces()) {
        // Such a layout fills the store its own way: trace QC then runs over the store.
        if (!file.Layout().ReadTraces(in, file, headers, options, sink, error)) return -1;
        if (options.TraceQc) ClassifyTraces(file);
        return 0;
    }
    TraceFetch fetch(in, file, headers, options, geometry);
    if (!fetch.Allocate()) {
        error = "Not enough memory for " + std::to_string(file.TraceCount) + " traces of " +
                std::to_string(file.SamplesPerTrace) + " samples";
        sink.Message(error);
        return -1;
    }
    in.ExpectSequential();
    return FetchTraces(fetch, position, sink, error) ? 0 : -1;
}

void BuildTraceGroups(LoadedFile& file) {
    file.TraceGroups.assign(1, TRACEGROUP{});
    for (std::int32_t t = 1; t <= file.TraceCount; ++t) {
        const float line = file.TraceInfo[static_cast<std::size_t>(t)].LineNumber;
        if (t > 1 && line == file.TraceGroups.back().GroupValue) continue;
        if (t > 1) file.TraceGroups.back().LastTrace = static_cast<float>(t - 1);
        file.TraceGroups.push_back({line, static_cast<float>(t), 0});
    }
    if (file.TraceCount > 0)
        file.TraceGroups.back().LastTrace = static_cast<float>(file.TraceCount);
}

}  // namespace varnel
