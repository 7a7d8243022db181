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
