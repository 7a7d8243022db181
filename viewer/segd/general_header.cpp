// Decoders of the general header blocks: block 1, block 2, and block 3 (also used for
// every later general header block).
#include <string>
#include <string_view>

#include "fields/code_table.h"
#include "fields/field_convert.h"
#include "fields/header_block.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "segd/segd_codes.h"
#include "segd/segd_decoders.h"
#include "varnel/segd.h"

namespace varnel {
namespace {

// This message is set when the format code is the VQC-88 one. That case returns before any date,
// rate or record type is filled in.
constexpr std::string_view kVqc88Message = "Non Fatal Error - VQC88 file";
// This is appended to the format code text itself, as in "XXXX is an invalid...".
constexpr std::string_view kBadFormatMessage =
    " is an invalid SEGD Format Code. This is not a SEG D File.";
constexpr std::string_view kUnknownMakerMessage = "The Manufacturer code is not recognised";
constexpr std::string_view kBadSampleRateMessage =
    "Invalid Sample Rate Code - the code to indicated sample rate is not correct";
constexpr std::string_view kBadRecordTypeMessage =
    "Invalid Record Type Code - The code indicating record type should be 2 or 8";

// "From GH2" when the block count is held in block 2, else the count in bytes.
std::string HeaderBytesText(std::string_view blocks) {
    // "FF" means the block count is held in general header block 2. Any other text is a block
    // count, so "02" gives twice kHeaderBlockBytes.
    if (blocks == "FF") return "From GH2";
    return NumberText(kHeaderBlockBytes * TextValue(blocks));
}

// The stored text is turned into a number for the table lookups keyed by value.
template <std::size_t N>
std::int64_t FieldNumber(const char (&field)[N]) {
    return CodeNumber(TextValue(field));
}

// A date part for the calendar: digit texts such as "9E9" read as huge numbers, and the
// calendar treats every day beyond 366 alike.
template <std::size_t N>
int DatePart(const char (&field)[N]) {
    const std::int64_t v = FieldNumber(field);
    // The clamp to 0..9999 keeps the cast to int from overflowing on digit texts that read as huge
    // numbers.
    return v < 0 ? 0 : v > 9999 ? 9999 : static_cast<int>(v);
}

}  // namespace

std::int32_t DecodeGeneralHeader1(const std::uint8_t* b, GH1REC& r) {
    // HexAt takes first and last byte positions counting from 1. Here bytes 1 to 2 are read, so
    // position n is b[n-1].
    SetField(r.FileNumber, HexAt(b, 1, 2));
    SetField(r.FormatCode, HexAt(b, 3, 4));
    SetField(r.GeneralConstants, HexAt(b, 5, 10));
    SetField(r.Year, HexAt(b, 11, 11));
    // Byte 12 is split: its high digit is the additional block count, and its low digit leads the
    // day of year that continues in byte 13.
    SetField(r.AdditionalBlocks, Nibble(b[11], true));
    SetField(r.DayOfYear, Nibble(b[11], false) + HexAt(b, 13, 13));
    SetField(r.Hour, HexAt(b, 14, 14));
    SetField(r.Minute, HexAt(b, 15, 15));
    SetField(r.Second, HexAt(b, 16, 16));
    SetField(r.ManufacturerCode, HexAt(b, 17, 17));
    SetField(r.ManufacturerSerial, HexAt(b, 18, 19));
    SetField(r.BytesPerScan, HexAt(b, 20, 22));
    SetField(r.BaseScanInterval, HexAt(b, 23, 23));
    // Bytes 24 and 26 are split the same way. A high digit stands alone, and the low digit heads a
    // three-digit value completed by the next byte.
    SetField(r.Polarity, Nibble(b[23], true));
    SetField(r.ScansPerBlock, Nibble(b[23], false) + HexAt(b, 25, 25));
    SetField(r.RecordType, Nibble(b[25], true));
    SetField(r.RecordLength, Nibble(b[25], false) + HexAt(b, 27, 27));
    SetField(r.ScanTypesPerRecord, HexAt(b, 28, 28));
    SetField(r.ChannelSetsPerScanType, HexAt(b, 29, 29));
    SetField(r.SkewBlocks, HexAt(b, 30, 30));
    SetField(r.ExtendedHeaderBlocks, HexAt(b, 31, 31));
    SetField(r.ExternalHeaderBlocks, HexAt(b, 32, 32));

    const std::string_view format = FieldText(r.FormatCode);
    // The format checks run first. Both failure branches return before the date, time, rate and
    // record type are set.
    if (format == kVqc88FormatCode) {
        SetField(r.FormatText, "Sercel VQC-88");
        SetField(r.ManufacturerName, "Sercel");
        return SetStatus(r, kGh1Vqc88File, kVqc88Message);
    }
    const std::string_view* formatText = FindCode(kFormatTexts, format);
    if (!formatText) {
        SetField(r.FormatText, "Unknown");
        return SetStatus(r, kGh1UnknownFormat,
                         std::string(format) + std::string(kBadFormatMessage));
    }
    SetField(r.FormatText, *formatText);

    // DatePart bounds the digit texts before the calendar sees them.
    SetField(r.DateText, DateFromJulian(DatePart(r.Year), DatePart(r.DayOfYear)));
    SetField(r.TimeText, std::string(FieldText(r.Hour)) + ":" + std::string(FieldText(r.Minute)) +
                             ":" + std::string(FieldText(r.Second)));

    // An unknown manufacturer does not stop decoding. Its status is kept and returned at the end
    // unless a later check returns its own.
    std::int32_t status = 0;
    const std::int64_t maker = FieldNumber(r.ManufacturerCode);
    if (const std::string_view* name = FindCode(kManufacturerNames, maker)) {
        SetField(r.ManufacturerName, *name);
    } else {
        SetField(r.ManufacturerName, "Unknown Manufacturer");
        status = SetStatus(r, kGh1UnknownMaker, kUnknownMakerMessage);
    }
    if (maker == kSercelManufacturer) {
        // For Sercel, the general constants, read as a number, select the recorder model.
        const std::string_view* model = FindCode(kSercelModels, FieldNumber(r.GeneralConstants));
        SetField(r.RecorderModel, model ? *model : "Unknown");
    }

    const std::string_view* rate = FindCode(kSampleRateTexts, FieldText(r.BaseScanInterval));
    if (!rate) {
        SetField(r.SampleRateText, "0");
        // Returning here leaves the record type and the length texts unset.
        return SetStatus(r, kGh1UnknownScanInterval, kBadSampleRateMessage);
    }
    SetField(r.SampleRateText, *rate);

    const std::string_view* type = FindCode(kRecordTypeTexts, FieldNumber(r.RecordType));
    if (!type) {
        SetField(r.RecordTypeText, "Unknown");
        return SetStatus(r, kGh1UnlistedRecordType, kBadRecordTypeMessage);
    }
    SetField(r.RecordTypeText, *type);

    const std::string_view length = FieldText(r.RecordLength);
    // "FFF" means the record length is given instead by the extended record length in general
    // header block 2.
    SetField(r.RecordLengthText, length == "FFF" ? std::string_view("Ext Rec Len Used") : length);
    SetField(r.ExtendedHeaderBytes, HeaderBytesText(FieldText(r.ExtendedHeaderBlocks)));
    SetField(r.ExternalHeaderBytes, HeaderBytesText(FieldText(r.ExternalHeaderBlocks)));
    return status;
}

std::int32_t DecodeGeneralHeader2(const std::uint8_t* b, GH2REC& r) {
    SetField(r.ExpandedFileNumberHex, HexAt(b, 1, 3));
    SetField(r.ExtChannelSetsHex, HexAt(b, 4, 5));
    SetField(r.ExtHeaderBlocksHex, HexAt(b, 6, 7));
    SetField(r.ExtExternalBlocksHex, HexAt(b, 8, 9));
    SetField(r.Byte10Hex, HexAt(b, 10, 10));
    SetField(r.RevisionHex, HexAt(b, 11, 12));
    SetField(r.TrailerBlocksHex, HexAt(b, 13, 14));
    SetField(r.ExtRecordLengthHex, HexAt(b, 15, 17));
    SetField(r.Byte18Hex, HexAt(b, 18, 18));
    SetField(r.BlockNumberHex, HexAt(b, 19, 19));
    SetField(r.RestHex, HexAt(b, 20, 32));
    // The hex texts above keep the raw bytes, and these fields give the same bytes as numbers.
    // RevisionText starts at b+10, the same bytes 11 to 12 as RevisionHex.
    SetField(r.ExpandedFileNumber, UnsignedAt(b, 1, 3));
    SetField(r.Revision, RevisionText(b + 10));
    SetField(r.ExtRecordLength, UnsignedAt(b, 15, 17));
    return 0;
}

std::int32_t DecodeGeneralHeader3(const std::uint8_t* b, GH3REC& r) {
    SetField(r.ExpandedFileNumberHex, HexAt(b, 1, 3));
    SetField(r.SourceLineHex, HexAt(b, 4, 8));
    SetField(r.SourcePointHex, HexAt(b, 9, 13));
    SetField(r.SourcePointIndexHex, HexAt(b, 14, 14));
    SetField(r.PhaseControlHex, HexAt(b, 15, 15));
    SetField(r.VibratorTypeHex, HexAt(b, 16, 16));
    SetField(r.PhaseAngleHex, HexAt(b, 17, 18));
    SetField(r.BlockNumberHex, HexAt(b, 19, 19));
    SetField(r.SourceSetHex, HexAt(b, 20, 20));
    SetField(r.RestHex, HexAt(b, 21, 32));
    // The source line and point come from the same five-byte spans as their hex texts, read as
    // integer and fraction.
    SetField(r.SourceLine, IntFractionAt(b, 4, 8));
    SetField(r.SourcePoint, IntFractionAt(b, 9, 13));
    SetField(r.SourcePointIndex, UnsignedAt(b, 14, 14));
    return 0;
}

}  // namespace varnel

using namespace varnel;

extern "C" {

// A null block or record returns -1 without touching anything.
int32_t SEGDDECODEGH1(const uint8_t* block, GH1REC* rec) {
    return block && rec ? DecodeGeneralHeader1(block, *rec) : -1;
}

int32_t SEGDDECODEGH2(const uint8_t* block, GH2REC* rec) {
    return block && rec ? DecodeGeneralHeader2(block, *rec) : -1;
}

int32_t SEGDDECODEGH3(const uint8_t* block, GH3REC* rec) {
    return block && rec ? DecodeGeneralHeader3(block, *rec) : -1;
}

}  // extern "C"
