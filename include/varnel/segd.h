/* SEG-D general headers, channel set descriptors, trace headers and sample converters.

   Each decoder takes the address of a raw header block and the caller's record of
   fixed-width text fields. Every value is written left-aligned, blank-padded and cut to its
   field's width; fields the decoder does not reach keep what the caller passed in. The
   result is 0 (decoded), positive (a warning) or negative (the block cannot be used); a
   non-zero result comes with a message in the record's ErrorText. */
#ifndef VARNEL_SEGD_H
#define VARNEL_SEGD_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* General header block 1 (32 bytes). */
typedef struct GH1REC {
    char FileNumber[4];
    char FormatCode[4];
    char GeneralConstants[12];
    char Year[2];
    char AdditionalBlocks[1];
    char DayOfYear[3];
    char Hour[2];
    char Minute[2];
    char Second[2];
    char ManufacturerCode[2];
    char ManufacturerSerial[4];
    char BytesPerScan[6];
    char BaseScanInterval[2];
    char Polarity[1];
    char ScansPerBlock[3];
    char RecordType[1];
    char RecordLength[3];
    char ScanTypesPerRecord[2];
    char ChannelSetsPerScanType[2];
    char SkewBlocks[2];
    char ExtendedHeaderBlocks[2];
    char ExternalHeaderBlocks[2];
    char FormatText[20];
    char DateText[10];
    char TimeText[8];
    char ManufacturerName[20];
    char RecorderModel[30];
    char SampleRateText[4];
    char RecordTypeText[10];
    char RecordLengthText[20];
    char ExtendedHeaderBytes[12];
    char ExternalHeaderBytes[12];
    char ErrorText[80];
} GH1REC;
VARNEL_RECORD_SIZE(GH1REC, 290);

/* General header block 2 (32 bytes). */
typedef struct GH2REC {
    char ExpandedFileNumberHex[6];
    char ExtChannelSetsHex[4];
    char ExtHeaderBlocksHex[4];
    char ExtExternalBlocksHex[4];
    char Byte10Hex[2];
    char RevisionHex[4];
    char TrailerBlocksHex[4];
    char ExtRecordLengthHex[6];
    char Byte18Hex[2];
    char BlockNumberHex[2];
    char RestHex[26];
    char ExpandedFileNumber[10];
    char Revision[6];
    char ExtRecordLength[6];
    char ErrorText[80];
} GH2REC;
VARNEL_RECORD_SIZE(GH2REC, 166);

/* General header block 3 and every later general header block (32 bytes). */
typedef struct GH3REC {
    char ExpandedFileNumberHex[6];
    char SourceLineHex[10];
    char SourcePointHex[10];
    char SourcePointIndexHex[2];
    char PhaseControlHex[2];
    char VibratorTypeHex[2];
    char PhaseAngleHex[4];
    char BlockNumberHex[2];
    char SourceSetHex[2];
    char RestHex[24];
    char SourceLine[10];
    char SourcePoint[10];
    char SourcePointIndex[3];
    char ErrorText[80];
} GH3REC;
VARNEL_RECORD_SIZE(GH3REC, 167);

/* One channel set descriptor of a scan type header (32 bytes). */
typedef struct SCANTYPEREC {
    char ScanTypeNumber[2];
    char ChannelSetNumber[2];
    char StartTimeHex[5];
    char EndTimeHex[5];
    char DescaleHex[4];
    char ChannelCount[4];
    char ChannelType[1];
    char Byte11Low[1];
    char SubscanExponent[1];
    char GainControl[1];
    char AliasFrequency[4];
    char AliasSlope[4];
    char LowCutFrequency[4];
    char LowCutSlope[4];
    char Notch1[4];
    char Notch2[4];
    char Notch3[4];
    char ExtChannelSetHex[4];
    char ExtHeaderFlag[1];
    char TraceExtensionCount[1];
    char VerticalStackHex[2];
    char StreamerCableHex[2];
    char ArrayFormingHex[2];
    char ErrorText[80];
} SCANTYPEREC;
VARNEL_RECORD_SIZE(SCANTYPEREC, 146);

