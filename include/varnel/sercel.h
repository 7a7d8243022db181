/* Sercel recorder headers: the 408/428 extended and external headers, the 408 trace header
   extension blocks, the 388 extended header and extension blocks, and the quick 408 readers.
   Each decoder fills the caller's record of fixed-width text fields (left-aligned,
   blank-padded, no terminators) and returns 0, or a positive warning whose message is in
   ErrorText. ErrorText is written only when a check fails, so pass a blank record. In the
   408 trace header extension blocks a number too wide for its field fills the field with
   '*' (it is never shown cut). */
#ifndef VARNEL_SERCEL_H
#define VARNEL_SERCEL_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* Sercel 408/428 extended header (1024 bytes). */
typedef struct EXT408REC {
    char AcqLength[5], SampleRate[5], TotalTraces[5], AuxTraces[5], SeisTraces[5];
    char DeadSeisTraces[5], LiveSeisTraces[5], SourceTypeCode[5], SamplesPerTrace[5];
    char ShotNumber[5], TbWindow[5], TestTypeCode[5], SpreadFirstLine[5], SpreadFirstNumber[5];
    char SpreadNumber[5], SpreadTypeCode[5], TimeBreak[5], UpholeTime[5], BlasterId[5];
    char BlasterStatusCode[5], RefractionDelay[5], TbToT0[5], InternalTbCode[5];
    char PrestackCode[5], NoiseElimCode[5], LowTracePercent[5], LowTraceValue[5];
    char NoiseWindows[5], HistoricEditCode[5], NoisyTracePercent[5], HistoricRange[5];
    char HistoricTaperLength[5], ThresholdCode[5], HistoricThresholdInit[5];
    char HistoricZeroingLength[5], ProcessTypeCode[5];
    char AcqTypeTableHex[256];
    char ThresholdTableHex[256];
    char StackingFold[5];
    char Text405[80];
    char RecordLength[5], AutocorrPeakTime[5], Value493[5], CorrelationPilotNo[5];
    char PilotLength[5], SweepLength[5], AcquisitionNumber[5];
    char MaxOfMaxAux[12], MaxOfMaxSeis[12];
    char DumpStackingFold[5];
    char TapeLabel[16];
    char TapeNumber[5];
    char SoftwareVersion[16];
    char RecordDate[12];
    char SourceEasting[16], SourceNorthing[16];
    char SourceElevation[10];
    char SlipSweepCode[5], FilesPerTape[5], FileCount[5];
    char AcqErrorText[160];
    char FilterTypeCode[5], Value769[5], PrmTiltCode[5];
    char TailHex[490];
    char SourceTypeText[20], TestTypeText[20], SpreadTypeText[8];
    char BlasterStatusText1[40], BlasterStatusText2[40], BlasterStatusText3[40];
    char InternalTbText[4], PrestackText[4], NoiseElimText[20], HistoricEditText[12];
    char ThresholdText[8], ProcessTypeText[40], SlipSweepText[4], FilterTypeText[12];
    char PrmTiltText[4];
    char ErrorText[80];
} EXT408REC;
VARNEL_RECORD_SIZE(EXT408REC, 1968);

/* Sercel 408/428 external header (1024 bytes): hex digits and printable characters. */
typedef struct EXTERNAL408REC {
    char ExternalHex[2048];
    char ExternalText[1024];
} EXTERNAL408REC;
VARNEL_RECORD_SIZE(EXTERNAL408REC, 3072);

/* Sercel 408 trace header extension blocks 1 to 7 (32 bytes each). Block 1: ReceiverLine
   and ReceiverPoint are 24-bit signed (-1, bytes FFFFFF, says the extended numbers hold
   them); ExtReceiverLine and ExtReceiverPoint are 3 bytes of integer and 2 of binary
   fraction, shown as a decimal number with at least one fraction digit (1111.0, -0.5),
   rounded to the digits that fit. */
typedef struct TRACEEXT408B1REC {
    char ReceiverLine[6], ReceiverPoint[6], ReceiverPointIndex[2], SamplesPerTrace[6];
    char ExtReceiverLine[10], ExtReceiverPoint[10];
    char SensorTypeCode[2];
    char SpareHex[22];
    char SensorTypeText[40];
    char ErrorText[80];
} TRACEEXT408B1REC;
VARNEL_RECORD_SIZE(TRACEEXT408B1REC, 184);

