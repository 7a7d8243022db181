// READTRACES and GETNEXTTRACE: every trace of a record into the trace store. The record's
// layout says whether the trace headers carry extension blocks and reads each trace's index
// entry and samples (record_layout.h).
#include "loader/trace_fetch.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "fields/header_block.h"
#include "fields/text_rules.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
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

void Divide(float* x, std::size_t n, float divisor) {
    for (std::size_t i = 0; i < n; ++i) x[i] /= divisor;
}

// Reads past a record's headers to the geometry of its traces.
class TracePlan {
  public:
    TracePlan(RecordFile& in, LoadedFile& file, const RecordHeaders& headers, LoadSink& sink,
              std::string& error)
        : in_(in), file_(file), h_(headers), sink_(sink), error_(error) {}

    bool Run(std::int64_t position, TraceGeometry& g);

  private:
    std::int64_t TraceBytes(std::int64_t samples) const {
        return headBytes_ + samples * h_.BytesPerSample;
    }
    void UseBlock1SampleCount(std::int64_t first, std::int64_t available);

    RecordFile& in_;
    LoadedFile& file_;
    const RecordHeaders& h_;
    LoadSink& sink_;
    std::string& error_;
    std::int64_t headBytes_ = kTraceHeaderBytes;
};

// Some recorders write one more sample per trace than the record length gives and say so
// in extension block 1. That count wins only when the file's size bears it out.
void TracePlan::UseBlock1SampleCount(std::int64_t first, std::int64_t available) {
    std::uint8_t block[kHeaderBlockBytes];
    if (in_.ReadAt(first + kTraceHeaderBytes, block, kHeaderBlockBytes) != kHeaderBlockBytes)
        return;
    TRACEEXT408B1REC b1{};
    Decode408Block1(block, b1);
    const std::int64_t stated = HeaderCount(TextValue(b1.SamplesPerTrace));
    const std::int64_t derived = file_.SamplesPerTrace;
    const std::int64_t traces = file_.TraceCount;
    if (stated <= 0 || stated == derived || stated >= INT32_MAX) return;
    if (available / traces != TraceBytes(stated) || available % traces != 0) return;
    file_.SamplesPerTrace = static_cast<std::int32_t>(stated);
    LoadWarning(file_, sink_,
                "Trace header extension block 1 gives " + std::to_string(stated) +
                    " samples per trace and the general headers " + std::to_string(derived) +
                    "; the file's size matches " + std::to_string(stated) + ", which is used");
}

bool TracePlan::Run(std::int64_t position, TraceGeometry& g) {
    const std::int64_t first = position - 1;
    const std::int64_t available = in_.Size() - first;
    if (file_.Layout().TracesCarryExtensionBlocks()) {
        std::uint8_t header[kTraceHeaderBytes];
        if (in_.ReadAt(first, header, kTraceHeaderBytes) != kTraceHeaderBytes)
            return Reject(sink_, error_,
                          FileEndsMessage(in_.Size(), "before the first trace header",
                                          first + kTraceHeaderBytes));
        DEMUXTRACEREC th{};
        DecodeDemuxTraceHeader(header, th);
        file_.TraceExtensionBlocks = HeaderInt32(TextValue(th.ExtensionCount));
        headBytes_ =
            kTraceHeaderBytes + std::int64_t{kHeaderBlockBytes} * file_.TraceExtensionBlocks;
        if (file_.TraceExtensionBlocks > 0) UseBlock1SampleCount(first, available);
    }

    const std::int64_t traces = file_.TraceCount;
    const std::int64_t traceBytes = TraceBytes(file_.SamplesPerTrace);
    if (available < traces * traceBytes) {
        // A last trace cut inside its samples is kept, zero-filled; anything shorter means
        // the headers describe traces that are not there.
        const std::int64_t lastStart = (traces - 1) * traceBytes;
        if (available < lastStart + headBytes_)
            return Reject(sink_, error_,
                          "The file holds " + std::to_string(available) +
                              " bytes of traces; its headers describe " + std::to_string(traces) +
                              " traces of " + std::to_string(traceBytes) + " bytes");
        const std::int64_t present = (available - lastStart - headBytes_) / h_.BytesPerSample;
        LoadWarning(file_, sink_,
                    "The file ends inside trace " + std::to_string(traces) + ": " +
                        std::to_string(present) + " of its " +
                        std::to_string(file_.SamplesPerTrace) +
                        " samples are there, the rest are shown as zeros");
    }
    g.FirstTraceOffset = first;
    g.HeadBytes = headBytes_;
    g.TraceBytes = traceBytes;
    return true;
}

}  // namespace

