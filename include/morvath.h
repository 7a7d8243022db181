/* morvath: signal processing of seismic traces held as arrays of 32-bit floats (amplitude and
   phase spectra, Hilbert transform, sliding-window peak frequency, window coefficients,
   band limiting, cross-correlation, straight-line fits and the comparison of traces recorded
   together). Every function is exported from libmorvath.so with C linkage.

   Conventions:
   - Arrays are caller-owned and sized by the caller; element 0 is the first sample.
   - Scalars pass by pointer unless the prototype takes them by value; a routine writes back
     through a pointer only where its comment says so.
   - Text arguments are NUL-terminated. A null text counts as empty.
   - Each call works on private copies; nothing survives between calls.
   - The trace routines FFTI, DOHILBERT, FILTERTRACE and GETIPFD read (and where they write,
     write) the n+1 samples 0 ... n. A negative n counts as no samples at all.
   - Transform length m: n itself when n is a power of two, otherwise the next power of two
     above n (the samples are zero-padded to m); n = 0 gives m = 1.
   - "Rounded" means to the nearest integer, halves to the even neighbour.
   - Window codes are compared upper-cased and without leading and trailing blanks:
     "B" standard Blackman, "H" Hamming, "K" Kaiser (parameter 0.03), "BH" four-term
     Blackman-Harris (FFTI only). A window is applied only when n is at least 3; shorter
     traces are left as they are.
   - When work memory cannot be had, a routine writes nothing and returns 0 (LINLEASTSQUARES
     needs none). */
#ifndef MORVATH_H
#define MORVATH_H

#include <stdint.h>

#if defined(__GNUC__)
#define MORVATH_API __attribute__((visibility("default")))
#else
#define MORVATH_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result of COMPARE2TRACES and COMPARE3TRACES: 22 consecutive floats. A is the first trace,
   B the second, C the third. Phases are in degrees, frequencies in hertz. */
typedef struct COMPARERESULT {
    float StepSeconds;      /* window step, always 0.05 */
    float ShiftBUs;         /* time shift of B against A, microseconds; negative when B lags A */
    float ShiftCUs;         /* time shift of C against A (COMPARE2TRACES leaves it untouched) */
    float PhaseSlopeAB;     /* slope of the phase difference B-A, degrees per window */
    float PhaseInterceptAB; /* intercept of that line, degrees */
    float PhaseSlopeAC;     /* the same for C-A (0 from COMPARE2TRACES) */
    float PhaseInterceptAC;
    float FreqDriftA; /* frequency drift, hertz per second */
    float FreqDriftB;
    float FreqDriftC;
    float FreqStartA; /* fitted frequency at window 1 */
    float FreqEndA;   /* fitted frequency at window nw+1 */
    float FreqStartB;
    float FreqEndB;
    float FreqStartC;
    float FreqEndC;
    float HarmMeanA; /* mean harmonic value */
    float HarmMeanB;
    float HarmMeanC;
    float HarmMaxA; /* largest harmonic value */
    float HarmMaxB;
    float HarmMaxC;
} COMPARERESULT;

#ifdef __cplusplus
static_assert(sizeof(COMPARERESULT) == 88, "COMPARERESULT size");
#else
_Static_assert(sizeof(COMPARERESULT) == 88, "COMPARERESULT size");
#endif

/* Four-quadrant arctangent of y/x in radians: (pi/2)*sgn(y) when |x| < 1e-7, otherwise
   atan(y/x), plus pi*sgn(y) when x < 0 (so ATAN2(0, -1) is 0). */
MORVATH_API float ATAN2(const float* y, const float* x);

/* Amplitude and phase spectrum of samples 0 ... *n, each multiplied by *scale unless it is
   exactly 1, windowed by the code in window (no window for any other code; "BH" tapers
   samples 0 ... n, the others the first n samples). phase (degrees) and amplitude receive
   m/2+1 lines; the amplitudes are divided by their largest value A (unless A is 0), and A is
   stored into *scale. Returns m/2+1, or 0 for a negative *n. */
MORVATH_API int32_t FFTI(const float* samples, float* phase, float* amplitude, const int32_t* n,
                         float* scale, const char* window);

/* Hilbert transform of samples 0 ... *n into result 0 ... *n: every spectral line is
   multiplied by -i, or by +i when *direction is 1 (the negated transform); the zero-frequency
   and Nyquist lines are removed. When n is a power of two, sample n lies outside the
   transform and result(n) is 0. Returns 0. */
MORVATH_API int32_t DOHILBERT(const float* samples, float* result, const int32_t* n,
                              const int32_t* direction);

