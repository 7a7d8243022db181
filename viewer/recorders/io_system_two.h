// I/O System Two header decoders: the recorder's 32-byte extended header blocks and its
// 20-byte demultiplexed trace header. The loader calls these directly; the exported C
// entries wrap them.
#pragma once

#include <cstdint>
#include <span>

#include "fields/header_block.h"
#include "varnel/iosystem2.h"

namespace varnel {

inline constexpr std::size_t kIo2BlockBytes = kHeaderBlockBytes;
inline constexpr std::size_t kIo2TraceHeaderBytes = kTraceHeaderBytes;

using Io2Block = std::span<const std::uint8_t, kIo2BlockBytes>;
using Io2TraceHeader = std::span<const std::uint8_t, kIo2TraceHeaderBytes>;

// Each fills every field of its record from the block and returns 0.
std::int32_t DecodeIo2GeneralExtended(Io2Block block, IO2GENEXTREC& rec);
std::int32_t DecodeIo2LineDescription(Io2Block block, IO2LINEDESCREC& rec);
std::int32_t DecodeIo2AncillaryP1(Io2Block block, IO2ANCP1REC& rec);
std::int32_t DecodeIo2AncillaryP2(Io2Block block, IO2ANCP2REC& rec);
std::int32_t DecodeIo2Skips(Io2Block block, IO2SKIPSREC& rec);
std::int32_t DecodeIo2DemuxTrace(Io2TraceHeader header, IO2DEMUXTRACEREC& rec);

}  // namespace varnel