bool TraceFetch::Allocate() {
    const std::int64_t traces = file_.TraceCount;
    const std::int64_t area = std::min(traces * g_.TraceBytes, in_.Size() - g_.FirstTraceOffset);
    areaEnd_ = g_.FirstTraceOffset + area;
    try {
        const std::size_t rows = file_.Rows();
        SizeTraceStore(file_.TraceData, rows * (static_cast<std::size_t>(traces) + 1));
        file_.TraceInfo.assign(static_cast<std::size_t>(traces) + 1, TRACEINFO{});
        const std::int64_t runTraces = std::max<std::int64_t>(1, kRunBytes / g_.TraceBytes);
        run_.resize(static_cast<std::size_t>(std::min(runTraces * g_.TraceBytes, area)));
    } catch (const std::bad_alloc&) {
        file_.TraceData = {};
        file_.TraceInfo = {};
        return false;
    }
    return true;
}

// The bytes of the trace at `offset`: from the staging run, refilled with the next run of
// whole traces when needed. `got` is short only for a last trace cut by the file's end.
const std::uint8_t* TraceFetch::Take(std::int64_t offset, std::int64_t& got) {
    if (offset < runStart_ || offset + g_.TraceBytes > runStart_ + runLength_) {
        const std::int64_t length =
            std::min<std::int64_t>(static_cast<std::int64_t>(run_.size()), areaEnd_ - offset);
        runStart_ = offset;
        runLength_ = static_cast<std::int64_t>(in_.ReadAt(
            offset, run_.data(), static_cast<std::size_t>(std::max<std::int64_t>(length, 0))));
    }
    got = std::min(g_.TraceBytes, runStart_ + runLength_ - offset);
    return run_.data() + (offset - runStart_);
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
    std::int64_t got = 0;
    const std::uint8_t* p = Take(position - 1, got);
    position += g_.TraceBytes;
    file_.TraceInfo[static_cast<std::size_t>(t)].FileTrace = t;
    if (got < g_.HeadBytes) return;  // the file shrank while loading: the column stays zero
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(file_.SamplesPerTrace, (got - g_.HeadBytes) / h_.BytesPerSample));
    file_.Layout().FetchTrace(*this, t, p, count);
}

void SizeTraceStore(std::vector<float>& data, std::size_t count) {
    data.reserve(count);
    const auto first = reinterpret_cast<std::uintptr_t>(data.data());
    const std::uintptr_t page = 4096;
    const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
    const std::uintptr_t end = (first + count * sizeof(float)) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    data.resize(count);
}

bool IsExtendedMarker(const std::uint8_t* b) {
    return b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF;
}

double ExtendedReceiverNumber(const std::uint8_t* b) {
    std::int32_t whole = (std::int32_t{b[0]} << 16) | (std::int32_t{b[1]} << 8) | b[2];
    if (whole & 0x800000) whole -= 0x1000000;
    return whole + ((b[3] << 8) | b[4]) / 65536.0;
}

bool PlanTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
                std::int64_t position, LoadSink& sink, std::string& error,
                TraceGeometry& geometry) {
    return TracePlan(in, file, headers, sink, error).Run(position, geometry);
}

std::int32_t READTRACES(RecordFile& in, std::int64_t& position, LoadedFile& file,
                        const RecordHeaders& headers, const LoadOptions& options, LoadSink& sink,
                        std::string& error) {
    TraceGeometry& geometry = file.Traces;
    if (!PlanTraces(in, file, headers, position, sink, error, geometry)) return -1;
    TraceFetch fetch(in, file, headers, options, geometry);
    if (!fetch.Allocate()) {
        error = "Not enough memory for " + std::to_string(file.TraceCount) + " traces of " +
                std::to_string(file.SamplesPerTrace) + " samples";
        sink.Message(error);
        return -1;
    }
    in.ExpectSequential();
    sink.ProgressStart(file.TraceCount);
    for (std::int32_t t = 1; t <= file.TraceCount; ++t) {
        fetch.Fetch(t, position);
        if (t % kProgressEvery == 0) sink.ProgressStep(t);
    }
    BuildTraceGroups(file);
    sink.ProgressEnd();
    return 0;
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
