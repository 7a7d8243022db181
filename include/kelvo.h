/* kelvo: the signal kernel of Varnel (fast Fourier transforms, windows, correlation, tone
   generation and polar conversion). Link against libkelvo.so; it loads the implementation
   library that suits the processor and forwards every call to it.

   Every function works in place on, or writes into, buffers that the caller owns. A bad
   argument or exhausted memory is not returned: it ends the process with exit code 1.

   When no implementation library can be loaded or bound, libkelvo says so on stderr with
   the loader's reason and the process goes on: every function then leaves its buffers as
   they are, the two 16-bit transforms return VLK_STATUS_NO_IMPLEMENTATION, and
   vlkLoadStatus gives the same status and reason. */
#ifndef KELVO_H
#define KELVO_H

#include <stdint.h>

#if defined(__GNUC__)
#define KELVO_API __attribute__((visibility("default")))
#else
#define KELVO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Transform flags (a bit set). Exactly one of VLK_FORWARD and VLK_INVERSE, unless
   VLK_INIT_ONLY or VLK_FREE_TABLES is given. */
#define VLK_FORWARD 1
#define VLK_INVERSE 2     /* scaled by 1/N unless VLK_NO_SCALE */
#define VLK_INIT_ONLY 4   /* build this order's tables in the calling thread; samps may be null */
#define VLK_FREE_TABLES 8 /* release this order's tables and return */
#define VLK_NO_SCALE 16   /* inverse without the 1/N factor */
#define VLK_NATURAL_ORDER 32     /* complex transforms: natural input and output */
#define VLK_IN_BIT_REVERSED 64   /* complex transforms: input already bit-reversed */
#define VLK_OUT_BIT_REVERSED 128 /* complex transforms: output left bit-reversed */
#define VLK_OPTION_8192 8192     /* 16-bit transforms only; no effect on the result */
#define VLK_OPTION_16384 16384   /* 16-bit transforms only; not together with 8192 */

/* Scale modes of the 16-bit transforms (a bit set). */
#define VLK_SCALE_ROUND 0     /* round to nearest (ties to even) and saturate */
#define VLK_SCALE_SATURATE 1  /* the same as VLK_SCALE_ROUND */
#define VLK_SCALE_FIXED 2     /* multiply by 2^-*scaleFactor, truncate, keep the low 16 bits */
#define VLK_SCALE_FIXED_SAT 3 /* multiply by 2^-*scaleFactor, saturate, truncate */
#define VLK_SCALE_BLOCK 4     /* block scaling; the shift is stored in *scaleFactor */

/* Statuses handed to the kernel's error handler. */
#define VLK_STATUS_OK 0
#define VLK_STATUS_NESTED (-1)
#define VLK_STATUS_NO_MEMORY (-4)
#define VLK_STATUS_BAD_ARGUMENT (-5)
#define VLK_STATUS_NO_IMPLEMENTATION (-6) /* libkelvo found no usable implementation library */

/* Normalisation of vlksAutoCorr. */
#define VLK_AUTOCORR_NONE 0
#define VLK_AUTOCORR_BIASED 1   /* r(k) / len */
#define VLK_AUTOCORR_UNBIASED 2 /* r(k) / (len - k) */

/* A complex 32-bit float value, real part first. */
typedef struct VlkComplex {
    float re;
    float im;
} VlkComplex;

/* A complex 16-bit integer value, real part first. */
typedef struct VlkComplex16 {
    int16_t re;
    int16_t im;
} VlkComplex16;

/* State of the complex tone generator; owned by the caller, set up by vlkcToneInit. */
typedef struct VlkToneState {
    double twoCos;  /* 2 cos(2 pi rfreq) */
    double prev1Re; /* the last generated value */
    double prev1Im;
    double prev2Re; /* the value before it */
    double prev2Im;
    float mag;
    float rfreq;
    float phase;
    char tag[4]; /* "BDT" once initialised */
} VlkToneState;

/* Fourier transforms, N = 2^order (order 0 ... 31).
   Packed real spectrum: X[0] ... X[N/2] as N+2 floats of (re, im) pairs; the buffer of the
   two real transforms therefore holds N+2 floats. */
KELVO_API void vlksRealFft(float* samps, int32_t order, int32_t flags);
KELVO_API void vlksCcsFft(float* samps, int32_t order, int32_t flags);
KELVO_API void vlkcFft(VlkComplex* samps, int32_t order, int32_t flags);
KELVO_API int32_t vlkvFft(VlkComplex16* samps, int32_t order, int32_t flags, int32_t scaleMode,
                          int32_t* scaleFactor);
KELVO_API int32_t vlkwRealFft(int16_t* samps, int32_t order, int32_t flags, int32_t scaleMode,
                              int32_t* scaleFactor);

/* Windows, applied in place to vec[0 ... n-1]. */
KELVO_API void vlksWinBartlett(float* vec, int32_t n);
KELVO_API void vlksWinHann(float* vec, int32_t n);
KELVO_API void vlksWinHamming(float* vec, int32_t n);
KELVO_API void vlksWinBlackman(float* vec, int32_t n, float alpha);
KELVO_API void vlksWinBlackmanStd(float* vec, int32_t n);
KELVO_API void vlksWinBlackmanOpt(float* vec, int32_t n);
KELVO_API void vlksWinKaiser(float* vec, int32_t n, float alpha);

/* Correlation. dst holds nLags values (lags 0 ... nLags-1), or hiLag-loLag+1 values. */
KELVO_API void vlksAutoCorr(const float* src, int32_t len, float* dst, int32_t nLags, int32_t type);
KELVO_API void vlksCrossCorr(const float* srcA, int32_t lenA, const float* srcB, int32_t lenB,
                             float* dst, int32_t loLag, int32_t hiLag);

/* Complex tone: rfreq in cycles per sample (0 <= rfreq < 0.5), phase in radians. */
KELVO_API void vlkcToneInit(float rfreq, float phase, float mag, VlkToneState* state);
KELVO_API void vlkcbTone(VlkToneState* state, VlkComplex* dst, int32_t n);
KELVO_API void vlkcbZero(VlkComplex* dst, int32_t n);

/* Conversions between Cartesian and polar form; phase in radians. */
KELVO_API void vlksbrCartToPolar(const float* srcRe, const float* srcIm, float* mag, float* phase,
                                 int32_t n);
KELVO_API void vlksbrPolarToCart(const float* mag, const float* phase, float* dstRe, float* dstIm,
                                 int32_t n);

/* libkelvo only: VLK_STATUS_OK when an implementation library is bound; otherwise
   VLK_STATUS_NO_IMPLEMENTATION, with the message and the loader's reason (the library file
   and the loader's own text) written to reason as NUL-terminated text of at most
   reasonSize-1 characters. reason may be null when reasonSize is 0. */
KELVO_API int32_t vlkLoadStatus(char* reason, int32_t reasonSize);

#ifdef __cplusplus
}
#endif

#endif
