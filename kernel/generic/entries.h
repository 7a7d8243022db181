// The kernel functions as called inside the library. The exported C names forward to
// these, so calls between kernel functions never go through the dynamic linker (where the
// dispatcher's forwarding copies of the same names could be picked instead).
#pragma once

#include <cstdint>

#include "kelvo.h"

namespace kelvo {

void RealFft(float* samps, int32_t order, int32_t flags);
void CcsFft(float* samps, int32_t order, int32_t flags);
void ComplexFft(VlkComplex* samps, int32_t order, int32_t flags);
int32_t ComplexFft16(VlkComplex16* samps, int32_t order, int32_t flags, int32_t scaleMode,
                     int32_t* scaleFactor);
int32_t RealFft16(int16_t* samps, int32_t order, int32_t flags, int32_t scaleMode,
                  int32_t* scaleFactor);

}  // namespace kelvo
