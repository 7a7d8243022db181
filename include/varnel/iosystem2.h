/* I/O System Two header decoders: the recorder's 32-byte extended header blocks and its
   20-byte demultiplexed trace header as records of fixed-width text fields. Every field
   is left-aligned, blank-padded and cut to its width; fields are not terminated. */
#ifndef VARNEL_IOSYSTEM2_H
#define VARNEL_IOSYSTEM2_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* General extended header block (the first extended header block). */
typedef struct IO2GENEXTREC {
    char Bytes01To02[4];
    char Byte03[2];
    char LineDescriptionCount[2]; /* line description blocks that follow this block */
    char FollowingBlockCountA[2]; /* 32-byte blocks after the line description blocks */
    char FollowingBlockCountB[2]; /* further 32-byte blocks after those */
    char Byte07[2];
    char Byte08[2];
    char Byte09[2];
    char Byte10[2];
    char Byte11[2];
    char Byte12[2];
    char Byte13[2];
    char Byte14[2];
    char Byte15[2];
    char Byte16[2];
    char Byte17[2];
    char Byte18[2];
    char Bytes19To20[4];
    char Bytes21To22[4];
    char Bytes23To24[4];
    char Bytes25To26[4];
    char Byte27[2];
    char Byte28[2];
    char Byte29[2];
    char Byte30[2];
    char Byte31[2];
    char Byte32[2];
} IO2GENEXTREC;
VARNEL_RECORD_SIZE(IO2GENEXTREC, 64);

/* Line description block. Second01 .. Second12 hold bytes 17-32 in order. */
typedef struct IO2LINEDESCREC {
    char Byte01[2];
    char Byte02[2];
    char Bytes03To04[8];
    char Byte05[2];
    char Byte06[2];
    char Bytes07To08[8];
    char Bytes09To10[8];
    char Bytes11To12[8];
    char Byte13[2];
    char Byte14[2];
    char Byte15[2];
    char Byte16[2];
    char Second01[8]; /* bytes 17-18 */
    char Second02[2]; /* byte 19 */
    char Second03[2]; /* byte 20 */
    char Second04[8]; /* bytes 21-22 */
    char Second05[8]; /* bytes 23-24 */
    char Second06[8]; /* bytes 25-26 */
    char Second07[2]; /* bytes 27 .. 32, one each */
    char Second08[2];
    char Second09[2];
    char Second10[2];
    char Second11[2];
    char Second12[2];
} IO2LINEDESCREC;
VARNEL_RECORD_SIZE(IO2LINEDESCREC, 96);

/* Ancillary block P1: only bytes 24 and 27-32 are decoded; the filler positions are
   never written. */
typedef struct IO2ANCP1REC {
    char Filler00[46];
    char Byte24[2];
    char Filler48[4];
    char Bytes27To28[8];
    char Byte29[2];
    char Bytes30To31[8];
    char Byte32[2];
} IO2ANCP1REC;
VARNEL_RECORD_SIZE(IO2ANCP1REC, 72);

/* Ancillary block P2. Bytes05To06 and Bytes07To08 are signed 16-bit values. */
typedef struct IO2ANCP2REC {
    char Bytes01To02[4];
    char Byte03[2];
    char Byte04[2];
    char Bytes05To06[8];
    char Bytes07To08[8];
    char Byte09[2];
    char Byte10[2];
    char Bytes11To12[4];
    char Byte13[2];
    char Byte14[2];
    char Bytes15To16[4];
    char Bytes17To18[4];
    char Bytes19To20[4];
    char Bytes21To22[4];
    char Bytes23To24[6];
    char Bytes25To26[6];
    char Byte27[2];
    char Byte28[2];
    char Byte29[2];
    char Byte30[2];
    char Byte31[2];
    char Byte32[2];
} IO2ANCP2REC;
VARNEL_RECORD_SIZE(IO2ANCP2REC, 76);

/* Skips block: Skip n holds bytes 2n+1 and 2n+2. */
typedef struct IO2SKIPSREC {
    char Byte01[2];
    char Byte02[2];
    char Skip01[4];
    char Skip02[4];
    char Skip03[4];
    char Skip04[4];
    char Skip05[4];
    char Skip06[4];
    char Skip07[4];
    char Skip08[4];
    char Skip09[4];
    char Skip10[4];
    char Skip11[4];
    char Skip12[4];
    char Skip13[4];
    char Skip14[4];
    char Skip15[4];
} IO2SKIPSREC;
VARNEL_RECORD_SIZE(IO2SKIPSREC, 64);

/* Demultiplexed trace header (20 bytes). */
typedef struct IO2DEMUXTRACEREC {
    char FileNumber[4];  /* BCD digits */
    char ScanType[2];    /* BCD */
    char ChannelSet[2];  /* BCD */
    char TraceNumber[4]; /* BCD digits */
    char FirstTimingWord[4];
    char TraceHeaderExtensions[2];
    char SampleSkew[2];
    char SensorTypeCode[2];
    char TimeBreakWindow[6];
    char Byte16[2];
    char Byte17[2];
    char Byte18[2];
    char Byte19[2];
    char Byte20[2];
    char SensorTypeText[10]; /* "Hydro", "Geo", "Other" or "Unkwn" */
} IO2DEMUXTRACEREC;
VARNEL_RECORD_SIZE(IO2DEMUXTRACEREC, 48);

/* Each decoder reads exactly its block (32 bytes, 20 for the trace header) and returns 0;
   a null block or record gives -1 and writes nothing. */
VARNEL_API int32_t SEGDDECODEIO2GENERALEXTENDEDHEADER(const uint8_t* block, IO2GENEXTREC* rec);
VARNEL_API int32_t SEGDDECODEIO2LINEDESCRIPTIONHEADER(const uint8_t* block, IO2LINEDESCREC* rec);
VARNEL_API int32_t SEGDDECODEIO2ANCILLARYP1HEADER(const uint8_t* block, IO2ANCP1REC* rec);
VARNEL_API int32_t SEGDDECODEIO2ANCILLARYP2HEADER(const uint8_t* block, IO2ANCP2REC* rec);
VARNEL_API int32_t SEGDDECODEIO2SKIPSHEADER(const uint8_t* block, IO2SKIPSREC* rec);
VARNEL_API int32_t SEGDDECODEIO2DEMUXTRACEHEADER(const uint8_t* block, IO2DEMUXTRACEREC* rec);

VARNEL_EXTERN_C_END

#endif