typedef struct TRACEEXT408B2REC {
    char ReceiverEasting[10], ReceiverNorthing[10], ReceiverElevation[6];
    char SensorTypeNumber[2];
    char SpareHex[22];
} TRACEEXT408B2REC;
VARNEL_RECORD_SIZE(TRACEEXT408B2REC, 50);

typedef struct TRACEEXT408B3REC {
    char ResistanceLowLimit[6], ResistanceHighLimit[6], ResistanceValue[6];
    char TiltLimit[6], TiltValue[6];
    char ResistanceErrorCode[2], TiltErrorCode[2];
    char SpareHex[22];
    char ResistanceErrorText[3], TiltErrorText[3];
} TRACEEXT408B3REC;
VARNEL_RECORD_SIZE(TRACEEXT408B3REC, 62);

typedef struct TRACEEXT408B4REC {
    char CapacitanceLowLimit[6], CapacitanceHighLimit[6], CapacitanceValue[6];
    char CutoffLowLimit[6], CutoffHighLimit[6], CutoffValue[6];
    char CapacitanceErrorCode[2], CutoffErrorCode[2];
    char SpareHex[12];
    char CapacitanceErrorText[3], CutoffErrorText[3];
} TRACEEXT408B4REC;
VARNEL_RECORD_SIZE(TRACEEXT408B4REC, 58);

typedef struct TRACEEXT408B5REC {
    char LeakageLimit[6], LeakageValue[6];
    char SpareHex1[32];
    char LeakageErrorCode[2];
    char SpareHex2[14];
    char LeakageErrorText[3];
} TRACEEXT408B5REC;
VARNEL_RECORD_SIZE(TRACEEXT408B5REC, 63);

typedef struct TRACEEXT408B6REC {
    char UnitTypeCode[2], UnitSerial[8], ChannelNumber[2], Spare6Hex[6];
    char AssemblyTypeCode[2], AssemblySerial[8], AssemblyLocation[2], Spare14Hex[6];
    char FduTypeCode[2], ChannelTypeCode[2], Spare19Hex[4];
    char SensorSensitivity[6];
    char Spare25Hex[16];
    char UnitTypeText[16], AssemblyTypeText[16], FduTypeText[8], ChannelTypeText[12];
    char ErrorText[80];
} TRACEEXT408B6REC;
VARNEL_RECORD_SIZE(TRACEEXT408B6REC, 198);

/* Block 7: ChannelTypeId is the byte in two hex digits (81 and 89 are common); the type in
   ChannelTypeText is its low four bits (1 Seis, 9 Aux). EditStatusCode 0 is an unedited
   trace ("Not edited"). */
typedef struct TRACEEXT408B7REC {
    char ControlUnitTypeCode[2], ControlUnitSerial[8];
    char GainScaleCode[2], FilterCode[2], OverscaleCode[2], EditStatusCode[2];
    char SampleToMv[20];
    char StacksNoisy[2], StacksLow[2], ChannelTypeId[2], ChannelProcessCode[2];
    char TraceMaxValue[20];
    char TraceMaxTime[8], Interpolations[8], Spare29Hex[8];
    char ControlUnitText[12];
    char GainText1[24], GainText2[24], GainText3[24];
    char FilterText[24], EditStatusText[30], ChannelTypeText[4], ChannelProcessText[30];
    char ErrorText[80];
} TRACEEXT408B7REC;
VARNEL_RECORD_SIZE(TRACEEXT408B7REC, 342);

