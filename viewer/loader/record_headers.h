// What the header walk learns of a record's header part, and where its traces lie. The
// loaded file keeps both, so the header window shows the headers the loader decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fields/header_block.h"
#include "loader/seg2_record.h"
#include "varnel/segd.h"

namespace varnel {

// How the samples are stored: IEEE singles (8058), 24-bit or 32-bit two's-complement
// integers (8036, 8038); any other format code is read as IEEE singles, with a warning.
enum class SampleFormat { kIeee, kInt24, kInt32, kOther };

// Everything READFILE learns from the header part of a record.
struct RecordHeaders {
    GH1REC Gh1{};
    GH2REC Gh2{};             // every layout but I/O System Two's
    std::vector<GH3REC> Gh3;  // every block after block 2, in file order
    std::vector<SCANTYPEREC> ChannelSets;
    std::int64_t ExtendedHeaderOffset = 0;  // 0-based file offsets and sizes in bytes
    std::int64_t ExtendedHeaderBytes = 0;
    std::int64_t ExternalHeaderOffset = 0;
    std::int64_t ExternalHeaderBytes = 0;
    std::int64_t FirstTraceOffset = 0;  // first byte of the first trace header
    std::int64_t FileSize = 0;
    SampleFormat Format = SampleFormat::kIeee;
    std::int32_t BytesPerSample = 4;  // 3 for format 8036
    // A SEG-2 record's descriptor blocks (the SEG-D members above stay blank); null for a
    // SEG-D record. Shared, so that copies of the headers stay cheap.
    std::shared_ptr<const Seg2Record> Seg2;
};

// Where the traces lie, as the loader's walk over the trace headers found them. In the
// common case every trace has the first one's size and only the first three members are
// set; when trace headers give different extension counts, Starts and Heads hold each
// trace's own place and head size.
struct TraceGeometry {
    std::int64_t FirstTraceOffset = 0;           // 0-based
    std::int64_t HeadBytes = kTraceHeaderBytes;  // the first trace's header and extension blocks
    std::int64_t TraceBytes = 0;                 // ... and its samples
    std::vector<std::int64_t> Starts;  // trace t at Starts[t - 1]; Starts[count] ends the last
    std::vector<std::int64_t> Heads;   // trace t's header and extension blocks at Heads[t - 1]
    // Asked before the walk over the trace headers by a reader that wants the headers and
    // not the samples: the walk then keeps every trace's header and extension blocks, one
    // after the other in trace order, so they are read from the file once. Left empty when
    // they would take more than kKeptHeadsLimit bytes (the reader then reads them again).
    bool KeepHeads = false;
    std::vector<std::uint8_t> KeptHeads;
    static constexpr std::size_t kKeptHeadsLimit = std::size_t{16} << 20;

    // 0-based offset, head size and whole size of trace t (1-based).
    std::int64_t Start(std::int32_t t) const {
        return Starts.empty() ? FirstTraceOffset + (t - 1) * TraceBytes
                              : Starts[static_cast<std::size_t>(t - 1)];
    }
    std::int64_t Head(std::int32_t t) const {
        return Heads.empty() ? HeadBytes : Heads[static_cast<std::size_t>(t - 1)];
    }
    std::int64_t Bytes(std::int32_t t) const {
        return Starts.empty()
                   ? TraceBytes
                   : Starts[static_cast<std::size_t>(t)] - Starts[static_cast<std::size_t>(t - 1)];
    }
};

}  // namespace varnel
