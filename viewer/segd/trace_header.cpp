// Decoder of the 20-byte header of a demultiplexed trace.
#include <string_view>

#include "fields/code_table.h"
#include "fields/field_convert.h"
#include "fields/record_field.h"
#include "segd/segd_codes.h"
#include "segd/segd_decoders.h"
#include "fields/text_rules.h"

namespace varnel {

// Fills every field of r from the 1-based, inclusive byte ranges of b. HexAt keeps the bytes as
// hex digits and UnsignedAt gives the decimal value. SetField cuts the result to the field's
// width, so 16777215 becomes "167772". Returns 0, or 1 for an unlisted trace edit code.
std::int32_t DecodeDemuxTraceHeader(const std::uint8_t* b, DEMUXTRACEREC& r) {
    SetField(r.FileNumber, HexAt(b, 1, 2));
    SetField(r.ScanType, HexAt(b, 3, 3));
    SetField(r.ChannelSet, HexAt(b, 4, 4));
    SetField(r.TraceNumber, HexAt(b, 5, 6));
    SetField(r.FirstTimingWord, UnsignedAt(b, 7, 9));
    SetField(r.ExtensionCount, UnsignedAt(b, 10, 10));
    SetField(r.SampleSkew, UnsignedAt(b, 11, 11));
    SetField(r.TraceEdit, UnsignedAt(b, 12, 12));
    SetField(r.TimeBreakWindow, UnsignedAt(b, 13, 15));
    SetField(r.ExtChannelSetHex, HexAt(b, 16, 17));
    SetField(r.ExtFileNumber, UnsignedAt(b, 18, 20));

    std::int32_t status = 0;
    // The code text is trimmed of blanks before the lookup because SetField pads it. The listed
    // codes are 0, 2 and 3.
    if (const std::string_view* edit =
            FindCode(kTraceEditTexts, TrimBlanks(FieldText(r.TraceEdit)))) {
        SetField(r.TraceEditText, *edit);
    } else {
        SetField(r.TraceEditText, "Status Unknown");
        // The error text is set and the status is 1, but the decoded fields stay filled.
        status = SetStatus(r, 1, "Trace edit Flag error - should be 0,2 or 3");
    }

    // A file number of FFFF means that the three-byte extended file number holds the real value.
    const bool extended = TrimBlanks(FieldText(r.FileNumber)) == "FFFF";
    SetField(r.EffectiveFileNumber,
             extended ? FieldText(r.ExtFileNumber) : FieldText(r.FileNumber));
    return status;
}

}  // namespace varnel

// Returns -1 without touching anything when either pointer is null.
extern "C" int32_t SEGDDECODEDEMUXTRACEHEADER(const uint8_t* block, DEMUXTRACEREC* rec) {
    return block && rec ? varnel::DecodeDemuxTraceHeader(block, *rec) : -1;
}
