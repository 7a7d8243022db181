// The I/O System Two demultiplexed trace header (the 20-byte SEG-D trace header).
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

}  // namespace

std::int32_t DecodeIo2DemuxTrace(Io2TraceHeader header, IO2DEMUXTRACEREC& r) {
    const HeaderBytes h(header.data());
    SetField(r.FileNumber, h.Hex(1, 2));
    SetField(r.ScanType, h.Hex(3, 3));
    SetField(r.ChannelSet, h.Hex(4, 4));
    SetField(r.TraceNumber, h.Hex(5, 6));
    SetField(r.FirstTimingWord, h.U(7, 9));
    SetField(r.TraceHeaderExtensions, h.U(10, 10));
    SetField(r.SampleSkew, h.U(11, 11));
    SetField(r.SensorTypeCode, h.U(12, 12));
    SetField(r.TimeBreakWindow, h.U(13, 15));
    SetField(r.Byte16, h.U(16, 16));
    SetField(r.Byte17, h.U(17, 17));
    SetField(r.Byte18, h.U(18, 18));
    SetField(r.Byte19, h.U(19, 19));
    SetField(r.Byte20, h.U(20, 20));
    // Chosen by the byte itself: the 2-character code field may have lost digits.
    LookupInto(kSensorTypes, h.Byte(12), r.SensorTypeText, "Unkwn");
    return 0;
}

}  // namespace varnel
