// The exported C entries of the I/O System Two decoders.
#include "recorders/io_system_two.h"

using namespace varnel;

namespace {

// A null block or record is refused before anything is read or written.
template <std::size_t Bytes, typename Rec, typename Decode>
std::int32_t Call(const std::uint8_t* block, Rec* rec, Decode decode) {
    if (!block || !rec) return -1;
    return decode(std::span<const std::uint8_t, Bytes>(block, Bytes), *rec);
}

}  // namespace

extern "C" {

int32_t SEGDDECODEIO2GENERALEXTENDEDHEADER(const uint8_t* block, IO2GENEXTREC* rec) {
    return Call<kIo2BlockBytes>(block, rec, DecodeIo2GeneralExtended);
}

int32_t SEGDDECODEIO2LINEDESCRIPTIONHEADER(const uint8_t* block, IO2LINEDESCREC* rec) {
    return Call<kIo2BlockBytes>(block, rec, DecodeIo2LineDescription);
}

int32_t SEGDDECODEIO2ANCILLARYP1HEADER(const uint8_t* block, IO2ANCP1REC* rec) {
    return Call<kIo2BlockBytes>(block, rec, DecodeIo2AncillaryP1);
}

int32_t SEGDDECODEIO2ANCILLARYP2HEADER(const uint8_t* block, IO2ANCP2REC* rec) {
    return Call<kIo2BlockBytes>(block, rec, DecodeIo2AncillaryP2);
}

int32_t SEGDDECODEIO2SKIPSHEADER(const uint8_t* block, IO2SKIPSREC* rec) {
    return Call<kIo2BlockBytes>(block, rec, DecodeIo2Skips);
}

int32_t SEGDDECODEIO2DEMUXTRACEHEADER(const uint8_t* block, IO2DEMUXTRACEREC* rec) {
    return Call<kIo2TraceHeaderBytes>(block, rec, DecodeIo2DemuxTrace);
}

}  // extern "C"
