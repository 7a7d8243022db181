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
     write) the n+1 samples 0 ... n: n is the index of the last sample, not the number of
     samples. A trace of 0 ... 2048 ms at 2 ms has 1025 samples and n = 1024; a trace of 1000
     samples has n = 999. A negative n counts as no samples at all.
   - Transform length m of FFTI and DOHILBERT: the smallest power of two that holds all n+1
     samples (the samples are zero-padded to m): n = 1023 gives m = 1024, n = 1024 gives
     m = 2048, n = 0 gives m = 1.
   - "Rounded" means to the nearest integer, halves to the even neighbour.
   - Window codes are compared upper-cased and without leading and trailing blanks:
     "B" standard Blackman, "H" Hamming, "K" Kaiser (parameter 0.03), "BH" four-term
     Blackman-Harris (FFTI only). "K" is I0(a*sqrt(i*(N-1-i))) / I0(a*(N-1)/2) with a = 0.03
     over N values: its shape parameter beta = 0.03*(N-1)/2 grows with the length (15 for
     1001 values), so longer traces get a narrower window. A window is applied only to 3
     values or more ("BH": n at least 3); shorter traces are left as they are.
   - When work memory cannot be had, a routine writes nothing and returns 0 (FILTERTRACE
     returns -2; LINLEASTSQUARES needs none).
   - A sample that is not a finite number (NaN or infinite) is refused: FFTI, FILTERTRACE,
     GETIPFD and the comparisons return their error status and write nothing. */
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
    float ShiftBUs;         /* time shift of B against A, microseconds; negative when B lags A
                               (the opposite of XCORR's lag sign) */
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

/* Four-quadrant arctangent of y/x in radians, -pi < result <= pi, exact for small values of
   either sign: ATAN2(0, -1) is pi (also for y = -0), ATAN2(1, 0) is pi/2, ATAN2(0, 0) is 0. */
MORVATH_API float ATAN2(const float* y, const float* x);

/* Amplitude and phase spectrum of samples 0 ... *n, each multiplied by *scale unless it is
   exactly 1, windowed by the code in window over every sample 0 ... n (no window for any
   other code; "B", "H" and "K" are symmetric over the n+1 samples, "BH" has period n-1 and
   its last value lies one step past the symmetric end). phase (degrees) and amplitude receive
   m/2+1 lines, line j being j/(m dt) hertz; the amplitudes are divided by their largest value
   A (unless A is 0), and A is stored into *scale. The phase is the four-quadrant angle of the
   line, -180 < phase <= 180, measured from sample 0: a line with a zero imaginary part and a
   negative real part (the zero-frequency line of a trace with a negative mean, say) has
   phase 180. Lines weaker than 1e-6 A carry only rounding noise and get phase 0; the test is
   relative, so traces in any unit (volts, metres per second) get the same phases.
   Example: a trace of 1000 samples (n = 999) gives m = 1024 and 513 lines.
   Returns m/2+1; 0, writing nothing, for a negative *n, when a sample times *scale (or
   *scale itself) is not a finite number, or when samples so large overflow the transform. */
MORVATH_API int32_t FFTI(const float* samples, float* phase, float* amplitude, const int32_t* n,
                         float* scale, const char* window);

/* Hilbert transform of samples 0 ... *n into result 0 ... *n: every spectral line is
   multiplied by -i, or by +i when *direction is 1 (the negated transform); the zero-frequency
   and Nyquist lines are removed. The transform is circular over the m samples, so values
   near both ends of a trace that does not fill m see the zeros past it. Returns 0. */
MORVATH_API int32_t DOHILBERT(const float* samples, float* result, const int32_t* n,
                              const int32_t* direction);

