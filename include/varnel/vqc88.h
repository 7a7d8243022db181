/* Sercel VQC-88 field-tester file header. */
#ifndef VARNEL_VQC88_H
#define VARNEL_VQC88_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* One slot of the file's entry table. */
typedef struct VQC88ENTRY {
    char EntryCode[6];
    char EntryName[17];
    char EntryText[17];
} VQC88ENTRY;
VARNEL_RECORD_SIZE(VQC88ENTRY, 40);

typedef struct VQC88REC {
    char FormatCode[4];
    char Value609[8], Value613[8];
    char Hex617[8];
    char Value657[8], Value1261[8];
    VQC88ENTRY Entries[11]; /* slots 1-10 filled, slot 11 never written */
    char Area2033Part1[20], Area2033Part2[20], Area2033Part3[20];
    char Area2433Text[100];
    char Area2533Text[124];
    char ErrorText[60];
} VQC88REC;
VARNEL_RECORD_SIZE(VQC88REC, 828);

/* Decodes the first 2656 bytes of a VQC-88 file: 0, or -1 when the format code is not 8765
   (every field is decoded all the same). ErrorText is written only on a failure. */
VARNEL_API int32_t vqc88decodefileheader(const uint8_t* header, VQC88REC* rec);

VARNEL_EXTERN_C_END

#endif
