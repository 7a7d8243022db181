// Sercel 408 trace header extension blocks 1 to 7.
#include "recorders/sercel408_blocks.h"

#include <cmath>

#include "recorders/block_fields.h"
#include "recorders/sercel_tables.h"

namespace varnel {

namespace {

using TextTable = CodeEntry<std::string_view>;
using NumberTable = CodeEntry<int>;

// Block 1 looks this table up with byte 21, so its keys are the byte's values 0 to 9; a byte such
// as 12 misses, and the text then reads "Unknown" and block 1 returns status 1.
constexpr NumberTable kSensorType[] = {
    {0, "Not defined"},
    {1, "Hydrophone"},
    {2, "Geophone, Vertical"},
    {3, "Geophone, Horizontal, In-line"},
    {4, "Geophone, Horizontal, Crossline"},
    {5, "Geophone, Horizontal, other "},
    {6, "Accelerometer, Vertical "},
    {7, "Accelerometer, Horizontal, In-line   "},
    {8, "Accelerometer, Horizontal, Crossline   "},
    {9, "Accelerometer, Horizontal"},
};

// Test error flags: 0 is "No", any other value "Yes".
constexpr NumberTable kNoError[] = {{0, "No"}};
// This is the fallback text that LookupInto writes on a miss, so every error byte gets a text and
// blocks 3 to 5 ignore the lookup results.
constexpr std::string_view kError = "Yes";

// The keys are two hex digits as text, matched against CodeText of the unit-type code field that
// Hex(1, 1) fills. A miss gives "Unknown" and status 1 in block 6.
constexpr TextTable kUnitType[] = {
    {"00", "Not identified"}, {"01", "FDU"}, {"02", "SU6R"},
    {"03", "Unite RAU"},      {"1C", "DSU"}, {"20", "VE464 Pilot"},
};

// This table is looked up with the assembly code of byte 9. Codes 00 to 10 each have their own
// entry, and a code outside the table gives "Unknown" and status 2.
constexpr TextTable kAssemblyType[] = {
    {"00", "String of 00 FDUs"},
    {"01", "String of 01 FDUs"},
    {"02", "String of 02 FDUs"},
    {"03", "String of 03 FDUs"},
    {"04", "String of 04 FDUs"},
    {"05", "String of 05 FDUs"},
    {"06", "String of 06 FDUs"},
    {"07", "String of 07 FDUs"},
    {"08", "String of 08 FDUs"},
    {"09", "String of 09 FDUs"},
    {"0A", "String of 0A FDUs"},
    {"0B", "String of 0B FDUs"},
    {"0C", "String of 0C FDUs"},
    {"0D", "String of 0D FDUs"},
    {"0E", "String of 0E FDUs"},
    {"0F", "String of 0F FDUs"},
    {"10", "String of 10 FDUs"},
    {"20", "ALS"},
    {"21", "HAU"},
    {"22", "HAPU"},
    {"23", "SAXU"},
    {"24", "AXCU"},
    {"42", "LSI"},
    {"60", "TZAS"},
    {"E0", "FDU2S"},
};

// This table is looked up with the FDU code of byte 17. A miss gives "Unknown" and status 3; it is
// the last table block 6 checks, so its message wins over an earlier miss.
constexpr TextTable kFduType[] = {
    {"01", "FDU1"},      {"02", "FDU3C"},      {"03", "FDU1M"},     {"04", "FDU2M"},
    {"05", "FDU6"},      {"07", "FDU2Mx2"},    {"09", "DSU3-408"},  {"10", "DSU1-408"},
    {"0A", "TZSU2"},     {"0B", "TZSU4"},      {"0C", "OBCSU4"},    {"0F", "FDU2S"},
    {"15", "FDU-428"},   {"16", "DSU3-428"},   {"17", "QT-428"},    {"1F", "RAU"},
    {"21", "DSU1-428S"}, {"22", "DSU3-428BV"}, {"24", "DSU1-428L"},
};

// Channel type of block 6: 0 is a geophone, any other value a hydrophone.
constexpr NumberTable kGeophone[] = {{0, "Geophone"}};
// Block 6 passes this as the miss text, so the channel-type lookup cannot fail and never changes
// the block's status.
constexpr std::string_view kHydrophone = "Hydrophone";

// This table is looked up with the code of byte 1 in block 7, through the text in
// ControlUnitTypeCode. A miss gives "Unknown" and status 1.
constexpr TextTable kControlUnit[] = {
    {"01", "LCI408"},   {"02", "LAUL408"},  {"03", "LAUX408"},  {"04", "LAULS408"},
    {"05", "LAUXS408"}, {"06", "LAUL428"},  {"0B", "LAULM"},    {"0C", "LAUXM"},
    {"0D", "TAPU"},     {"0F", "BCXU"},     {"15", "REM"},      {"16", "LRU"},
    {"17", "LAUR428"},  {"1F", "TZLULV-A"}, {"20", "TZLULV-B"}, {"21", "TZLUHV-A"},
    {"22", "TZLUHV-B"}, {"29", "OBCLU-A"},  {"2A", "OBCLU-B"},  {"30", "LAUX428"},
    {"31", "LCI428"},   {"50", "RAU"},
};

// Gain scale: one reading per unit generation; an empty text leaves a blank field.
constexpr NumberTable kGain1[] = {{1, "0dB (1600mV Max Input)"},
                                  {2, "12dB (400mV Max Input)"},
                                  {3, "24dB (100mV Max Input)"},
                                  {4, ""},
                                  {5, ""}};
// This table is looked up with the same gain byte as kGain1. Its hit or miss does not change the
// status, and its blank entries leave the second reading empty for codes it gives no meaning.
constexpr NumberTable kGain2[] = {{1, ""},
                                  {2, "24dB (400mV Max Input)"},
                                  {3, "36dB (100mV Max Input)"},
                                  {4, "42dB (500mV Max Input)"},
                                  {5, "48dB (25mV Max Input)"}};
// This is the third reading of the same gain byte. It has the same keys, 1 to 5, as the other two
// gain tables, so all three hit or miss together.
constexpr NumberTable kGain3[] = {
    {1, "High Full Scale"}, {2, "Low Full Scale"}, {3, ""}, {4, ""}, {5, ""}};

// This table is keyed by byte 8 of block 7. A code above 3 gives "Undefined" and status 4.
constexpr NumberTable kEditStatus[] = {
    {0, "Not edited"}, {1, "Dead"}, {2, "acquisition/retrieve error"}, {3, "Noise edit"}};
// The channel type is the byte's low four bits; recorders set high bits too (81, 89).
constexpr NumberTable kChannelType[] = {{1, "Seis"}, {9, "Aux"}};
// For example, 0x81 & 0x0F = 1 gives "Seis" and 0x89 & 0x0F = 9 gives "Aux", while 0x85 leaves 5
// and misses with status 5.
constexpr int kChannelTypeBits = 0x0F;
// This table is keyed by byte 16 of block 7, and codes 1 to 6 hit. Any other code gives
// "Undefined" and status 6.
constexpr NumberTable kChannelProcess[] = {
    {1, "Raw data"},
    {2, "Aux stack"},
    {3, "Correlation, negative part"},
    {4, "Correlation, positive part"},
    {5, "Normal correlation"},
    {6, "Seis stack"},
};

}  // namespace

// Numbers wider than their fields are marked, never cut (SetNumberField), and the code
// tables are looked up with the bytes themselves, never with a field's text.

std::int32_t Decode408Block1(const std::uint8_t* block, TRACEEXT408B1REC& rec) {
    // HeaderBytes positions count from 1 and ranges include both ends, so Hex(22, 32) runs to the
    // last byte of the 32-byte block; the test hands each decoder a heap buffer of exactly 32
    // bytes to catch any read past that.
    const HeaderBytes b(block);
    // Line and point are signed: FFFFFF (-1) says the extended numbers hold them.
    SetNumberField(rec.ReceiverLine, SignedText(b.At(1), 3));
    SetNumberField(rec.ReceiverPoint, SignedText(b.At(4), 3));
    SetNumberField(rec.ReceiverPointIndex, b.U(7, 7));
    SetNumberField(rec.SamplesPerTrace, b.U(8, 10));
    // The extended line takes bytes 11 to 15, because the extended point starts at 16. The width
    // passed in is the field's own size, so the text is built for that field.
    SetNumberField(rec.ExtReceiverLine, FixedPointText(b.At(11), 3, sizeof rec.ExtReceiverLine));
    SetNumberField(rec.ExtReceiverPoint, FixedPointText(b.At(16), 3, sizeof rec.ExtReceiverPoint));
    // The raw code is written as a number whether or not the table knows it, so an unknown sensor
    // type stays visible next to its "Unknown" text.
    SetNumberField(rec.SensorTypeCode, b.U(21, 21));
    SetField(rec.SpareHex, b.Hex(22, 32));
    // The byte itself, not the field text, is the key here. The block returns SetStatus's result
    // on a miss and 0 otherwise.
    if (!LookupInto(kSensorType, int{b.Byte(21)}, rec.SensorTypeText, "Unknown"))
        return SetStatus(rec, 1, "Sensor type code not recognised - should be 0 to 9");
    return 0;
}

// This block reads eight-byte floats at 1 and 9 and a four-byte float at 17. It checks nothing, so
// its C wrapper always returns 0 for a non-null call.
void Decode408Block2(const std::uint8_t* block, TRACEEXT408B2REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.ReceiverEasting, b.F8(1));
    SetField(rec.ReceiverNorthing, b.F8(9));
    SetField(rec.ReceiverElevation, b.F4(17));
    // Byte 21 is only shown as a number here, with no table lookup, unlike the sensor code of
    // block 1.
    SetNumberField(rec.SensorTypeNumber, b.U(21, 21));
    SetField(rec.SpareHex, b.Hex(22, 32));
}

