// Conversion of transform results to 16-bit integers under the scale modes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo {

// Converts count floats into dst under scaleMode; factor is *scaleFactor or 0 (modes 2 and
// 3 read it); mode 4 returns through blockShift the shift it chose.
void FloatsTo16(const float* src, std::size_t count, int16_t* dst, int32_t scaleMode,
                int32_t factor, int32_t* blockShift);

// The same for exact integer results of the small orders, after an inverse shift: every
// shift here rounds (adds half before shifting).
void IntsTo16(const int64_t* src, std::size_t count, int16_t* dst, int32_t scaleMode,
              int32_t factor, int32_t inverseShift, int32_t* blockShift);

}  // namespace kelvo