/* Sliding-window peak frequency of samples 0 ... n, dt being the sample interval in seconds.
   Windows k = 1 ... nw are centred every 50 ms (step = 0.05/dt samples, rounded) on sample
   (k-1)*step; each takes the 128 samples around its centre under a Blackman window into a
   1024-point transform. For each window: frequency(k) = the strongest line in hertz,
   phase(k) = its phase in degrees, 0 ... 360, harmonics(k) = 100*H/(H+P), H being the sum of
   the lines at the multiples of the strongest line and P the strongest line above zero
   frequency. lengthMs > 0 analyses that many milliseconds instead of n samples (samples past
   n still count as 0). Windows 0 ... edge and nw-edge ... nw are set to 0, with
   edge = edgeMs/50 rounded; element 0 is written only then.
   nw = (number of analysed samples)/step, rounded; the three outputs need nw+1 values.
   Returns nw; 0 when dt is not positive or is 0.1 s or more (no whole window step). */
MORVATH_API int32_t GETIPFD(const float* samples, int32_t n, float dt, int32_t lengthMs,
                            int32_t edgeMs, float* phase, float* frequency, float* harmonics);

/* Window coefficients: window(0 ... *n-1) = the window of the code in type ("B", "H", "K";
   any other code gives "B"), negWindow(i) = -window(i). Fewer than 3 values are all 1.
   Returns 0. */
MORVATH_API int32_t RETURNWINDOWCOEF(const int32_t* n, float* window, float* negWindow,
                                     const char* type);

/* Band limiting in place of samples 0 ... *n (dt in seconds): each sample multiplied by
   *scale unless it is exactly 1, then the spectral lines below *lowCut hertz, above *highCut
   hertz and within *notchWidth around *notchFreq are zeroed (0 turns a cut off; the notch
   needs both values above 0). The result is divided by its largest-magnitude value p (first
   one on ties, sign kept, so that sample becomes +1) unless p is 0; p is stored into *scale.
   When n is a power of two, sample n lies outside the transform and comes back as 0.
   Returns 0. */
MORVATH_API int32_t FILTERTRACE(float* samples, const int32_t* n, const float* dt, float* scale,
                                const int32_t* lowCut, const int32_t* highCut,
                                const float* notchFreq, const float* notchWidth);

/* Cross-correlation of a(0 ... *n-1), multiplied by *aScale, with b(0 ... *n-1): out(k) for
   k = 0 ... 2n+1 is the correlation at lag k, lag n being the zero shift (out(2n+1) is 0).
   *removeBias = 1 raises out(0 ... 2n) by the magnitude of their minimum; *normalize = 1
   divides them by their maximum w and stores w into *bScale (when w is 0 the values stay
   as they are and *bScale is 0); otherwise *bScale is 1. out needs 2n+2 values; for n <= 0
   out(0) is 0. Returns 0. */
MORVATH_API int32_t XCORR(const float* a, const float* b, const int32_t* n, float* out,
                          const int32_t* removeBias, const int32_t* normalize, float* bScale,
                          const float* aScale);

/* Least-squares straight line y = slope*x + intercept through (x(i), y(i)), i = 0 ... count-1,
   summed in double precision. Returns 1; or -1 with slope = intercept = 0 when the fit is
   degenerate (fewer than two distinct x). */
MORVATH_API int32_t LINLEASTSQUARES(const float* x, const float* y, int32_t count, float* slope,
                                    float* intercept);

/* Comparison of two traces recorded together (for example two sensors of one station). Both
   are analysed as by GETIPFD (same n, dt, lengthMs, edgeMs and nw), with the signed phase
   atan(Im/Re) in -90 ... 90 degrees and the harmonic value 100*H/P. freqA/harmA and
   freqB/harmB receive the analyses; phase(i) receives the phase difference B-A for windows
   0 ... nw-1 (unwrapped past +-145 degrees) and B's own phase at window nw. Straight lines
   fitted over windows q ... nw-q (q = nw/6 rounded) give the phase slope and intercept, the
   time shift ShiftBUs at window nw/2 (rounded) and the frequency drift, start and end of
   each trace; the harmonic mean and maximum are taken over windows nw/10 (rounded) ... nw-1.
   The C fields except ShiftCUs are set to 0. Element 0 of the arrays (no window) is 0.
   Degenerate cases give 0 instead of a division by zero: a frequency of 0 at the middle
   window gives a shift of 0, fewer than two fitted windows a drift of 0, nw = 0 all zeros.
   The arrays need nw+1 values. Returns nw. */
MORVATH_API int32_t COMPARE2TRACES(const float* a, const float* b, int32_t n, float dt,
                                   int32_t lengthMs, int32_t edgeMs, float* phase, float* freqA,
                                   float* harmA, float* freqB, float* harmB, COMPARERESULT* result);

/* The same for three traces: phaseAB receives B-A, phaseAC receives C-A, and every field of
   the result is written. Returns nw. */
MORVATH_API int32_t COMPARE3TRACES(const float* a, const float* b, const float* c, int32_t n,
                                   float dt, int32_t lengthMs, int32_t edgeMs, float* phaseAB,
                                   float* phaseAC, float* freqA, float* harmA, float* freqB,
                                   float* harmB, float* freqC, float* harmC, COMPARERESULT* result);

#ifdef __cplusplus
}
#endif

#endif