// This block reads five four-byte floats from byte 1, then one error byte each at 21 and 22.
void Decode408Block3(const std::uint8_t* block, TRACEEXT408B3REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.ResistanceLowLimit, b.F4(1));
    SetField(rec.ResistanceHighLimit, b.F4(5));
    SetField(rec.ResistanceValue, b.F4(9));
    SetField(rec.TiltLimit, b.F4(13));
    SetField(rec.TiltValue, b.F4(17));
    SetNumberField(rec.ResistanceErrorCode, b.U(21, 21));
    SetNumberField(rec.TiltErrorCode, b.U(22, 22));
    SetField(rec.SpareHex, b.Hex(23, 32));
    // The key is the byte value, so 0 reads "No" and any of 1 to 255 falls back to kError's "Yes".
    LookupInto(kNoError, int{b.Byte(21)}, rec.ResistanceErrorText, kError);
    LookupInto(kNoError, int{b.Byte(22)}, rec.TiltErrorText, kError);
}

// This block reads six four-byte floats from byte 1, then two error bytes at 25 and 26, which are
// read like those of block 3.
void Decode408Block4(const std::uint8_t* block, TRACEEXT408B4REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.CapacitanceLowLimit, b.F4(1));
    SetField(rec.CapacitanceHighLimit, b.F4(5));
    SetField(rec.CapacitanceValue, b.F4(9));
    SetField(rec.CutoffLowLimit, b.F4(13));
    SetField(rec.CutoffHighLimit, b.F4(17));
    SetField(rec.CutoffValue, b.F4(21));
    SetNumberField(rec.CapacitanceErrorCode, b.U(25, 25));
    SetNumberField(rec.CutoffErrorCode, b.U(26, 26));
    SetField(rec.SpareHex, b.Hex(27, 32));
    LookupInto(kNoError, int{b.Byte(25)}, rec.CapacitanceErrorText, kError);
    LookupInto(kNoError, int{b.Byte(26)}, rec.CutoffErrorText, kError);
}

