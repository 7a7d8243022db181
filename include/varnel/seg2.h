/* SEG-2 decoders: the binary parts of the file and trace descriptor blocks and the keyword
   strings of both, as records of fixed-width text fields (left-aligned, blank-padded, cut
   to width, not terminated). Reading the file and locating its blocks is the caller's
   business. */
#ifndef VARNEL_SEG2_H
#define VARNEL_SEG2_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* Bytes 0-13 of the file descriptor block. */
typedef struct SEG2FILEHEADERREC {
    char BlockId[4];               /* "553A" little-endian file, "3A55" big-endian */
    char RevisionNumber[4];        /* hex */
    char TracePointerBlockSize[4]; /* decimal */
    char TraceCount[4];
    char StringTermSize[2];
    char StringTermChar1[2];
    char StringTermChar2[2];
    char LineTermSize[2];
    char LineTermChar1[2];
    char LineTermChar2[2];
    char Filler28[36];
    char ByteOrderSign[1]; /* "1" little-endian, "-" big-endian */
    char ByteOrder[4];     /* "PC" or "UNIX" */
    char StringTerminator[2];
    char LineTerminator[2];
    char ErrorText[16];
} SEG2FILEHEADERREC;
VARNEL_RECORD_SIZE(SEG2FILEHEADERREC, 89);

/* Bytes 0-12 of a trace descriptor block. FormatCode is the sample format of the trace's
   data block, every number in the file's byte order: 1 and 2 are 16- and 32-bit two's
   complement integers; 3 is 20-bit floating point, four samples in 10 bytes: one 16-bit
   word of four 4-bit exponents (the first sample's in its lowest 4 bits), then the four
   samples' 16-bit mantissas, each a sign bit and 15 bits in one's complement (FFFE is -1,
   FFFF is 0), a sample being its mantissa times 2 to the power of its exponent; 4 and 5 are
   IEEE single and double precision. */
typedef struct SEG2TRACEHEADERREC {
    char BlockId[4]; /* "4422" */
    char BlockSize[4];
    char DataBlockSize[8];
    char SampleCount[8];
    char FormatCode[2];
    char Filler26[38];
    char FormatText[40];
    char ErrorText[60];
} SEG2TRACEHEADERREC;
VARNEL_RECORD_SIZE(SEG2TRACEHEADERREC, 164);

/* The file descriptor block's keywords. */
typedef struct SEG2FILEDESCREC {
    char AcquisitionDate[30];
    char AcquisitionTime[30];
    char Client[40];
    char Company[40];
    char GeneralConstant[40];
    char Instrument[40];
    char JobId[40];
    char Observer[40];
    char ProcessingDate[30];
    char ProcessingTime[30];
    char TraceSort[30];
    char Units[30];
    char Note[604];
} SEG2FILEDESCREC;
VARNEL_RECORD_SIZE(SEG2FILEDESCREC, 1024);

/* A trace descriptor block's keywords. */
typedef struct SEG2TRACEDESCREC {
    char AliasFilter[30];
    char AmplitudeRecovery[30];
    char BandRejectFilter[30];
    char CdpNumber[30];
    char CdpTrace[30];
    char ChannelNumber[10];
    char Datum[30];
    char Delay[30];
    char DescalingFactor[30];
    char DigitalBandRejectFilter[30];
    char DigitalHighCutFilter[30];
    char DigitalLowCutFilter[30];
    char EndOfGroup[10];
    char FixedGain[30];
    char HighCutFilter[30];
    char LineId[30];
    char LowCutFilter[30];
    char NotchFrequency[30];
    char Polarity[4];
    char RawRecord[40];
    char Receiver[30];
    char ReceiverGeometry[30];
    char ReceiverLocationX[15];
    char ReceiverLocationY[15];
    char ReceiverLocationZ[15];
    char ReceiverSpecs[30];
    char ReceiverStationNumber[30];
    char SampleInterval[30];
    char ShotSequenceNumber[10];
    char Skew[30];
    char Source[30];
    char SourceGeometry[30];
    char SourceLocationX[15];
    char SourceLocationY[15];
    char SourceLocationZ[15];
    char SourceStationNumber[30];
    char Stack[10];
    char StaticCorrections[30];
    char TraceType[30];
    char Note[70];
} SEG2TRACEDESCREC;
VARNEL_RECORD_SIZE(SEG2TRACEDESCREC, 1054);

/* Decodes the first 14 bytes of the file descriptor block. 0, or -1 with "Not a SEG 2 File"
   when the block identifier is neither 3A55 nor 553A. */
VARNEL_API int32_t DECODESEG2FILEHEADER(const uint8_t* block, SEG2FILEHEADERREC* rec);

/* Decodes the first 13 bytes of a trace descriptor block. byteOrderSign "1" means
   little-endian, anything else big-endian; only its first character is looked at, so the
   ByteOrderSign field of the file's SEG2FILEHEADERREC may be passed as it stands.
   0, or -1 for a block identifier other than 4422 or an unknown data format code. */
VARNEL_API int32_t DECODESEG2TRACEHEADER(const uint8_t* block, const char* byteOrderSign,
                                         SEG2TRACEHEADERREC* rec);

/* Decode the keyword strings of a descriptor block of *length bytes (the block from its
   first byte: a file descriptor with its trace pointers, a trace descriptor from its 4422).
   Every SEG-2 string begins with its 2-byte length, in the file's byte order as the block
   identifier shows it; the strings are read along that chain up to a length of 0, so that
   files whose strings end with a terminator and files without one (revision 0 writers that
   give a string terminator size of 0) decode the same. A string's text ends at the
   separator (normally the file's string terminator; none when separatorLength is 0) or at
   a NUL. A block that does not show the chain (another identifier, or a first string that
   does not fit) is split at every occurrence of the separator instead.
   A string gives its value to the first keyword of the record that stands in it as a whole
   word (ACQUISITION_TIME_UTC is not ACQUISITION_TIME; RECEIVER and SOURCE only where they
   open the string), a later string overwriting an earlier one; values may hold any
   character but NUL, underscores included. Keywords that do not occur leave their fields
   as passed in. reserved is not used. 0, or -1 for a null record or for a block whose
   strings could not be read although it holds a keyword (a broken chain and no separator
   to split at, for one). Exactly *length bytes are read, none when it is 0 or less. */
VARNEL_API int32_t DECODESEG2FILEDESCRIPTOR(const uint8_t* block, const int32_t* length,
                                            const void* reserved, const char* separator,
                                            int32_t separatorLength, SEG2FILEDESCREC* rec);
VARNEL_API int32_t DECODESEG2TRACEDESCRIPTOR(const uint8_t* block, const int32_t* length,
                                             const void* reserved, const char* separator,
                                             int32_t separatorLength, SEG2TRACEDESCREC* rec);

VARNEL_EXTERN_C_END

#endif
