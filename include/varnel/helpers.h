/* Small file, colour and text helpers. */
#ifndef VARNEL_HELPERS_H
#define VARNEL_HELPERS_H

#include "api.h"

VARNEL_EXTERN_C_BEGIN

/* The folder part of a path: everything up to and including the last "/" (or "\"). */
VARNEL_API int32_t PATHFROM(const char* path, char* out, int32_t outSize);
/* The colour value (0x00BBGGRR) of hue, luminance and saturation, each 0..240. */
VARNEL_API int32_t HLSTORGB(const int32_t* hue, const int32_t* luminance,
                            const int32_t* saturation);
/* A round axis step that divides first..second into about ten parts. */
VARNEL_API float CHOOSESTEP(const float* first, const float* second);
/* Trims the NUL-terminated text in place of surrounding blanks, then cuts or blank-pads it
   to width characters (at most textSize-1). Returns the text's new length. */
VARNEL_API int32_t PADOUT(char* text, int32_t textSize, const int32_t* width);
/* The low 32 bits of the file's size; -1 when no such file exists. */
VARNEL_API int32_t FILELEN(const char* path);

VARNEL_EXTERN_C_END

#endif