/* Sliding-window peak frequency of samples 0 ... n, dt being the sample interval in seconds.
   Windows k = 1 ... nw are centred every 50 ms (step = 0.05/dt samples, rounded) on sample
   c = (k-1)*step; each takes the 128 samples c-63 ... c+64 under a Blackman window into a
   1024-point transform. For each window: frequency(k) = the strongest line in hertz,
   phase(k) = its phase in degrees, 0 ... 360, harmonics(k) = 100*H/(H+P), H being the sum of
   the lines at the multiples of the strongest line and P the strongest line above zero
   frequency. lengthMs > 0 analyses that many milliseconds instead of n samples (samples past
   n still count as 0). Windows 0 ... edge and nw-edge ... nw are set to 0, with
   edge = edgeMs/50 rounded; element 0 is written only then.
   nw = (number of analysed samples)/step, rounded; the three outputs need nw+1 values.
   What the figures can be trusted for:
   - Frequencies are rounded to the transform's lines, 1/(1024 dt) apart (0.98 Hz at 1 ms,
     0.49 Hz at 2 ms).
   - 128 samples hold few periods of a low frequency: below about 20 Hz at 1 ms (10 Hz at
     2 ms, 40 Hz at 0.5 ms) the window's main lobe reaches zero frequency, the peak is
     pulled off its line (a 10 Hz tone at 1 ms reads up to 0.7 Hz off, a 5 Hz tone reads 0)
     and the harmonic value means nothing (it reaches 25% on a pure tone). The first and
     last windows reach past the trace's ends and see only part of it.
   - The phase is measured from the start of the transform, 511 samples before the window
     centre c (sample c-511), not from c: a cosine of frequency f with phase p at sample c
     reads p - 360*f*511*dt (modulo 360) on its line.
   Returns nw; 0 when dt is not positive or is 0.1 s or more (no whole window step); -1,
   writing nothing, when an analysed sample is not a finite number. */
MORVATH_API int32_t GETIPFD(const float* samples, int32_t n, float dt, int32_t lengthMs,
                            int32_t edgeMs, float* phase, float* frequency, float* harmonics);

/* Window coefficients: window(0 ... *n-1) = the window of the code in type ("B", "H", "K";
   any other code gives "B"), negWindow(i) = -window(i); here *n is the number of values, not
   a last index. Fewer than 3 values are all 1.
   Returns 0. */
MORVATH_API int32_t RETURNWINDOWCOEF(const int32_t* n, float* window, float* negWindow,
                                     const char* type);

/* Band limiting in place of samples 0 ... *n (dt in seconds): each sample multiplied by
   *scale unless it is exactly 1, then filtered in the frequency domain, every sample 0 ... n
   included. The trace is zero-padded to a transform of M points, the smallest power of two
   holding the n+1 samples followed by at least max(n+1, 1/dt) zeros, so that what the filter
   spreads past one end of the trace does not come back at the other; lines are 1/(M dt) apart.
   - Band: frequencies at or below *lowCut hertz and at or above *highCut hertz are removed
     (0 turns a cut off). The pass band's edges are tapered over 4 Hz inside it, the gain
     rising smoothly from 0 at lowCut to 1 at lowCut+4 and falling from 1 at highCut-4 to 0
     at highCut (the running sum of a Blackman window), so that 800 ms from a spike its
     ringing has fallen below -60 dB of the spike's peak for any pass band 6 Hz wide or more.
   - Notch: needs *notchFreq and *notchWidth both above 0. Every line whose bin (its
     frequency +- half a line) overlaps notchFreq +- notchWidth/2 is zeroed, real and
     imaginary parts together; a notch narrower than a line still removes the line it falls
     in. A notch 1 Hz wide at 50 Hz leaves about 10% of a 50 Hz tone on a 1 s trace.
   The result is divided by its largest-magnitude value p (first one on ties, sign kept, so
   that sample becomes +1) unless p is 0; p is stored into *scale.
   Returns 0; -1, leaving samples and *scale as they were, for a bad argument: a null
   pointer, dt not within 1e-6 ... 1 s (0, negative and NaN included), a negative cut, a
   notch value that is negative or not a finite number, a sample times *scale (or *scale
   itself) that is not a finite number, or samples so large that the transform overflows;
   -2 when the work memory cannot be had. */
MORVATH_API int32_t FILTERTRACE(float* samples, const int32_t* n, const float* dt, float* scale,
                                const int32_t* lowCut, const int32_t* highCut,
                                const float* notchFreq, const float* notchWidth);

