// Field-name tables of the SEG-D header records, for showing a record field by field.
#pragma once

#include "fields/record_field.h"
#include "varnel/segd.h"

namespace varnel {

// Each table lists its record's fields in declaration order, one entry per field. In the GH1 table
// the raw header fields come first, then the texts derived from them, with ErrorText last. The
// general header test joins FieldBytes over kGH1Fields, expects the record's bytes exactly, and
// reads entry 22 as FormatText. Inserting, dropping or reordering an entry therefore shifts every
// later index, and it must match the record layout.
inline constexpr RecordFieldInfo kGH1Fields[] = {
    VARNEL_FIELD_INFO(GH1REC, FileNumber),
    VARNEL_FIELD_INFO(GH1REC, FormatCode),
    VARNEL_FIELD_INFO(GH1REC, GeneralConstants),
    VARNEL_FIELD_INFO(GH1REC, Year),
    VARNEL_FIELD_INFO(GH1REC, AdditionalBlocks),
    VARNEL_FIELD_INFO(GH1REC, DayOfYear),
    VARNEL_FIELD_INFO(GH1REC, Hour),
    VARNEL_FIELD_INFO(GH1REC, Minute),
    VARNEL_FIELD_INFO(GH1REC, Second),
    VARNEL_FIELD_INFO(GH1REC, ManufacturerCode),
    VARNEL_FIELD_INFO(GH1REC, ManufacturerSerial),
    VARNEL_FIELD_INFO(GH1REC, BytesPerScan),
    VARNEL_FIELD_INFO(GH1REC, BaseScanInterval),
    VARNEL_FIELD_INFO(GH1REC, Polarity),
    VARNEL_FIELD_INFO(GH1REC, ScansPerBlock),
    VARNEL_FIELD_INFO(GH1REC, RecordType),
    VARNEL_FIELD_INFO(GH1REC, RecordLength),
    VARNEL_FIELD_INFO(GH1REC, ScanTypesPerRecord),
    VARNEL_FIELD_INFO(GH1REC, ChannelSetsPerScanType),
    VARNEL_FIELD_INFO(GH1REC, SkewBlocks),
    VARNEL_FIELD_INFO(GH1REC, ExtendedHeaderBlocks),
    VARNEL_FIELD_INFO(GH1REC, ExternalHeaderBlocks),
    VARNEL_FIELD_INFO(GH1REC, FormatText),
    VARNEL_FIELD_INFO(GH1REC, DateText),
    VARNEL_FIELD_INFO(GH1REC, TimeText),
    VARNEL_FIELD_INFO(GH1REC, ManufacturerName),
    VARNEL_FIELD_INFO(GH1REC, RecorderModel),
    VARNEL_FIELD_INFO(GH1REC, SampleRateText),
    VARNEL_FIELD_INFO(GH1REC, RecordTypeText),
    VARNEL_FIELD_INFO(GH1REC, RecordLengthText),
    VARNEL_FIELD_INFO(GH1REC, ExtendedHeaderBytes),
    VARNEL_FIELD_INFO(GH1REC, ExternalHeaderBytes),
    VARNEL_FIELD_INFO(GH1REC, ErrorText),
};
// The build fails whenever TilesRecord rejects this table for sizeof(GH1REC). The same check
// follows every table below, so a changed record needs its table changed in the same edit.
static_assert(TilesRecord(kGH1Fields, sizeof(GH1REC)));

// The fields named ...Hex hold raw bytes as hex digits, and the three values after RestHex are
// decoded from them. In the GH2 test, 002710 gives ExpandedFileNumber 10000, RevisionHex 0201
// gives Revision 2.1, and 001388 gives ExtRecordLength 5000.
inline constexpr RecordFieldInfo kGH2Fields[] = {
    VARNEL_FIELD_INFO(GH2REC, ExpandedFileNumberHex),
    VARNEL_FIELD_INFO(GH2REC, ExtChannelSetsHex),
    VARNEL_FIELD_INFO(GH2REC, ExtHeaderBlocksHex),
    VARNEL_FIELD_INFO(GH2REC, ExtExternalBlocksHex),
    VARNEL_FIELD_INFO(GH2REC, Byte10Hex),
    VARNEL_FIELD_INFO(GH2REC, RevisionHex),
    VARNEL_FIELD_INFO(GH2REC, TrailerBlocksHex),
    VARNEL_FIELD_INFO(GH2REC, ExtRecordLengthHex),
    VARNEL_FIELD_INFO(GH2REC, Byte18Hex),
    VARNEL_FIELD_INFO(GH2REC, BlockNumberHex),
    VARNEL_FIELD_INFO(GH2REC, RestHex),
    VARNEL_FIELD_INFO(GH2REC, ExpandedFileNumber),
    VARNEL_FIELD_INFO(GH2REC, Revision),
    VARNEL_FIELD_INFO(GH2REC, ExtRecordLength),
    VARNEL_FIELD_INFO(GH2REC, ErrorText),
};
static_assert(TilesRecord(kGH2Fields, sizeof(GH2REC)));

// SourceLine and SourcePoint come from their hex fields. In the GH3 test, 00012C0000 gives
// 300.0000 and 0000651250 gives 101.1250: the first three bytes are read as a binary integer and
// the last two as the digits after the point.
inline constexpr RecordFieldInfo kGH3Fields[] = {
    VARNEL_FIELD_INFO(GH3REC, ExpandedFileNumberHex),
    VARNEL_FIELD_INFO(GH3REC, SourceLineHex),
    VARNEL_FIELD_INFO(GH3REC, SourcePointHex),
    VARNEL_FIELD_INFO(GH3REC, SourcePointIndexHex),
    VARNEL_FIELD_INFO(GH3REC, PhaseControlHex),
    VARNEL_FIELD_INFO(GH3REC, VibratorTypeHex),
    VARNEL_FIELD_INFO(GH3REC, PhaseAngleHex),
    VARNEL_FIELD_INFO(GH3REC, BlockNumberHex),
    VARNEL_FIELD_INFO(GH3REC, SourceSetHex),
    VARNEL_FIELD_INFO(GH3REC, RestHex),
    VARNEL_FIELD_INFO(GH3REC, SourceLine),
    VARNEL_FIELD_INFO(GH3REC, SourcePoint),
    VARNEL_FIELD_INFO(GH3REC, SourcePointIndex),
    VARNEL_FIELD_INFO(GH3REC, ErrorText),
};
static_assert(TilesRecord(kGH3Fields, sizeof(GH3REC)));

// DecodeScanTypeHeader writes every entry of this table except ErrorText, in this same order, so
// the table and that decoder change together.
inline constexpr RecordFieldInfo kScanTypeFields[] = {
    VARNEL_FIELD_INFO(SCANTYPEREC, ScanTypeNumber),
    VARNEL_FIELD_INFO(SCANTYPEREC, ChannelSetNumber),
    VARNEL_FIELD_INFO(SCANTYPEREC, StartTimeHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, EndTimeHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, DescaleHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, ChannelCount),
    VARNEL_FIELD_INFO(SCANTYPEREC, ChannelType),
    VARNEL_FIELD_INFO(SCANTYPEREC, Byte11Low),
    VARNEL_FIELD_INFO(SCANTYPEREC, SubscanExponent),
    VARNEL_FIELD_INFO(SCANTYPEREC, GainControl),
    VARNEL_FIELD_INFO(SCANTYPEREC, AliasFrequency),
    VARNEL_FIELD_INFO(SCANTYPEREC, AliasSlope),
    VARNEL_FIELD_INFO(SCANTYPEREC, LowCutFrequency),
    VARNEL_FIELD_INFO(SCANTYPEREC, LowCutSlope),
    VARNEL_FIELD_INFO(SCANTYPEREC, Notch1),
    VARNEL_FIELD_INFO(SCANTYPEREC, Notch2),
    VARNEL_FIELD_INFO(SCANTYPEREC, Notch3),
    VARNEL_FIELD_INFO(SCANTYPEREC, ExtChannelSetHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, ExtHeaderFlag),
    VARNEL_FIELD_INFO(SCANTYPEREC, TraceExtensionCount),
    VARNEL_FIELD_INFO(SCANTYPEREC, VerticalStackHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, StreamerCableHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, ArrayFormingHex),
    VARNEL_FIELD_INFO(SCANTYPEREC, ErrorText),
};
static_assert(TilesRecord(kScanTypeFields, sizeof(SCANTYPEREC)));

// Fourteen entries, with ErrorText last as in every table here. kDemuxTraceFields[i] names the
// i-th field of DEMUXTRACEREC, so code that indexes these tables by number must follow any added
// entry.
inline constexpr RecordFieldInfo kDemuxTraceFields[] = {
    VARNEL_FIELD_INFO(DEMUXTRACEREC, FileNumber),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, ScanType),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, ChannelSet),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, TraceNumber),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, FirstTimingWord),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, ExtensionCount),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, SampleSkew),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, TraceEdit),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, TimeBreakWindow),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, ExtChannelSetHex),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, ExtFileNumber),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, TraceEditText),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, EffectiveFileNumber),
    VARNEL_FIELD_INFO(DEMUXTRACEREC, ErrorText),
};
static_assert(TilesRecord(kDemuxTraceFields, sizeof(DEMUXTRACEREC)));

}  // namespace varnel
