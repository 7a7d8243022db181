// Decoder of one channel set descriptor of a scan type header.
#include "fields/field_convert.h"
#include "fields/record_field.h"
#include "segd/segd_decoders.h"

namespace varnel {

// Fills the fields of r from one channel set descriptor block b, in the record's field order. The
// function checks no byte itself and always returns 0, so any block content yields a filled
// record.
std::int32_t DecodeScanTypeHeader(const std::uint8_t* b, SCANTYPEREC& r) {
    SetField(r.ScanTypeNumber, HexAt(b, 1, 1));
    SetField(r.ChannelSetNumber, HexAt(b, 2, 2));
    SetField(r.StartTimeHex, HexAt(b, 3, 4));
    SetField(r.EndTimeHex, HexAt(b, 5, 6));
    SetField(r.DescaleHex, HexAt(b, 7, 8));
    SetField(r.ChannelCount, HexAt(b, 9, 10));
    // Each split byte is read by plain 0-based indexing of b, while HexAt takes its positions as
    // arguments. The true and false calls on the same byte give the two fields of that byte; here
    // ChannelType and Byte11Low both come from b[10].
    SetField(r.ChannelType, Nibble(b[10], true));
    SetField(r.Byte11Low, Nibble(b[10], false));
    SetField(r.SubscanExponent, Nibble(b[11], true));
    SetField(r.GainControl, Nibble(b[11], false));
    SetField(r.AliasFrequency, HexAt(b, 13, 14));
    SetField(r.AliasSlope, HexAt(b, 15, 16));
    SetField(r.LowCutFrequency, HexAt(b, 17, 18));
    SetField(r.LowCutSlope, HexAt(b, 19, 20));
    SetField(r.Notch1, HexAt(b, 21, 22));
    SetField(r.Notch2, HexAt(b, 23, 24));
    SetField(r.Notch3, HexAt(b, 25, 26));
    SetField(r.ExtChannelSetHex, HexAt(b, 27, 28));
    SetField(r.ExtHeaderFlag, Nibble(b[28], true));
    SetField(r.TraceExtensionCount, Nibble(b[28], false));
    SetField(r.VerticalStackHex, HexAt(b, 30, 30));
    SetField(r.StreamerCableHex, HexAt(b, 31, 31));
    SetField(r.ArrayFormingHex, HexAt(b, 32, 32));
    return 0;
}

}  // namespace varnel

// A null block or record returns -1 before anything is written; otherwise the decoder's status is
// passed back to the C caller.
extern "C" int32_t SEGDDECODESCANTYPEHEADER(const uint8_t* block, SCANTYPEREC* rec) {
    return block && rec ? varnel::DecodeScanTypeHeader(block, *rec) : -1;
}
