// Field converters: raw header bytes (file order) as the texts the decoders store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

std::string HexText(const std::uint8_t* bytes, std::size_t n);          // BCD2STRINGA
std::string HexNumberText(const std::uint8_t* bytes, std::size_t n);    // BCD2STRINGAD
std::string NibbleNumbers(const std::uint8_t* bytes, std::size_t n);    // bcd2string
std::string Nibble(std::uint8_t byte, bool high);                       // one hex digit
std::string UnsignedText(const std::uint8_t* bytes, std::size_t n);     // CFBIN
std::int32_t UnsignedLong(const std::uint8_t* bytes, std::size_t n);    // CFBINLONG
std::string IntFractionText(const std::uint8_t* bytes, std::size_t n);  // CFBINP
std::string RevisionText(const std::uint8_t* bytes);                    // REVNUM
std::string SingleText(const std::uint8_t* bytes);                      // BIGSINGLE
std::string Int16Text(const std::uint8_t* bytes);                       // BIGINTEGER
std::string DoubleText(const std::uint8_t* bytes);                      // BIGDOUBLE
std::string DateFromJulian(int year, int day);                          // datefromjulian
std::string MonthName(int month);                                       // getmonth

// n (1-8) bytes of a two's complement integer, most significant first, in decimal.
std::string SignedText(const std::uint8_t* bytes, std::size_t n);
// A signed fixed-point number: `integerBytes` (1-6) bytes of two's complement integer, then
// 2 bytes of binary fraction (1/65536), the whole read as one signed count of 1/65536. In
// decimal with its integer part, a point and at least one fraction digit, exact when it
// fits `width` characters and else rounded to the fraction digits that do: 1.0, -0.5,
// 1.52587891 in 10 characters for 1 + 34464/65536.
std::string FixedPointText(const std::uint8_t* bytes, std::size_t integerBytes, std::size_t width);

// The same converters over bytes first..last of a header block, counted from 1 as the
// header layouts give them.
inline std::string HexAt(const std::uint8_t* block, int first, int last) {
    return HexText(block + first - 1, static_cast<std::size_t>(last - first + 1));
}
inline std::string UnsignedAt(const std::uint8_t* block, int first, int last) {
    return UnsignedText(block + first - 1, static_cast<std::size_t>(last - first + 1));
}
inline std::string IntFractionAt(const std::uint8_t* block, int first, int last) {
    return IntFractionText(block + first - 1, static_cast<std::size_t>(last - first + 1));
}

// Big-endian readers.
std::uint32_t BigU16(const std::uint8_t* p);
std::uint32_t BigU24(const std::uint8_t* p);
std::uint32_t BigU32(const std::uint8_t* p);
float BigFloat(const std::uint8_t* p);

}  // namespace varnel
