/* Field converters and date helpers: raw SEG-D header bytes as text. */
#ifndef VARNEL_FIELDS_H
#define VARNEL_FIELDS_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* Every converter here refuses a null bytes pointer: it returns -1 and writes empty text. */

/* Hex digit text of count bytes, two upper-case digits per byte (the BCD reader). */
VARNEL_API int32_t BCD2STRINGA(const uint8_t* bytes, int32_t count, char* out, int32_t outSize);
/* Hex digit text of count bytes read as one hexadecimal number, in decimal. */
VARNEL_API int32_t BCD2STRINGAD(const uint8_t* bytes, int32_t count, char* out, int32_t outSize);
/* Each nibble of *count bytes as a decimal number (10-15 give two characters). */
VARNEL_API int32_t bcd2string(const uint8_t* bytes, const int32_t* count, char* out,
                              int32_t outSize);
/* Like BCD2STRINGAD; the bytes are taken last to first when order is "1". */
VARNEL_API int32_t BCD2STRINGD(const uint8_t* bytes, const int32_t* count, const char* order,
                               char* out, int32_t outSize);
/* Big-endian unsigned integer of 1 to 9 bytes in decimal; "Too Big" beyond 9 bytes. */
VARNEL_API int32_t CFBIN(const uint8_t* bytes, int32_t count, char* out, int32_t outSize);
/* The same integer of 1 to 5 bytes as a number; 2147483647 beyond 5 bytes or when the
   value does not fit a signed 32-bit integer. */
VARNEL_API int32_t CFBINLONG(const uint8_t* bytes, int32_t count);
/* Integer-dot-fraction text of 2 to 9 bytes; empty text otherwise. */
VARNEL_API int32_t CFBINP(const uint8_t* bytes, int32_t count, char* out, int32_t outSize);
/* Two bytes as major.minor revision. */
VARNEL_API int32_t REVNUM(const uint8_t* bytes, char* out, int32_t outSize);
/* Big-endian IEEE single (4 bytes), 16-bit integer (2 bytes) and double (8 bytes). */
VARNEL_API int32_t BIGSINGLE(const uint8_t* bytes, char* out, int32_t outSize);
VARNEL_API int32_t BIGINTEGER(const uint8_t* bytes, char* out, int32_t outSize);
VARNEL_API int32_t BIGDOUBLE(const uint8_t* bytes, char* out, int32_t outSize);
/* Calendar date "YYYY-MM-D" of a two-digit year and a day of year. */
VARNEL_API int32_t datefromjulian(const int16_t* year, const int16_t* day, char* out,
                                  int32_t outSize);
/* "Jan".."Dec" for 1..12, "bad" otherwise. */
VARNEL_API int32_t getmonth(const int16_t* month, char* out, int32_t outSize);

VARNEL_EXTERN_C_END

#endif
