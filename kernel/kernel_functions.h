// The nineteen kernel functions, in binding order: the one list that the dispatcher's
// function table and forwarders are made from, and that kernel/CMakeLists.txt reads the
// export list of libkelvo and libkelvopx from. A function added here is declared in
// include/kelvo.h and defined in kernel/generic; nothing else changes.
//
// KELVO_FUNCTION(return type, name, (parameters), (arguments)), one per line.
// clang-format off
KELVO_FUNCTION(int32_t, vlkvFft, (VlkComplex16* samps, int32_t order, int32_t flags, int32_t scaleMode, int32_t* scaleFactor), (samps, order, flags, scaleMode, scaleFactor))
KELVO_FUNCTION(int32_t, vlkwRealFft, (int16_t* samps, int32_t order, int32_t flags, int32_t scaleMode, int32_t* scaleFactor), (samps, order, flags, scaleMode, scaleFactor))
KELVO_FUNCTION(void, vlkcbTone, (VlkToneState* state, VlkComplex* dst, int32_t n), (state, dst, n))
KELVO_FUNCTION(void, vlkcbZero, (VlkComplex* dst, int32_t n), (dst, n))
KELVO_FUNCTION(void, vlkcToneInit, (float rfreq, float phase, float mag, VlkToneState* state), (rfreq, phase, mag, state))
KELVO_FUNCTION(void, vlkcFft, (VlkComplex* samps, int32_t order, int32_t flags), (samps, order, flags))
KELVO_FUNCTION(void, vlksWinBartlett, (float* vec, int32_t n), (vec, n))
KELVO_FUNCTION(void, vlksWinBlackmanStd, (float* vec, int32_t n), (vec, n))
KELVO_FUNCTION(void, vlksWinBlackman, (float* vec, int32_t n, float alpha), (vec, n, alpha))
KELVO_FUNCTION(void, vlksWinBlackmanOpt, (float* vec, int32_t n), (vec, n))
KELVO_FUNCTION(void, vlksWinHamming, (float* vec, int32_t n), (vec, n))
KELVO_FUNCTION(void, vlksWinHann, (float* vec, int32_t n), (vec, n))
KELVO_FUNCTION(void, vlksWinKaiser, (float* vec, int32_t n, float alpha), (vec, n, alpha))
KELVO_FUNCTION(void, vlksRealFft, (float* samps, int32_t order, int32_t flags), (samps, order, flags))
KELVO_FUNCTION(void, vlksCcsFft, (float* samps, int32_t order, int32_t flags), (samps, order, flags))
KELVO_FUNCTION(void, vlksbrCartToPolar, (const float* srcRe, const float* srcIm, float* mag, float* phase, int32_t n), (srcRe, srcIm, mag, phase, n))
KELVO_FUNCTION(void, vlksbrPolarToCart, (const float* mag, const float* phase, float* dstRe, float* dstIm, int32_t n), (mag, phase, dstRe, dstIm, n))
KELVO_FUNCTION(void, vlksCrossCorr, (const float* srcA, int32_t lenA, const float* srcB, int32_t lenB, float* dst, int32_t loLag, int32_t hiLag), (srcA, lenA, srcB, lenB, dst, loLag, hiLag))
KELVO_FUNCTION(void, vlksAutoCorr, (const float* src, int32_t len, float* dst, int32_t nLags, int32_t type), (src, len, dst, nLags, type))
// clang-format on