/* The 20-byte header of a demultiplexed trace. */
typedef struct DEMUXTRACEREC {
    char FileNumber[4];
    char ScanType[2];
    char ChannelSet[2];
    char TraceNumber[4];
    char FirstTimingWord[4];
    char ExtensionCount[2];
    char SampleSkew[2];
    char TraceEdit[2];
    char TimeBreakWindow[6];
    char ExtChannelSetHex[4];
    char ExtFileNumber[6];
    char TraceEditText[40];
    char EffectiveFileNumber[6];
    char ErrorText[80];
} DEMUXTRACEREC;
VARNEL_RECORD_SIZE(DEMUXTRACEREC, 164);

/* 0; 1 VQC-88 file (decoding stops); 2 unknown manufacturer; -1 unknown format code;
   -3 unknown base scan interval; -4 record type other than 2 or 8. Only the last failing
   check is reported. -1 as well when a pointer is null. */
VARNEL_API int32_t SEGDDECODEGH1(const uint8_t* block, GH1REC* rec);
/* Always 0 (-1 only for a null pointer); ErrorText is never written. */
VARNEL_API int32_t SEGDDECODEGH2(const uint8_t* block, GH2REC* rec);
VARNEL_API int32_t SEGDDECODEGH3(const uint8_t* block, GH3REC* rec);
VARNEL_API int32_t SEGDDECODESCANTYPEHEADER(const uint8_t* block, SCANTYPEREC* rec);
/* 0, or 1 for a trace edit code other than 0, 2 or 3 (the record is still complete). */
VARNEL_API int32_t SEGDDECODEDEMUXTRACEHEADER(const uint8_t* block, DEMUXTRACEREC* rec);

/* Sample converters: *n samples of 4 bytes each from src into *n floats at dst. The caller
   sizes both buffers; a null pointer or a count below 1 converts nothing. */

/* Big-endian singles, each divided by *factor. Returns 0. */
VARNEL_API int32_t ARRAYBIGSINGLETOLITTLEFIXED(const uint8_t* src, const int32_t* n, float* dst,
                                               const float* factor);
/* Big-endian singles normalised to their peak (-1..1). *factor in: a scale (0 means 1);
   out: 1 when the scale was 1, else scale x peak; 0 with result -1 when every sample is 0. */
VARNEL_API int32_t ARRAYBIGSINGLETOLITTLENORM(const uint8_t* src, const int32_t* n, float* dst,
                                              float* factor);
/* Big-endian singles, unscaled; *peak becomes the larger of itself and the largest
   absolute sample. Returns 0. */
VARNEL_API int32_t ARRAYBIGSINGLETOLITTLENOTNORM(const uint8_t* src, const int32_t* n, float* dst,
                                                 float* peak);
/* Little-endian singles, little-endian and big-endian 32-bit integers, divided by the larger
   of *factor (0 taken as 1) and the largest absolute sample; *factor becomes its value as
   passed times that divisor. Result -1 when the divisor is 0, else 0. */
VARNEL_API int32_t ARRAYLITTLESINGLETOLITTLENORM(const uint8_t* src, const int32_t* n, float* dst,
                                                 float* factor);
VARNEL_API int32_t ARRAYLITTLELONGINTTOLITTLESINGLENORM(const uint8_t* src, const int32_t* n,
                                                        float* dst, float* factor);
VARNEL_API int32_t ARRAYBIGLONGINTTOLITTLESINGLENORM(const uint8_t* src, const int32_t* n,
                                                     float* dst, float* factor);
/* Big-endian singles, unscaled. Returns 0. */
VARNEL_API int32_t arraybigsingletolittle(const uint8_t* src, const int32_t* n, float* dst);

VARNEL_EXTERN_C_END

#endif