/* Sercel 388 extended header (1024 bytes). Plain values are named after their first byte. */
typedef struct EXT388REC {
    char Value001[5], Value005[5], Value009[5], UhTypeCode[5], Value017[5], Value021[5];
    char Value025[5], Value029[5], AuxTypeCode[5], Value037[5], SourceTypeCode[5];
    char FocTypeCode[5], Value049[5], Value053[5], SigTypeCode[5], SssTypeCode[5];
    char Value065[5], Value069[5], Value073[5], Value077[5], TstTypeCode[5], Value085[5];
    char Value089[5], Value093[5], SpreadTypeCode[5], Value101[5];
    char Text105[64];
    char Value169[5], Value173[5], Value177[5], BlasterStatusCode[5], SstTypeCode[5];
    char Value189[5], SarPrestackCode[5], Value197[5], Value201[5], Value205[5], Value209[5];
    char Value213[5], Value217[5], Value221[5], Value225[5], Value229[5], Value233[5];
    char Value237[5], Value241[5], Value245[5], Value249[5], Value253[5], NoiseElimCode[5];
    char Value261[5], Value265[5], Value269[5], HistoricEditCode[5], Value277[5];
    char Value281[5], Value285[5], ThresholdCode[5], Value293[5], Value297[5];
    char ProcessTypeCode[5];
    char Table305Hex[128];
    char Table433Hex[128];
    char Value561[5];
    char Text565[80];
    char Value645[5], Value649[5], Value653[5], Value657[5], Value661[5], Value665[5];
    char Value669[5], Value673[5], Value677[5], XdtCode[5], Value685[5], Value689[5];
    char Value693[5];
    char Value697[4];
    char Value701[5];
    char Text705[16];
    char Value721[5], Float725[5], Float729[5], TtmCode[5], Value737[5];
    char Text741[16];
    char Value757[5], Value761[5], Value765[5], Value769[5];
    char Text773[12];
    char Value785[14], Value789[5];
    char Double793[9], Double801[9], Float809[5];
    char TailHex[211];
    char UhTypeText[8], AuxTypeText[8], SourceTypeText[10], FocTypeText[24];
    char SigTypeText[80], SssTypeText[22], TstTypeText[40], SpreadTypeText[40];
    char BlasterStatusText1[24], BlasterStatusText2[24], BlasterStatusText3[24];
    char SstTypeText[28], SarPrestackText[3], NoiseElimText[16], HistoricEditText[8];
    char ThresholdText[4], ProcessTypeText[24], XdtText[3], TtmText[12];
    char ErrorText[80];
} EXT388REC;
VARNEL_RECORD_SIZE(EXT388REC, 1603);

/* Sercel 388 trace header extension blocks 1 and 2 (32 bytes each). */
typedef struct TRACEEXT388B1REC {
    char ReceiverLine[6], ReceiverPoint[6], ReceiverPointIndex[2], Value008[6], Value011[6];
    char FilterTypeCode[1], ChannelGainDb[2], FutNibble[2], ChannelTypeNibble[2];
    char NoiseElimCode[2], ProcessCode[2], FlagsByte[1];
    char Value020[2], Value021[2], Value022[4], Value024[5], Value026[3];
    char Float027[15];
    char SpareHex[4];
    char FilterTypeText[20], GainText[6], FutText[12], ChannelTypeText[24];
    char NoiseElimText[20], ProcessText[40];
    char Bit7Text[3], Bit6Text[3], Bit5Text[3], Bit4Text[3];
    char Bit3Text[3], Bit2Text[3], Bit1Text[3], Bit0Text[3];
    char Value026Copy[20];
    char ErrorText[80];
} TRACEEXT388B1REC;
VARNEL_RECORD_SIZE(TRACEEXT388B1REC, 319);

typedef struct TRACEEXT388B2REC {
    char ReceiverEasting[10], ReceiverNorthing[10], ReceiverElevation[6];
    char SpareHex[12];
} TRACEEXT388B2REC;
VARNEL_RECORD_SIZE(TRACEEXT388B2REC, 38);

/* Quick 408 summaries: numbers and text in packed records. */
#pragma pack(push, 1)
typedef struct QUICKFILEREC {
    int32_t FileNumber;
    char RecordDate[10];
    char RecordTime[8];
    char TapeLabel[16];
    char TapeNumber[4];
    char FormatCode[4];
    float SampleInterval; /* seconds */
    int32_t SamplesPerTrace;
    int32_t RecordType;
    int32_t TestType;
    float SourceLine;
    float SourcePoint;
    double SourceEasting;
    double SourceNorthing;
    float SourceElevation;
    int32_t TotalTraces;
    int32_t AuxTraces;
    int32_t SeisTraces;
    int32_t SpreadFirstLine;
    int32_t SpreadFirstNumber;
    int32_t InternalTb;
    int32_t BlasterStatus;
    float MaxOfMaxAux;
    float MaxOfMaxSeis;
    int32_t FilterType;
    char ErrorText[60];
} QUICKFILEREC;

