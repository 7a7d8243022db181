// Sample decoding for the loader: the decoders of the two's-complement formats and the
// trace peak. The exported converters of varnel/segd.h cover the IEEE formats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnel {

// n big-endian 24-bit two's-complement integers (3 bytes each, format 8036) as floats.
void DecodeBigInt24(const std::uint8_t* src, std::size_t n, float* dst);
// n big-endian 32-bit two's-complement integers (format 8038), each rounded to the nearest
// float.
void DecodeBigInt32(const std::uint8_t* src, std::size_t n, float* dst);

// The largest absolute value of a[0 .. count-1]; 0 for no elements. NaN and infinite
// elements count as 0 so that one bad sample cannot spoil a trace's peak.
float MAXARRAY(const float* a, std::int32_t count);

}  // namespace varnel