// Bytes 9 to 24 carry no values and are kept only as hex. The single error byte at 25 reads "No"
// only when it is 0.
void Decode408Block5(const std::uint8_t* block, TRACEEXT408B5REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.LeakageLimit, b.F4(1));
    SetField(rec.LeakageValue, b.F4(5));
    SetField(rec.SpareHex1, b.Hex(9, 24));
    SetNumberField(rec.LeakageErrorCode, b.U(25, 25));
    SetField(rec.SpareHex2, b.Hex(26, 32));
    LookupInto(kNoError, int{b.Byte(25)}, rec.LeakageErrorText, kError);
}

// Block 6 decodes the unit, assembly and FDU identities. It returns 0, or the number of the last
// failed table, 1 to 3.
std::int32_t Decode408Block6(const std::uint8_t* block, TRACEEXT408B6REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.UnitTypeCode, b.Hex(1, 1));
    SetNumberField(rec.UnitSerial, b.U(2, 4));
    SetNumberField(rec.ChannelNumber, b.U(5, 5));
    SetField(rec.Spare6Hex, b.Hex(6, 8));
    SetField(rec.AssemblyTypeCode, b.Hex(9, 9));
    SetNumberField(rec.AssemblySerial, b.U(10, 12));
    SetNumberField(rec.AssemblyLocation, b.U(13, 13));
    SetField(rec.Spare14Hex, b.Hex(14, 16));
    SetField(rec.FduTypeCode, b.Hex(17, 17));
    SetNumberField(rec.ChannelTypeCode, b.U(18, 18));
    SetField(rec.Spare19Hex, b.Hex(19, 20));
    SetField(rec.SensorSensitivity, b.F4(21));
    SetField(rec.Spare25Hex, b.Hex(25, 32));

    // Each failed table overwrites the status and message: the last one stays.
    std::int32_t status = 0;
    // For example, if both the unit code and the FDU code are unknown, status 1 is set first and
    // then replaced by 3, so the record keeps the FDU message.
    if (!LookupInto(kUnitType, CodeText(rec.UnitTypeCode), rec.UnitTypeText, "Unknown"))
        status =
            SetStatus(rec, 1, "Recording Unit Type Not Recognised - should be 00, 01, 02 or 1C");
    if (!LookupInto(kAssemblyType, CodeText(rec.AssemblyTypeCode), rec.AssemblyTypeText, "Unknown"))
        status = SetStatus(rec, 2, "Assembly Type Not Recognised");
    if (!LookupInto(kFduType, CodeText(rec.FduTypeCode), rec.FduTypeText, "Unknown"))
        status = SetStatus(rec, 3, "FDU Type Not Recognised");
    // Byte 18 is used directly, so only 0 reads "Geophone". Because this lookup has a fallback, it
    // is left out of the status.
    LookupInto(kGeophone, int{b.Byte(18)}, rec.ChannelTypeText, kHydrophone);
    return status;
}