typedef struct QUICKTRACEREC {
    int32_t FileNumber;
    char RecordDate[10];
    char RecordTime[8];
    char TapeLabel[16];
    char TapeNumber[4];
    float SampleInterval;
    int32_t SamplesPerTrace;
    int32_t RecordType;
    float SourceLine;
    float SourcePoint;
    float SourceEasting;
    float SourceNorthing;
    float SourceElevation;
    float ReceiverLine; /* 24-bit signed: -1 (FFFFFF) when the extended numbers hold it */
    float ReceiverPoint;
    double ReceiverEasting;
    double ReceiverNorthing;
    float ReceiverElevation;
    int32_t Block1Byte22;
    float ResistanceValue;
    float CapacitanceValue;
    float TiltValue;
    float LeakageValue;
    int32_t ResistanceError;
    int32_t CapacitanceError;
    int32_t TiltError;
    int32_t LeakageError;
    int32_t UnitSerial;
    int32_t ChannelNumber;
    int32_t ChannelTypeId;
    int32_t ControlUnitType;
    int32_t ControlUnitSerial;
    int32_t FilterCode;
    float SampleToMv;
    float TraceMaxValue;
    int32_t Interpolations;
    char ControlUnitText[20];
    char FilterText[20];
    char ErrorText[60];
} QUICKTRACEREC;
#pragma pack(pop)
VARNEL_RECORD_SIZE(QUICKFILEREC, 190);
VARNEL_RECORD_SIZE(QUICKTRACEREC, 274);

/* 408/428 extended header: 0, or the number (1-13) of the last code outside its table. */
VARNEL_API int32_t SEGDDECODE408EXTENDEDHEADER(const uint8_t* header, EXT408REC* rec);
/* 408/428 external header (1024 bytes): always 0. */
VARNEL_API int32_t SEGDDECODE408EXTERNALHEADER(const uint8_t* header, EXTERNAL408REC* rec);

/* 408 trace header extension blocks. Block 1: 0, or 1 for an unknown sensor type; block 6:
   0 or the last failed table (1-3); block 7: 0 or the last failed table (1-6); the others
   always 0. */
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK1(const uint8_t* block, TRACEEXT408B1REC* rec);
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK2(const uint8_t* block, TRACEEXT408B2REC* rec);
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK3(const uint8_t* block, TRACEEXT408B3REC* rec);
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK4(const uint8_t* block, TRACEEXT408B4REC* rec);
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK5(const uint8_t* block, TRACEEXT408B5REC* rec);
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK6(const uint8_t* block, TRACEEXT408B6REC* rec);
VARNEL_API int32_t SEGDDECODE408TRACEHEADEREXTBLOCK7(const uint8_t* block, TRACEEXT408B7REC* rec);

/* 388 extended header (1024 bytes): 0, or the status of the last failed table (2-10). */
VARNEL_API int32_t SEGDDECODE388EXTENDEDHEADER(const uint8_t* header, EXT388REC* rec);
/* 388 trace header extension block 1: 0, or 1 for a code outside its table. */
VARNEL_API int32_t SEGDDECODE388TRACEHEADEREXTBLOCK1(const uint8_t* block, TRACEEXT388B1REC* rec);
/* 388 trace header extension block 2: always 0. */
VARNEL_API int32_t SEGDDECODE388TRACEHEADEREXTBLOCK2(const uint8_t* block, TRACEEXT388B2REC* rec);

/* File summary from the first 1376 bytes of a 408 record's headers (general headers 1-3,
   sixteen channel set descriptors, the extended header): 0, -1 (format not 8058), -3 (sample
   interval code) or -4 (filter type). The buffer must hold all 1376 bytes. */
VARNEL_API int32_t quick408fhl(const uint8_t* headers, QUICKFILEREC* fileRecord);
/* Trace summary from a trace header and its seven extension blocks (244 bytes) and the file
   summary: 0, -1 (control unit code) or -2 (filter code). */
VARNEL_API int32_t quick408gettracehl(const uint8_t* traceBuffer, QUICKTRACEREC* traceRecord,
                                      const QUICKFILEREC* fileRecord);

VARNEL_EXTERN_C_END

#endif
