// Sercel 408/428 extended and external headers.
#include "recorders/block_fields.h"
#include "recorders/sercel_tables.h"
#include "varnel/sercel.h"

namespace varnel {

namespace {

using Table = CodeEntry<std::string_view>;

// The keys are decimal text, matched against CodeText of the four-byte code field that the leading
// loop fills.
constexpr Table kSourceType[] = {{"0", "No Source"}, {"1", "Impulsive"}, {"2", "Vibrator"}};

// This table is keyed by the test type code. Codes 0 to 12 hit, and any other code gives "Unknown"
// and status 2.
constexpr Table kTestType[] = {
    {"0", "Normal record"},     {"1", "Field noise"},     {"2", "Field impulse"},
    {"3", "Not used"},          {"4", "Instr noise"},     {"5", "Instr distortion"},
    {"6", "Instr gain/phase"},  {"7", "Instr crosstalk"}, {"8", "Instr common mode"},
    {"9", "Synthetic"},         {"10", "Similarity"},     {"11", "Instr pulse"},
    {"12", "Field distortion"},
};

constexpr Table kSpreadType[] = {{"1", "Generic"}, {"2", "Absolute"}};
// This table is shared by the internal time break, prestack, slip sweep and PRM tilt flags. Only 0
// and 1 hit; a miss writes "Err".
constexpr Table kYesNo[] = {{"0", "No"}, {"1", "Yes"}};
constexpr Table kNoiseElim[] = {
    {"1", "None"}, {"2", "Diversity Stack"}, {"3", "Historic"}, {"4", "Off"}};
constexpr Table kHistoricEdit[] = {{"0", "Unused"}, {"1", "Zeroing"}, {"2", "Clipping"}};
constexpr Table kThreshold[] = {{"0", "Unused"}, {"1", "Hold"}, {"2", "Var"}};
constexpr Table kProcessType[] = {
    {"1", "No operation (raw data)"},
    {"2", "Stack"},
    {"3", "Correlation After stack"},
    {"4", "Correlation Before stack"},
    {"5", "Raw data, Stack"},
    {"6", "Raw data, Correlation After Stack"},
    {"7", "Raw data, Correlation Before Stack"},
};
// This table is keyed by the filter type code of bytes 765 to 768. A miss writes "Err" and sets
// status 12.
constexpr Table kFilterType[] = {{"1", "0.8 Min"}, {"2", "0.8 Lin"}, {"3", "SU6R Like"}};

// Fields 1-36: one 4-byte value each, in byte order; the time-break window is a float.
using Field5 = char (EXT408REC::*)[5];
// The 36 entries take four bytes each from byte 1, filling bytes 1 to 144, so the acquisition
// table hex that follows starts at byte 145. The order here must match the byte order.
constexpr Field5 kLeadingFields[] = {
    &EXT408REC::AcqLength,
    &EXT408REC::SampleRate,
    &EXT408REC::TotalTraces,
    &EXT408REC::AuxTraces,
    &EXT408REC::SeisTraces,
    &EXT408REC::DeadSeisTraces,
    &EXT408REC::LiveSeisTraces,
    &EXT408REC::SourceTypeCode,
    &EXT408REC::SamplesPerTrace,
    &EXT408REC::ShotNumber,
    &EXT408REC::TbWindow,
    &EXT408REC::TestTypeCode,
    &EXT408REC::SpreadFirstLine,
    &EXT408REC::SpreadFirstNumber,
    &EXT408REC::SpreadNumber,
    &EXT408REC::SpreadTypeCode,
    &EXT408REC::TimeBreak,
    &EXT408REC::UpholeTime,
    &EXT408REC::BlasterId,
    &EXT408REC::BlasterStatusCode,
    &EXT408REC::RefractionDelay,
    &EXT408REC::TbToT0,
    &EXT408REC::InternalTbCode,
    &EXT408REC::PrestackCode,
    &EXT408REC::NoiseElimCode,
    &EXT408REC::LowTracePercent,
    &EXT408REC::LowTraceValue,
    &EXT408REC::NoiseWindows,
    &EXT408REC::HistoricEditCode,
    &EXT408REC::NoisyTracePercent,
    &EXT408REC::HistoricRange,
    &EXT408REC::HistoricTaperLength,
    &EXT408REC::ThresholdCode,
    &EXT408REC::HistoricThresholdInit,
    &EXT408REC::HistoricZeroingLength,
    &EXT408REC::ProcessTypeCode,
};
// TbWindow is the eleventh entry, so it starts at 1 + 10 × 4 = 41.
constexpr int kTbWindowByte = 41;

std::int32_t Decode408ExtendedHeader(const std::uint8_t* header, EXT408REC& rec) {
    const HeaderBytes h(header);
    std::int32_t status = 0;
    // Each failed check overwrites the status and message: the last one in field order stays.
    auto check = [&](bool ok, std::int32_t number, std::string_view message) {
        if (!ok) status = SetStatus(rec, number, message);
    };

    int pos = 1;
    for (const Field5 field : kLeadingFields) {
        // Every leading field is read as a four-byte unsigned number, except the one starting at
        // byte 41, which is read as a four-byte float.
        SetField(rec.*field, pos == kTbWindowByte ? h.F4(pos) : h.U(pos, pos + 3));
        pos += 4;
    }
    check(LookupInto(kSourceType, CodeText(rec.SourceTypeCode), rec.SourceTypeText, "Unknown"), 1,
          "Source Type Not Correct- should be 0, 1 or 2");
    check(LookupInto(kTestType, CodeText(rec.TestTypeCode), rec.TestTypeText, "Unknown"), 2,
          "Test Type Not Correct- should be 0 to 12");
    check(LookupInto(kSpreadType, CodeText(rec.SpreadTypeCode), rec.SpreadTypeText, "Unknown"), 3,
          "Spread Type Not Correct- should be 1 or 2");
    // Only the first blaster table decides status 4; the other two readings just fall back to
    // "Unknown" when they miss.
    check(BlasterTexts(CodeText(rec.BlasterStatusCode), rec.BlasterStatusText1,
                       rec.BlasterStatusText2, rec.BlasterStatusText3),
          4, kBlasterStatusMessage);
    check(LookupInto(kYesNo, CodeText(rec.InternalTbCode), rec.InternalTbText, "Err"), 5,
          "Internal Time break flag Error, should be 0 or 1");
    check(LookupInto(kYesNo, CodeText(rec.PrestackCode), rec.PrestackText, "Err"), 6,
          "Field Prestack flag Error, should be 0 or 1");
    check(LookupInto(kNoiseElim, CodeText(rec.NoiseElimCode), rec.NoiseElimText, "Unknown"), 7,
          "Noise elemination flag Error, should be 1,2,3 or 4");
    check(
        LookupInto(kHistoricEdit, CodeText(rec.HistoricEditCode), rec.HistoricEditText, "Unknown"),
        8, "Historic Editing flag Error, should be 1 or 2");
    check(LookupInto(kThreshold, CodeText(rec.ThresholdCode), rec.ThresholdText, "Err"), 9,
          "Threshold flag Error, should be 1 or 2");
    check(LookupInto(kProcessType, CodeText(rec.ProcessTypeCode), rec.ProcessTypeText, "Unknown"),
          10, "Process type Error, should be 1 to 7");

    // Bytes 145 to 272 are 128 bytes, shown as 256 hex digits. The threshold table below covers
    // the next 128 bytes.
    SetField(rec.AcqTypeTableHex, h.Hex(145, 272));
    SetField(rec.ThresholdTableHex, h.Hex(273, 400));

    SetField(rec.StackingFold, h.U(401, 404));
    SetField(rec.Text405, h.Txt(405, 484));
    SetField(rec.RecordLength, h.U(485, 488));
    SetField(rec.AutocorrPeakTime, h.U(489, 492));
    SetField(rec.Value493, h.U(493, 496));
    SetField(rec.CorrelationPilotNo, h.U(497, 500));
    SetField(rec.PilotLength, h.U(501, 504));
    SetField(rec.SweepLength, h.U(505, 508));
    SetField(rec.AcquisitionNumber, h.U(509, 512));
    SetField(rec.MaxOfMaxAux, h.F4(513));
    SetField(rec.MaxOfMaxSeis, h.F4(517));
    SetField(rec.DumpStackingFold, h.U(521, 524));
    // The tape label text has its blanks trimmed before it is stored; the software version and
    // record date are stored as they are read.
    SetField(rec.TapeLabel, TrimBlanks(h.Txt(525, 540)));
    SetField(rec.TapeNumber, h.U(541, 544));
    SetField(rec.SoftwareVersion, h.Txt(545, 560));
    SetField(rec.RecordDate, h.Txt(561, 572));
    SetField(rec.SourceEasting, h.F8(573));
    SetField(rec.SourceNorthing, h.F8(581));
    SetField(rec.SourceElevation, h.F4(589));
    SetField(rec.SlipSweepCode, h.U(593, 596));
    // The slip sweep flag is checked right after its field is filled, because the lookup reads the
    // field's text.
    check(LookupInto(kYesNo, CodeText(rec.SlipSweepCode), rec.SlipSweepText, "Err"), 11,
          "Slip Sweep flag Error, should be 0 or 1");
    SetField(rec.FilesPerTape, h.U(597, 600));
    SetField(rec.FileCount, h.U(601, 604));
    SetField(rec.AcqErrorText, h.Txt(605, 764));
    SetField(rec.FilterTypeCode, h.U(765, 768));
    check(LookupInto(kFilterType, CodeText(rec.FilterTypeCode), rec.FilterTypeText, "Err"), 12,
          "Acquisition Filter Type Error, should be 1, 2 or 3");
    SetField(rec.Value769, h.U(769, 772));
    SetField(rec.PrmTiltCode, h.U(773, 776));
    check(LookupInto(kYesNo, CodeText(rec.PrmTiltCode), rec.PrmTiltText, "Err"), 13,
          "PRM Tilt flag Error, should be 0 or 1");

    // The field holds the first 490 digits: bytes 777-1021.
    SetField(rec.TailHex, h.Hex(777, 1021));
    return status;
}

// The external header fills all 1024 bytes twice, once as hex and once as text.
void Decode408ExternalHeader(const std::uint8_t* header, EXTERNAL408REC& rec) {
    constexpr int kSize = 1024;
    const HeaderBytes h(header);
    SetField(rec.ExternalHex, h.Hex(1, kSize));
    std::string text = h.Txt(1, kSize);
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Every byte up to 32 and every byte from 127 becomes a space; for example, a 0x0A or a
        // 0xC3 byte prints as ' '. Only printable ASCII is kept.
        if (b <= 32 || b >= 127) c = ' ';
    }
    SetField(rec.ExternalText, text);
}

}  // namespace
}  // namespace varnel

extern "C" {

// A null header or record returns -1 before anything is read; otherwise the result is the last
// failed check's number, 0 to 13.
int32_t SEGDDECODE408EXTENDEDHEADER(const uint8_t* header, EXT408REC* rec) {
    if (!header || !rec) return -1;
    return varnel::Decode408ExtendedHeader(header, *rec);
}

int32_t SEGDDECODE408EXTERNALHEADER(const uint8_t* header, EXTERNAL408REC* rec) {
    if (!header || !rec) return -1;
    varnel::Decode408ExternalHeader(header, *rec);
    return 0;
}
}