// Block 7 decodes the control unit, gain, filter, edit status and channel type. It returns 0, or
// the number (1 to 6) of the last lookup that missed.
std::int32_t Decode408Block7(const std::uint8_t* block, TRACEEXT408B7REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.ControlUnitTypeCode, b.Hex(1, 1));
    SetNumberField(rec.ControlUnitSerial, b.U(2, 4));
    SetNumberField(rec.GainScaleCode, b.U(5, 5));
    SetNumberField(rec.FilterCode, b.U(6, 6));
    SetNumberField(rec.OverscaleCode, b.U(7, 7));
    SetNumberField(rec.EditStatusCode, b.U(8, 8));
    SetField(rec.SampleToMv, b.F4(9));
    // When the stored factor parses as 0, the nominal factor for the gain byte replaces it: gain
    // code 2 gives "0.00006742" and any other code gives "0.0002697". Sercel408SampleScale then
    // divides by a non-zero value.
    if (TextValue(rec.SampleToMv) == 0)
        SetField(rec.SampleToMv, b.Byte(5) == 2 ? kSampleToMvGain2 : kSampleToMvOther);
    SetNumberField(rec.StacksNoisy, b.U(13, 13));
    SetNumberField(rec.StacksLow, b.U(14, 14));
    SetField(rec.ChannelTypeId, b.Hex(15, 15));  // the whole byte, 81 too, in two digits
    SetNumberField(rec.ChannelProcessCode, b.U(16, 16));
    SetField(rec.TraceMaxValue, b.F4(17));
    SetNumberField(rec.TraceMaxTime, b.U(21, 24));
    SetNumberField(rec.Interpolations, b.U(25, 28));
    SetField(rec.Spare29Hex, b.Hex(29, 32));

    // Each failed table overwrites the status and message: the last one stays.
    std::int32_t status = 0;
    if (!LookupInto(kControlUnit, CodeText(rec.ControlUnitTypeCode), rec.ControlUnitText,
                    "Unknown"))
        status = SetStatus(rec, 1, "Control Unit Code Not Recognised");
    // The raw byte 5 is the key for all three gain tables, the same byte that chose the default
    // factor above.
    const int gain = b.Byte(5);
    // Only kGain1's hit decides status 2. For example, gain byte 6 misses all three tables, so all
    // three texts read "Undefined" and status 2 is set.
    const bool gainKnown = LookupInto(kGain1, gain, rec.GainText1, "Undefined");
    LookupInto(kGain2, gain, rec.GainText2, "Undefined");
    LookupInto(kGain3, gain, rec.GainText3, "Undefined");
    if (!gainKnown)
        status = SetStatus(rec, 2, "Channel Gain Scale Code Not Recognised should be 1 to 5");
    if (!LookupInto(kChannelFilter, int{b.Byte(6)}, rec.FilterText, "Undefined"))
        status = SetStatus(rec, 3, kChannelFilterMessage);
    if (!LookupInto(kEditStatus, int{b.Byte(8)}, rec.EditStatusText, "Undefined"))
        status =
            SetStatus(rec, 4, "Channel Edit Status Code Not Recognised - should be 0, 1, 2 or 3");
    // The type is looked up on the masked byte, while ChannelTypeId above keeps the full byte.
    if (!LookupInto(kChannelType, b.Byte(15) & kChannelTypeBits, rec.ChannelTypeText, "Undefined"))
        status = SetStatus(rec, 5, "Channel Type ID Code Not Recognised - should be 1 or 9");
    if (!LookupInto(kChannelProcess, int{b.Byte(16)}, rec.ChannelProcessText, "Undefined"))
        status = SetStatus(rec, 6, "Channel Process Code Not Recognised - should be 1 to 6");
    // Checks run in field order and each miss overwrites the status, so this is the
    // highest-numbered failure, or 0 when every table hit.
    return status;
}

