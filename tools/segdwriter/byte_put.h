// Writing numbers into header bytes: BCD digits, big-endian binary, IEEE floats and the
// 3-byte integer + 2-byte fraction form. Out-of-range values throw std::invalid_argument
// naming the field, so a fixture never silently writes something other than it says.
#pragma once

#include <cstdint>
#include <string_view>

namespace segdwriter::detail {

// `digits` BCD digits starting at nibble `firstNibble` of p (nibble 0 = high half of p[0]).
void PutBcd(uint8_t* p, int firstNibble, int digits, uint64_t value, std::string_view field);
void PutNibble(uint8_t* p, int nibble, int value);
// Big-endian unsigned, `bytes` wide; negative values are written as two's complement.
void PutBinary(uint8_t* p, int bytes, int64_t value, std::string_view field);
void PutFloat(uint8_t* p, float value);
void PutDouble(uint8_t* p, double value);
// 3-byte two's complement integer part, then the fraction in 1/65536 (5 bytes).
void PutFixed(uint8_t* p, double value, std::string_view field);

}  // namespace segdwriter::detail
