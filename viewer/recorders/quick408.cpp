// Quick 408 readers: the numbers of a per-trace listing straight from the raw headers, at
// fixed positions, without the full decoders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fields/header_block.h"
#include "recorders/block_fields.h"
#include "recorders/sercel_tables.h"
#include "varnel/sercel.h"

namespace varnel {

namespace {

// The extended header follows three general headers and sixteen channel set descriptors.
constexpr int kExtendedOffset = 608;
// General header 3 starts two 32-byte blocks into the headers, in the same units in which the
// extended header's 608 is nineteen blocks.
constexpr int kGeneralHeader3Offset = 64;

// Keyed by the two hex digits of general header 1 byte 23. The value is text that TextValue turns
// into SampleInterval, so code "10" gives 0.001.
constexpr CodeEntry<std::string_view> kSampleInterval[] = {
    {"04", "0.00025"}, {"08", "0.0005"}, {"10", "0.001"}, {"20", "0.002"}, {"40", "0.004"},
};

// Keyed by byte 1 of trace extension block 7. A code not listed makes ReadTraceSummary write
// "Unknown" and return -1.
constexpr CodeEntry<int> kControlUnit[] = {
    {1, "LCI"},       {2, "LAUL"},      {3, "LAUX"},      {4, "LAULS"},
    {11, "LAULM"},    {12, "LAUXM"},    {13, "TAPU"},     {15, "BCXU"},
    {21, "REM"},      {22, "LRU"},      {31, "TZLULV-A"}, {32, "TZLULV-B"},
    {33, "TZLUHV-A"}, {34, "TZLUHV-B"}, {41, "OBCLU-A"},  {42, "OBCLU-B"},
};

// A number read from hex digit text as a 32-bit integer. Digits such as 2E10 read as
// 2 x 10^10 (the text rule's exponent), beyond the integer's range, so the value is held at
// the range's ends rather than converted out of range.
std::int32_t HexDigitsInt(const std::string& digits) {
    // A NaN from TextValue becomes 0. Any other value is clamped before the cast, so 2E10 ends as
    // 2147483647 instead of an out-of-range conversion.
    const double v = TextValue(digits);
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
}

// Numbers as the quick readers take them: integers straight from the bytes, everything else
// through the text of its converter, so a single keeps the 7 digits of its text.
class QuickBytes : public HeaderBytes {
  public:
    using HeaderBytes::HeaderBytes;
    // Integers come straight from the bytes through UnsignedLong, with no round trip through text.
    std::int32_t Int(int first, int last) const {
        return UnsignedLong(At(first), Count(first, last));
    }
    float Single(int first) const { return static_cast<float>(TextValue(F4(first))); }
    double Double(int first) const { return TextValue(F8(first)); }
    // SignedText reads the bytes as a signed value, so the 3-byte receiver numbers can come out
    // negative, as FFFFFF does.
    float Signed(int first, int last) const {
        return static_cast<float>(TextValue(SignedText(At(first), Count(first, last))));
    }
    float IntFraction(int first, int last) const {
        return static_cast<float>(TextValue(IntFractionText(At(first), Count(first, last))));
    }
};

// Reads general header 1, general header 3 and the extended header from one contiguous buffer. A
// failing check returns its status (-1 format, -3 sample rate, -4 filter) at once, so fields that
// come later are not written. The result is 0 when all three checks pass.
std::int32_t ReadFileSummary(const std::uint8_t* headers, QUICKFILEREC& rec) {
    const QuickBytes gh1(headers);
    const QuickBytes gh3(headers + kGeneralHeader3Offset);
    const QuickBytes ext(headers + kExtendedOffset);

    // The hex digits are read as a decimal number, so bytes 12 34 give "1234" and then 1234.
    rec.FileNumber = HexDigitsInt(gh1.Hex(1, 2));
    SetField(rec.FormatCode, gh1.Hex(3, 4));
    // The format is checked before any other field is read. On a mismatch, FileNumber and
    // FormatCode are the only fields filled.
    if (CodeText(rec.FormatCode) != "8058")
        return SetStatus(rec, -1, "Invalid Format Code - Should be 8058");

    const std::int32_t year = HexDigitsInt(gh1.Hex(11, 11));
    // The day is three digits: one nibble of byte 12 followed by byte 13's two digits. A nibble of
    // 1 and a byte of 0x23 give 123, which DateFromJulian combines with the year from byte 11.
    const std::int32_t day = HexDigitsInt(Nibble(gh1.Byte(12), false) + gh1.Hex(13, 13));
    SetField(rec.RecordDate, DateFromJulian(year, day));
    // The three bytes' hex digits become HH:MM:SS, so 0x14 0x05 0x30 gives "14:05:30".
    SetField(rec.RecordTime, gh1.Hex(14, 14) + ":" + gh1.Hex(15, 15) + ":" + gh1.Hex(16, 16));

    const std::string intervalCode = gh1.Hex(23, 23);
    // The code is trimmed before the lookup. On a miss, SampleInterval is zeroed and the untrimmed
    // code text goes into the message.
    const std::string_view* interval = FindCode(kSampleInterval, TrimBlanks(intervalCode));
    if (!interval) {
        rec.SampleInterval = 0;
        return SetStatus(rec, -3, "Invalid Sample Rate Code - " + intervalCode);
    }
    rec.SampleInterval = static_cast<float>(TextValue(*interval));

    // The record type is one nibble of byte 26, read from its digit text.
    rec.RecordType = static_cast<std::int32_t>(TextValue(Nibble(gh1.Byte(26), true)));
    rec.SourceLine = gh3.IntFraction(4, 8);
    rec.SourcePoint = gh3.IntFraction(9, 13);
    // Counts in the extended header are 4-byte unsigned integers at fixed positions, except for
    // the 1-byte receiver error fields that are read later.
    rec.TotalTraces = ext.Int(9, 12);
    rec.AuxTraces = ext.Int(13, 16);
    rec.SeisTraces = ext.Int(17, 20);
    rec.SamplesPerTrace = ext.Int(33, 36);
    rec.TestType = ext.Int(45, 48);
    rec.SpreadFirstLine = ext.Int(49, 52);
    rec.SpreadFirstNumber = ext.Int(53, 56);
    rec.BlasterStatus = ext.Int(77, 80);
    rec.InternalTb = ext.Int(89, 92);
    rec.MaxOfMaxAux = ext.Single(513);
    rec.MaxOfMaxSeis = ext.Single(517);
    // TapeLabel is sixteen raw characters with the blanks trimmed from both ends.
    SetField(rec.TapeLabel, TrimBlanks(ext.Txt(525, 540)));
    SetField(rec.TapeNumber, ext.U(541, 544));
    rec.SourceEasting = ext.Double(573);
    rec.SourceNorthing = ext.Double(581);
    rec.SourceElevation = ext.Single(589);
    rec.FilterType = ext.Int(765, 768);
    // The filter check runs last, so a -4 return still leaves every other field of the record
    // filled.
    if (rec.FilterType < 1 || rec.FilterType > 3)
        return SetStatus(rec, -4, "Invalid Filter Code -  " + std::to_string(rec.FilterType));
    return 0;
}

// The file-level fields are copied from a record that ReadFileSummary has already filled, so
// quick408fhl must run before the per-trace calls. The trace's own numbers come from seven 32-byte
// extension blocks after its 20-byte header.
std::int32_t ReadTraceSummary(const std::uint8_t* trace, QUICKTRACEREC& rec,
                              const QUICKFILEREC& file) {
    rec.FileNumber = file.FileNumber;
    std::memcpy(rec.RecordDate, file.RecordDate, sizeof rec.RecordDate);
    std::memcpy(rec.RecordTime, file.RecordTime, sizeof rec.RecordTime);
    std::memcpy(rec.TapeLabel, file.TapeLabel, sizeof rec.TapeLabel);
    std::memcpy(rec.TapeNumber, file.TapeNumber, sizeof rec.TapeNumber);
    rec.SampleInterval = file.SampleInterval;
    rec.SamplesPerTrace = file.SamplesPerTrace;
    rec.RecordType = file.RecordType;
    rec.SourceLine = file.SourceLine;
    rec.SourcePoint = file.SourcePoint;
    rec.SourceEasting = static_cast<float>(file.SourceEasting);
    rec.SourceNorthing = static_cast<float>(file.SourceNorthing);
    rec.SourceElevation = file.SourceElevation;
    SetField(rec.ErrorText, "");
    std::int32_t status = 0;

    // Block k starts at 20 + 32 x (k - 1) bytes into the trace, so block 3 begins at byte offset
    // 84.
    auto block = [trace](int k) {
        return QuickBytes(trace + kTraceHeaderBytes + kHeaderBlockBytes * (k - 1));
    };
    const QuickBytes b1 = block(1), b2 = block(2), b3 = block(3), b4 = block(4);
    const QuickBytes b5 = block(5), b6 = block(6), b7 = block(7);

    rec.ReceiverLine = b1.Signed(1, 3);  // -1 (FFFFFF): the extended numbers hold them
    rec.ReceiverPoint = b1.Signed(4, 6);
    rec.ReceiverEasting = b2.Double(1);
    rec.ReceiverNorthing = b2.Double(9);
    rec.ReceiverElevation = b2.Single(17);
    rec.Block1Byte22 = b1.Int(22, 22);
    rec.ResistanceValue = b3.Single(9);
    rec.CapacitanceValue = b4.Single(9);
    rec.TiltValue = b3.Single(17);
    rec.LeakageValue = b5.Single(5);
    rec.ResistanceError = b3.Int(21, 21);
    rec.CapacitanceError = b4.Int(25, 25);
    rec.TiltError = b3.Int(22, 22);
    rec.LeakageError = b5.Int(25, 25);
    rec.UnitSerial = b6.Int(2, 4);
    rec.ChannelNumber = b6.Int(5, 5);
    rec.ChannelTypeId = b7.Int(15, 15);
    rec.ControlUnitType = b7.Int(1, 1);
    rec.ControlUnitSerial = b7.Int(2, 4);
    rec.FilterCode = b7.Int(6, 6);
    rec.SampleToMv = b7.Single(9);
    // A zero factor in block 7 is replaced by a fixed constant, chosen by byte 5's text: "2"
    // selects the gain-2 constant and any other value selects the other one.
    if (rec.SampleToMv == 0)
        rec.SampleToMv =
            static_cast<float>(TextValue(b7.U(5, 5) == "2" ? kSampleToMvGain2 : kSampleToMvOther));
    rec.TraceMaxValue = b7.Single(17);
    rec.Interpolations = b7.Int(25, 28);

    // Copies: the record is packed, its numbers cannot be bound to references.
    const std::int32_t controlUnit = rec.ControlUnitType, filter = rec.FilterCode;
    // Both lookups always run. If both fail, the status returned is -2, the later one.
    if (!LookupInto(kControlUnit, controlUnit, rec.ControlUnitText, "Unknown"))
        status = SetStatus(rec, -1, "Control Unit Code Not Recognised");
    if (!LookupInto(kChannelFilter, filter, rec.FilterText, "Undefined"))
        status = SetStatus(rec, -2, kChannelFilterMessage);
    return status;
}

}  // namespace
}  // namespace varnel

extern "C" {

// A null argument gives -1 before anything is read. This is the same -1 that a wrong format code
// returns.
int32_t quick408fhl(const uint8_t* headers, QUICKFILEREC* fileRecord) {
    if (!headers || !fileRecord) return -1;
    return varnel::ReadFileSummary(headers, *fileRecord);
}

// Each pointer is checked for null. The file record is only read here, never written.
int32_t quick408gettracehl(const uint8_t* traceBuffer, QUICKTRACEREC* traceRecord,
                           const QUICKFILEREC* fileRecord) {
    if (!traceBuffer || !traceRecord || !fileRecord) return -1;
    return varnel::ReadTraceSummary(traceBuffer, *traceRecord, *fileRecord);
}
}
