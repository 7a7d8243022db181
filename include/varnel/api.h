/* Common definitions of Varnel's public C headers. */
#ifndef VARNEL_API_H
#define VARNEL_API_H

#include <stdint.h>

#if defined(__GNUC__)
#define VARNEL_API __attribute__((visibility("default")))
#else
#define VARNEL_API
#endif

#ifdef __cplusplus
#define VARNEL_EXTERN_C_BEGIN extern "C" {
#define VARNEL_EXTERN_C_END }
#define VARNEL_RECORD_SIZE(type, n) static_assert(sizeof(type) == (n), #type " size")
#else
#define VARNEL_EXTERN_C_BEGIN
#define VARNEL_EXTERN_C_END
#define VARNEL_RECORD_SIZE(type, n) _Static_assert(sizeof(type) == (n), #type " size")
#endif

/* Text results: a function that returns text writes at most outSize-1 characters and a
   NUL into out and returns the full length of the text (as snprintf does). */

#endif
