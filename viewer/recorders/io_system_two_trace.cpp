// The I/O System Two demultiplexed trace header (the 20-byte SEG-D trace header).
#include <cstddef>

#include "recorders/block_fields.h"
#include "recorders/io_system_two.h"

namespace varnel {

namespace {

// Byte 12, the sensor type, as the viewer labels it.
constexpr CodeEntry<std::uint8_t> kSensorTypes[] = {
    {0x80, "Hydro"},
    {0x40, "Geo"},
    {0xC0, "Other"},
};

// The fields in byte order; the first four are BCD digits.
constexpr BlockField<IO2DEMUXTRACEREC> kFields[] = {
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, FileNumber, 1, 2, kHex),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, ScanType, 3, 3, kHex),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, ChannelSet, 4, 4, kHex),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, TraceNumber, 5, 6, kHex),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, FirstTimingWord, 7, 9),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, TraceHeaderExtensions, 10, 10),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, SampleSkew, 11, 11),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, SensorTypeCode, 12, 12),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, TimeBreakWindow, 13, 15),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, Byte16, 16, 16),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, Byte17, 17, 17),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, Byte18, 18, 18),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, Byte19, 19, 19),
    VARNEL_BLOCK_FIELD(IO2DEMUXTRACEREC, Byte20, 20, 20),
};
static_assert(RowsWithin(kFields, static_cast<int>(kIo2TraceHeaderBytes)));

}  // namespace

std::int32_t DecodeIo2DemuxTrace(Io2TraceHeader header, IO2DEMUXTRACEREC& r) {
    const HeaderBytes h(header.data());
    DecodeRows(h, kFields, r);
    // Chosen by the byte itself: the 2-character code field may have lost digits.
    LookupInto(kSensorTypes, h.Byte(12), r.SensorTypeText, "Unkwn");
    return 0;
}

}  // namespace varnel
