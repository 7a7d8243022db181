/* Stands in for an implementation library that exports eighteen of the nineteen kernel
   functions: vlksAutoCorr is missing. */
#define EXPORT __attribute__((visibility("default")))
EXPORT void vlkvFft(void) {}
EXPORT void vlkwRealFft(void) {}
EXPORT void vlkcbTone(void) {}
EXPORT void vlkcbZero(void) {}
EXPORT void vlkcToneInit(void) {}
EXPORT void vlkcFft(void) {}
EXPORT void vlksWinBartlett(void) {}
EXPORT void vlksWinBlackmanStd(void) {}
EXPORT void vlksWinBlackman(void) {}
EXPORT void vlksWinBlackmanOpt(void) {}
EXPORT void vlksWinHamming(void) {}
EXPORT void vlksWinHann(void) {}
EXPORT void vlksWinKaiser(void) {}
EXPORT void vlksRealFft(void) {}
EXPORT void vlksCcsFft(void) {}
EXPORT void vlksbrCartToPolar(void) {}
EXPORT void vlksbrPolarToCart(void) {}
EXPORT void vlksCrossCorr(void) {}
