// Sercel 388 extended header and trace header extension blocks 1 and 2.
#include <string>

#include "recorders/block_fields.h"
#include "recorders/sercel_tables.h"
#include "varnel/sercel.h"

namespace varnel {

namespace {

using TextTable = CodeEntry<std::string_view>;
using NumberTable = CodeEntry<int>;

// The 4-byte values of the extended header's three numeric runs, in byte order.
using Field5 = char (EXT388REC::*)[5];
// Twenty-six 4-byte fields from byte 1, so the run ends at byte 104 and Text105 begins right after
// it. The array's order must match the byte order, because DecodeRun places each entry by its
// index.
constexpr Field5 kRun1[] = {
    &EXT388REC::Value001,       &EXT388REC::Value005,       &EXT388REC::Value009,
    &EXT388REC::UhTypeCode,     &EXT388REC::Value017,       &EXT388REC::Value021,
    &EXT388REC::Value025,       &EXT388REC::Value029,       &EXT388REC::AuxTypeCode,
    &EXT388REC::Value037,       &EXT388REC::SourceTypeCode, &EXT388REC::FocTypeCode,
    &EXT388REC::Value049,       &EXT388REC::Value053,       &EXT388REC::SigTypeCode,
    &EXT388REC::SssTypeCode,    &EXT388REC::Value065,       &EXT388REC::Value069,
    &EXT388REC::Value073,       &EXT388REC::Value077,       &EXT388REC::TstTypeCode,
    &EXT388REC::Value085,       &EXT388REC::Value089,       &EXT388REC::Value093,
    &EXT388REC::SpreadTypeCode, &EXT388REC::Value101,
};
// Thirty-four fields from byte 169: 169 + 4 x 34 = 305, where Table305Hex starts.
constexpr Field5 kRun3[] = {
    &EXT388REC::Value169,          &EXT388REC::Value173,      &EXT388REC::Value177,
    &EXT388REC::BlasterStatusCode, &EXT388REC::SstTypeCode,   &EXT388REC::Value189,
    &EXT388REC::SarPrestackCode,   &EXT388REC::Value197,      &EXT388REC::Value201,
    &EXT388REC::Value205,          &EXT388REC::Value209,      &EXT388REC::Value213,
    &EXT388REC::Value217,          &EXT388REC::Value221,      &EXT388REC::Value225,
    &EXT388REC::Value229,          &EXT388REC::Value233,      &EXT388REC::Value237,
    &EXT388REC::Value241,          &EXT388REC::Value245,      &EXT388REC::Value249,
    &EXT388REC::Value253,          &EXT388REC::NoiseElimCode, &EXT388REC::Value261,
    &EXT388REC::Value265,          &EXT388REC::Value269,      &EXT388REC::HistoricEditCode,
    &EXT388REC::Value277,          &EXT388REC::Value281,      &EXT388REC::Value285,
    &EXT388REC::ThresholdCode,     &EXT388REC::Value293,      &EXT388REC::Value297,
    &EXT388REC::ProcessTypeCode,
};
// Thirteen fields from byte 645: 645 + 4 x 13 = 697, the position of Value697.
constexpr Field5 kRun8[] = {
    &EXT388REC::Value645, &EXT388REC::Value649, &EXT388REC::Value653, &EXT388REC::Value657,
    &EXT388REC::Value661, &EXT388REC::Value665, &EXT388REC::Value669, &EXT388REC::Value673,
    &EXT388REC::Value677, &EXT388REC::XdtCode,  &EXT388REC::Value685, &EXT388REC::Value689,
    &EXT388REC::Value693,
};

// Field i of a run takes bytes firstByte + 4i to firstByte + 4i + 3 as an unsigned count. Member
// pointers let one loop serve all three runs.
void DecodeRun(const HeaderBytes& h, EXT388REC& rec, int firstByte, const Field5* fields,
               std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const int pos = firstByte + 4 * static_cast<int>(i);
        SetField(rec.*fields[i], h.U(pos, pos + 3));
    }
}

// The text tables are compared with a code field after CodeText trims its blanks, so a count of 1
// matches the key "1".
constexpr TextTable kUphole[] = {{"0", "No"}, {"1", "Yes"}};
constexpr TextTable kAuxUnit[] = {{"2", "SU1"}, {"3", "SU6"}};
constexpr TextTable kSource[] = {{"0", "Impulsive"}, {"1", "Vibrator"}};
constexpr TextTable kBlasterConnection[] = {
    {"0", "None"},
    {"1", "SN388 blaster plug"},
    {"2", "SN388 aux line"},
    {"3", "Opseis 815 blaster"},
    {"4", "Eagle 88 blaster plug 1"},
    {"5", "Eagle 88 blaster plug 2"},
};
// A code outside "0" to "9" writes "Unknown" and sets status 2.
constexpr TextTable kSignal[] = {
    {"0", "Field normal operations"},
    {"1", "Field test"},
    {"2", "Similarity"},
    {"3", "SU Resistor"},
    {"4", "SU Generator"},
    {"5", "SU generator with receiver connected"},
    {"6", "Synthetic signal on odd traces"},
    {"7", "Synthetic signal on even traces"},
    {"8", "Synthetic signal on all traces"},
    {"9", "Synth sig on all traces with pos sign on odd acq and neg sign on even acq"},
};
// Two-digit keys such as "10" work because the trimmed text is compared whole.
constexpr TextTable kTestSignal[] = {
    {"0", "Zero volt"},
    {"1", "+ DC"},
    {"2", "- DC"},
    {"3", "Impulse"},
    {"4", "Sine wave 9.765625 Hz"},
    {"5", "Sine wave 19.53125 Hz"},
    {"6", "Sine wave 39.0625 Hz"},
    {"7", "Sine wave 78.125 Hz"},
    {"8", "Sine wave 156.25 Hz"},
    {"9", "Sine wave 312.5 Hz"},
    {"10", "Sine wave 635 Hz"},
    {"11", "Sine wave 1250 Hz"},
};
constexpr TextTable kTest[] = {
    {"0", "None"},
    {"1", "SU distortion/dynamic"},
    {"2", "SU rms/offset"},
    {"3", "SU resistor impulse"},
    {"4", "SU crosstalk"},
    {"5", "SAR distortion"},
    {"6", "SAR noise"},
    {"7", "SAR resistor impulse"},
    {"8", "SAR crosstalk"},
    {"9", "SAR common mode"},
    {"10", "Field receiver impulse"},
    {"11", "Field receiver impulse model save"},
    {"12", "Field noise"},
    {"13", "Field crosstalk"},
    {"14", "Field leakage"},
};
constexpr TextTable kSpread[] = {{"0", "Generic"}, {"1", "Absolute"}};
constexpr TextTable kSourceSignal[] = {
    {"0", "No signal"},           {"1", "Impulse"},
    {"2", "Sine wave 7.8125 Hz"}, {"3", "Sine wave 15.625 Hz"},
    {"4", "Sine wave 31.25 Hz"},  {"5", "Sine wave 62.50 Hz"},
};
constexpr TextTable kYesNo[] = {{"0", "No"}, {"1", "Yes"}};
constexpr TextTable kNoiseElim[] = {
    {"0", "None"}, {"1", "Diversity Stack"}, {"2", "Historic"}, {"3", "Off"}};
constexpr TextTable kHistoricEdit[] = {{"0", "Zeroing"}, {"1", "Clipping"}};
constexpr TextTable kThreshold[] = {{"0", "Hold"}, {"1", "Var"}};
// Codes 4 to 6 all give "No operation" but count as hits, so they do not set status 10.
constexpr TextTable kProcess[] = {
    {"0", "No operation"},
    {"1", "Stack"},
    {"2", "Correlation After stack"},
    {"3", "Correlation Before stack"},
    {"4", "No operation"},
    {"5", "No operation"},
    {"6", "No operation"},
};
constexpr TextTable kTimeMode[] = {{"0", "Single"}, {"1", "Simultaneous"}};

// Extension block 1.
constexpr NumberTable kFilter[] = {
    {0, "None"},
    {1, "Min Phase 0.5 Fn"},
    {2, "Min Phase 0.8 Fn"},
    {3, "Lin Phase 0.5 Fn"},
    {4, "Min Phase 0.8 Fn"},
    {5, "SAR Filter"},
};
// Keyed by byte 16's high nibble left in place, so the values compared are 0x00 and 0x10 (16), not
// 0 and 1.
constexpr NumberTable kFut[] = {{0x00, "SU1 or SU6"}, {0x10, "SAR4 or SAR6"}};
// Keyed by byte 16's low nibble, a value from 0 to 15.
constexpr NumberTable kChannel[] = {
    {0, "Unused"}, {1, "Seis"}, {3, "Uphole"}, {9, "Signature, Filtered(Aux)"}};
// Keyed by the whole of byte 17, so 0x11 means 17 here.
constexpr NumberTable kNoise[] = {
    {0x00, "No Noise Elimination"},
    {0x10, "Historic/Zeroing"},
    {0x11, "Historic/Clipping"},
    {0x20, "Diversity Stack"},
};
// Keyed by the whole of byte 18. Each value listed has its own text.
constexpr NumberTable kProcessCode[] = {
    {0x00, "None (raw data)"},
    {0x10, "Stack"},
    {0x21, "Correlation before stack"},
    {0x22, "Correlation after stack"},
    {0x31, "Negative time correlation before stack"},
    {0x32, "Negative time correlation after stack"},
    {0x41, "Positive time correlation before stack"},
    {0x42, "Positive time correlation after stack"},
};

// A value as decimal digits preceded by one blank.
std::string BlankDecimal(int value) { return " " + std::to_string(value); }

// Fields are filled in byte order. Each code field is decoded before its lookup, because the
// lookup reads the record's field text and not the bytes. The result is 0 only if every table and
// the blaster check find their code.
std::int32_t Decode388ExtendedHeader(const std::uint8_t* header, EXT388REC& rec) {
    const HeaderBytes h(header);
    std::int32_t status = 0;
    // A failed table overwrites the status and message, so the last failing code in byte
    // order is reported. Some messages end with the code's own text.
    auto check = [&](bool ok, std::int32_t number, std::string_view message,
                     std::string_view code = {}) {
        // The optional code text is appended straight after the message, which itself supplies the
        // trailing "is ".
        if (!ok) status = SetStatus(rec, number, std::string(message) + std::string(code));
    };

    DecodeRun(h, rec, 1, kRun1, std::size(kRun1));
    // The uphole, source and spread checks use status 3. The FOC, SIG, SSS and TST checks use
    // status 2.
    check(LookupInto(kUphole, CodeText(rec.UhTypeCode), rec.UhTypeText, "Unknown"), 3,
          "UH Type Not Correct- should be 0 or 1");
    check(LookupInto(kAuxUnit, CodeText(rec.AuxTypeCode), rec.AuxTypeText, "Unknown"), 3,
          "AUX Type Not Correct- should be 2 or 3 but is ", CodeText(rec.AuxTypeCode));
    check(LookupInto(kSource, CodeText(rec.SourceTypeCode), rec.SourceTypeText, "Unknown"), 3,
          "Source Type Not Correct- should be 0 or 1");
    check(LookupInto(kBlasterConnection, CodeText(rec.FocTypeCode), rec.FocTypeText, "Unknown"), 2,
          "FOC Type Not Correct- should be 0 to 5");
    check(LookupInto(kSignal, CodeText(rec.SigTypeCode), rec.SigTypeText, "Unknown"), 2,
          "SIG Type Not Correct- should be 0 to 9");
    check(LookupInto(kTestSignal, CodeText(rec.SssTypeCode), rec.SssTypeText, "Unknown"), 2,
          "SSS Type Not Correct- should be 0 to 11");
    check(LookupInto(kTest, CodeText(rec.TstTypeCode), rec.TstTypeText, "Unknown"), 2,
          "TST Type Not Correct- should be 0 to 14");
    check(LookupInto(kSpread, CodeText(rec.SpreadTypeCode), rec.SpreadTypeText, "Unknown"), 3,
          "Spread Type Not Correct- should be 0 or 1");

    // Bytes 105-168 become 64 raw characters, with no trimming.
    SetField(rec.Text105, h.Txt(105, 168));

    DecodeRun(h, rec, 169, kRun3, std::size(kRun3));
    // BlasterTexts fills the three status texts from the one code. A false result sets status 4
    // with the shared message.
    check(BlasterTexts(CodeText(rec.BlasterStatusCode), rec.BlasterStatusText1,
                       rec.BlasterStatusText2, rec.BlasterStatusText3),
          4, kBlasterStatusMessage);
    check(LookupInto(kSourceSignal, CodeText(rec.SstTypeCode), rec.SstTypeText, "Unknown"), 10,
          "SST Error, should be 0 to 5");
    check(LookupInto(kYesNo, CodeText(rec.SarPrestackCode), rec.SarPrestackText, "Err"), 6,
          "SAR Prestack flag Error, should be 0 or 1 but is ", CodeText(rec.SarPrestackCode));
    check(LookupInto(kNoiseElim, CodeText(rec.NoiseElimCode), rec.NoiseElimText, "Unknown"), 7,
          "Noise elemination flag Error, should be 0,1,2 or 3 but is ",
          CodeText(rec.NoiseElimCode));
    check(
        LookupInto(kHistoricEdit, CodeText(rec.HistoricEditCode), rec.HistoricEditText, "Unknown"),
        8, "Historic Editing flag Error, should be 0 or 1 but is ", CodeText(rec.HistoricEditCode));
    check(LookupInto(kThreshold, CodeText(rec.ThresholdCode), rec.ThresholdText, "Err"), 9,
          "Threshold flag Error, should be 0 or 1 but is ", CodeText(rec.ThresholdCode));
    check(LookupInto(kProcess, CodeText(rec.ProcessTypeCode), rec.ProcessTypeText, "Unknown"), 10,
          "Process type Error, should be 0 to 6 but is ", CodeText(rec.ProcessTypeCode));

    // The hex tables keep the first half of their digits: 64 of the 128 bytes each.
    SetField(rec.Table305Hex, h.Hex(305, 368));
    // Only bytes 305-368 and 433-496 are kept as hex, so bytes 369-432 and 497-560 are not read.
    SetField(rec.Table433Hex, h.Hex(433, 496));
    SetField(rec.Value561, h.U(561, 564));
    // Bytes 565-644 are kept as 80 untrimmed characters, while the shorter text fields further on
    // are trimmed.
    SetField(rec.Text565, h.Txt(565, 644));

    // This run ends at byte 696. The following single values continue in 4-byte steps up to byte
    // 724.
    DecodeRun(h, rec, 645, kRun8, std::size(kRun8));
    check(LookupInto(kYesNo, CodeText(rec.XdtCode), rec.XdtText, "Err"), 9,
          "XDT flag Error, should be 0 or 1 but is ", CodeText(rec.XdtCode));

    SetField(rec.Value697, h.U(697, 700));
    SetField(rec.Value701, h.U(701, 704));
    SetField(rec.Text705, TrimBlanks(h.Txt(705, 720)));
    SetField(rec.Value721, h.U(721, 724));
    // F4 and F8 give the text of a 4-byte single and an 8-byte double, at 725, 729, 793, 801 and
    // 809.
    SetField(rec.Float725, h.F4(725));
    SetField(rec.Float729, h.F4(729));
    SetField(rec.TtmCode, h.U(733, 736));
    // TtmCode is read on its own, outside the runs, and then checked like the run codes, with
    // status 9.
    check(LookupInto(kTimeMode, CodeText(rec.TtmCode), rec.TtmText, "Err"), 9,
          "TTM flag Error, should be 0 or 1 but is ", CodeText(rec.TtmCode));
    SetField(rec.Value737, h.U(737, 740));
    SetField(rec.Text741, TrimBlanks(h.Txt(741, 756)));
    SetField(rec.Value757, h.U(757, 760));
    SetField(rec.Value761, h.U(761, 764));
    SetField(rec.Value765, h.U(765, 768));
    SetField(rec.Value769, h.U(769, 772));
    SetField(rec.Text773, TrimBlanks(h.Txt(773, 784)));
    SetField(rec.Value785, h.U(785, 788));
    SetField(rec.Value789, h.U(789, 792));
    SetField(rec.Double793, h.F8(793));
    SetField(rec.Double801, h.F8(801));
    SetField(rec.Float809, h.F4(809));
    // 211 digits: bytes 813-918, the last one by its high digit only.
    SetField(rec.TailHex, h.Hex(813, 918));
    // This is the status of the last failing check in byte order, or 0.
    return status;
}

// Bytes 1-6 are the receiver line and point as 3-byte unsigned counts. Bytes 16 to 19 are decoded
// both as numbers and as texts.
std::int32_t Decode388Block1(const std::uint8_t* block, TRACEEXT388B1REC& rec) {
    const HeaderBytes b(block);
    std::int32_t status = 0;
    // Every failure is status 1; the last failing table in byte order keeps its message.
    auto check = [&](bool ok, std::string message) {
        if (!ok) status = SetStatus(rec, 1, message);
    };

    SetField(rec.ReceiverLine, b.U(1, 3));
    SetField(rec.ReceiverPoint, b.U(4, 6));
    SetField(rec.ReceiverPointIndex, b.U(7, 7));
    SetField(rec.Value008, b.U(8, 10));
    SetField(rec.Value011, b.U(11, 13));
    SetField(rec.FilterTypeCode, b.U(14, 14));  // the first digit only
    // A view over the whole fixed-width field, so the message shows the code exactly as stored.
    const std::string_view filterCode(rec.FilterTypeCode, sizeof rec.FilterTypeCode);
    // The filter code's text is turned into a number by TextValue and CodeNumber, then looked up
    // as an integer key.
    check(LookupInto(kFilter, CodeNumber(TextValue(rec.FilterTypeCode)), rec.FilterTypeText,
                     "Unknown"),
          "Channel Filter type code not recognised - should be 0 to 5 but is " +
              std::string(filterCode));
    SetField(rec.ChannelGainDb, b.U(15, 15));
    // The gain text is the whole code field followed by " dB".
    SetField(rec.GainText, std::string(rec.ChannelGainDb, sizeof rec.ChannelGainDb) + " dB");

    // Byte 16 is split into two nibbles. For 0x19, fut is 16 ("SAR4 or SAR6") and channel is 9,
    // written as " 16" and " 9".
    const int fut = b.Byte(16) & 0xF0;
    const int channel = b.Byte(16) & 0x0F;
    SetField(rec.FutNibble, BlankDecimal(fut));
    check(LookupInto(kFut, fut, rec.FutText, "Unknown"),
          "FUT type code not recognised - should be 0 or 1 but is " + BlankDecimal(fut));
    SetField(rec.ChannelTypeNibble, BlankDecimal(channel));
    check(LookupInto(kChannel, channel, rec.ChannelTypeText, "Unknown"),
          "Channel type code not recognised - should be 0, 1, 3 or 9 but is " +
              BlankDecimal(channel));

    SetField(rec.NoiseElimCode, b.U(17, 17));
    // The lookup uses the raw byte, and this message does not include the code.
    check(LookupInto(kNoise, b.Byte(17), rec.NoiseElimText, "Unknown"),
          "NETHET type code not recognised - should be 0, 10, 11, 20");
    SetField(rec.ProcessCode, b.U(18, 18));
    check(
        LookupInto(kProcessCode, b.Byte(18), rec.ProcessText, "Unknown"),
        "PROC-CT type code not recognised - Returned :" + std::string(FieldText(rec.ProcessCode)));

    SetField(rec.FlagsByte, b.U(19, 19));  // the first digit only
    char(*const bitTexts[])[3] = {&rec.Bit7Text, &rec.Bit6Text, &rec.Bit5Text, &rec.Bit4Text,
                                  &rec.Bit3Text, &rec.Bit2Text, &rec.Bit1Text, &rec.Bit0Text};
    // Bit 7 goes to the first text and bit 0 to the last, so 0xA0 gives "Yes" for bits 7 and 5 and
    // "No" for the rest.
    for (int bit = 7; bit >= 0; --bit)
        SetField(*bitTexts[7 - bit], (b.Byte(19) >> bit) & 1 ? "Yes" : "No");

    SetField(rec.Value020, b.U(20, 20));
    SetField(rec.Value021, b.U(21, 21));
    SetField(rec.Value022, b.U(22, 23));
    SetField(rec.Value024, b.U(24, 25));
    SetField(rec.Value026, b.U(26, 26));
    SetField(rec.Value026Copy, std::string_view(rec.Value026, sizeof rec.Value026));
    SetField(rec.Float027, b.F4(27));
    // A zero factor is stored as "1" instead.
    if (TextValue(rec.Float027) == 0) SetField(rec.Float027, "1");
    SetField(rec.SpareHex, b.Hex(31, 32));
    return status;
}

// Block 2 is filled without checks: a double at bytes 1 and 9, a single at 17, and hex for bytes
// 22-27. Byte 21 and bytes 28-32 are not read.
void Decode388Block2(const std::uint8_t* block, TRACEEXT388B2REC& rec) {
    const HeaderBytes b(block);
    SetField(rec.ReceiverEasting, b.F8(1));
    SetField(rec.ReceiverNorthing, b.F8(9));
    SetField(rec.ReceiverElevation, b.F4(17));
    SetField(rec.SpareHex, b.Hex(22, 27));
}

}  // namespace
}  // namespace varnel

extern "C" {

// A null pointer gives -1. Otherwise the decoder's status is returned.
int32_t SEGDDECODE388EXTENDEDHEADER(const uint8_t* header, EXT388REC* rec) {
    if (!header || !rec) return -1;
    return varnel::Decode388ExtendedHeader(header, *rec);
}

int32_t SEGDDECODE388TRACEHEADEREXTBLOCK1(const uint8_t* block, TRACEEXT388B1REC* rec) {
    if (!block || !rec) return -1;
    return varnel::Decode388Block1(block, *rec);
}

// The block 2 decoder has no status, so this returns 0 whenever both pointers are non-null.
int32_t SEGDDECODE388TRACEHEADEREXTBLOCK2(const uint8_t* block, TRACEEXT388B2REC* rec) {
    if (!block || !rec) return -1;
    varnel::Decode388Block2(block, *rec);
    return 0;
}
}
