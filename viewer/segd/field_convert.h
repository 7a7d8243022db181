// Field converters: raw header bytes (file order) as the texts the decoders store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

std::string HexText(const std::uint8_t* bytes, std::size_t n);        // BCD2STRINGA
std::string HexNumberText(const std::uint8_t* bytes, std::size_t n);  // BCD2STRINGAD
std::string NibbleNumbers(const std::uint8_t* bytes, std::size_t n);  // bcd2string
std::string Nibble(std::uint8_t byte, bool high);                     // one hex digit
std::string UnsignedText(const std::uint8_t* bytes, std::size_t n);   // CFBIN
std::int32_t UnsignedLong(const std::uint8_t* bytes, std::size_t n);  // CFBINLONG
std::string IntFractionText(const std::uint8_t* bytes, std::size_t n);  // CFBINP
std::string RevisionText(const std::uint8_t* bytes);                  // REVNUM
std::string SingleText(const std::uint8_t* bytes);                    // BIGSINGLE
std::string Int16Text(const std::uint8_t* bytes);                     // BIGINTEGER
std::string DoubleText(const std::uint8_t* bytes);                    // BIGDOUBLE
std::string DateFromJulian(int year, int day);                        // datefromjulian
std::string MonthName(int month);                                     // getmonth

// Big-endian readers.
std::uint32_t BigU16(const std::uint8_t* p);
std::uint32_t BigU24(const std::uint8_t* p);
std::uint32_t BigU32(const std::uint8_t* p);
float BigFloat(const std::uint8_t* p);

}  // namespace varnel