/* Cross-correlation of a(0 ... *n-1), multiplied by *aScale, with b(0 ... *n-1): out(k) for
   k = 0 ... 2n+1 is the correlation at lag k, lag n being the zero shift (out(2n+1) is 0).
   *removeBias = 1 raises out(0 ... 2n) by the magnitude of their minimum; *normalize = 1
   divides them by their maximum w and stores w into *bScale (when w is 0 the values stay
   as they are and *bScale is 0); otherwise *bScale is 1. The normalised values are not
   correlation coefficients: the largest becomes 1 whatever the traces' energies, so two
   unrelated traces also reach 1 somewhere. A peak at k > n means b lags a by k-n samples
   (the opposite sign of the COMPARE shift). out needs 2n+2 values; for n <= 0 out(0) is 0.
   Returns 0. */
MORVATH_API int32_t XCORR(const float* a, const float* b, const int32_t* n, float* out,
                          const int32_t* removeBias, const int32_t* normalize, float* bScale,
                          const float* aScale);

/* Least-squares straight line y = slope*x + intercept through (x(i), y(i)), i = 0 ... count-1,
   summed in double precision. Returns 1; or -1 with slope = intercept = 0 when the fit is
   degenerate (fewer than two distinct x), when an x or y is not a finite number, or when
   the slope or intercept would not fit a float. */
MORVATH_API int32_t LINLEASTSQUARES(const float* x, const float* y, int32_t count, float* slope,
                                    float* intercept);

/* Comparison of two traces recorded together (for example two sensors of one station). Both
   are analysed as by GETIPFD (same n, dt, lengthMs, edgeMs and nw), with the harmonic value
   100*H/P and the phase taken at the window centre, four-quadrant. freqA/harmA and
   freqB/harmB receive the analyses. A window holds data when its frequency is above 0:
   windows cleared by edgeMs, silent windows and windows whose strongest line is at zero
   frequency hold none. phase(k), k = 1 ... nw, receives the phase difference B-A in degrees
   where both traces hold data (0 elsewhere): each window's difference is taken within
   -180 ... 180, the run is unwrapped along the windows so that no step exceeds 180 degrees,
   and moved by whole turns so that the reference window (below) lies within -180 ... 180.
   Straight lines fitted over the windows q ... nw-q (q = nw/6 rounded, window 0 excluded)
   that hold data give the phase slope (degrees per window) and intercept, and the frequency
   drift (hertz per second), start and end of each trace; over a single such window a line
   is flat through it, over none it is 0, and the drift needs two windows (it is 0 with
   fewer). The harmonic mean and maximum are taken over the windows nw/10 (rounded, at least
   1) ... nw-1 that hold data.
   Time shift: ShiftBUs = 1e6 * (fitted phase difference at window r) / (360 * B's frequency
   at window r), r being window nw/2 (rounded), or the fitted window with data nearest to it
   (0 when there is none). With the documented sign a B delayed by t against A gives -t. The
   shift is right while |t| is below half a period of the frequency at window r (16 ms at
   31 Hz); beyond that it is off by whole periods, as any phase measurement is: a delay of
   20 ms at 31 Hz reads +12 ms. Its precision is that of the frequency, which is rounded to
   a line (a 31 Hz tone reads 31.25 Hz at 1 ms, so a 3.2 ms delay reads -3174 us). A B
   reversed against A (B = -A) shows as a phase difference of 180 degrees (and a shift of
   half a period); a shift is only meaningful between traces of one polarity. The shift's
   sign is the opposite of XCORR's lag.
   The C fields except ShiftCUs are set to 0. Element 0 of the arrays (no window) is 0.
   The arrays need nw+1 values. Returns nw; -1, writing nothing, when an analysed sample of
   either trace is not a finite number. */
MORVATH_API int32_t COMPARE2TRACES(const float* a, const float* b, int32_t n, float dt,
                                   int32_t lengthMs, int32_t edgeMs, float* phase, float* freqA,
                                   float* harmA, float* freqB, float* harmB, COMPARERESULT* result);

/* The same for three traces: phaseAB receives B-A, phaseAC receives C-A (ShiftCUs from C's
   frequency), and every field of the result is written. Returns nw; -1, writing nothing,
   when an analysed sample of any trace is not a finite number. */
MORVATH_API int32_t COMPARE3TRACES(const float* a, const float* b, const float* c, int32_t n,
                                   float dt, int32_t lengthMs, int32_t edgeMs, float* phaseAB,
                                   float* phaseAC, float* freqA, float* harmA, float* freqB,
                                   float* harmB, float* freqC, float* harmC, COMPARERESULT* result);

#ifdef __cplusplus
}
#endif

#endif