// SampleToMv has already been given a non-zero default when the block was decoded; for example,
// 0.0002697 gives a scale of about 3707.8.
float Sercel408SampleScale(const TRACEEXT408B7REC& rec) {
    const auto scale = static_cast<float>(1.0 / TextValue(rec.SampleToMv));
    // A factor parsed as 0, or too small for its reciprocal to fit a float, gives an infinite
    // result, and the scale is then 1.
    return std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace varnel

extern "C" {

// A null block or record returns -1 before anything is read or written. Otherwise the result is
// block 1's own status.
int32_t SEGDDECODE408TRACEHEADEREXTBLOCK1(const uint8_t* block, TRACEEXT408B1REC* rec) {
    if (!block || !rec) return -1;
    return varnel::Decode408Block1(block, *rec);
}

// Blocks 2 to 5 have no table that can fail, so their wrappers return 0 after decoding.
int32_t SEGDDECODE408TRACEHEADEREXTBLOCK2(const uint8_t* block, TRACEEXT408B2REC* rec) {
    if (!block || !rec) return -1;
    varnel::Decode408Block2(block, *rec);
    return 0;
}

int32_t SEGDDECODE408TRACEHEADEREXTBLOCK3(const uint8_t* block, TRACEEXT408B3REC* rec) {
    if (!block || !rec) return -1;
    varnel::Decode408Block3(block, *rec);
    return 0;
}

int32_t SEGDDECODE408TRACEHEADEREXTBLOCK4(const uint8_t* block, TRACEEXT408B4REC* rec) {
    if (!block || !rec) return -1;
    varnel::Decode408Block4(block, *rec);
    return 0;
}

int32_t SEGDDECODE408TRACEHEADEREXTBLOCK5(const uint8_t* block, TRACEEXT408B5REC* rec) {
    if (!block || !rec) return -1;
    varnel::Decode408Block5(block, *rec);
    return 0;
}

// After the null check, block 6's status, 0 to 3, is passed through unchanged.
int32_t SEGDDECODE408TRACEHEADEREXTBLOCK6(const uint8_t* block, TRACEEXT408B6REC* rec) {
    if (!block || !rec) return -1;
    return varnel::Decode408Block6(block, *rec);
}

// After the null check, block 7's status, 0 to 6, is passed through unchanged.
int32_t SEGDDECODE408TRACEHEADEREXTBLOCK7(const uint8_t* block, TRACEEXT408B7REC* rec) {
    if (!block || !rec) return -1;
    return varnel::Decode408Block7(block, *rec);
}
}
