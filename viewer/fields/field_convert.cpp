/*
 * Turns raw big-endian header bytes into decimal, hex, fixed-point, float and date texts, and
 * reads 16-, 24- and 32-bit big-endian words. The integer converters build their value in a
 * 128-bit accumulator through BigUnsigned, and then either format it, clamp it or sign-extend it
 * through BigSigned. Float and double texts reinterpret the assembled bits and format them with
 * NumberText.
 */
#include "fields/field_convert.h"

#include <bit>
#include <cstdio>

#include "fields/text_rules.h"

namespace varnel {

namespace {

// Indexed by a nibble's value, 0..15.
constexpr char kHex[] = "0123456789ABCDEF";
// Nine bytes are 72 bits, which fit the 128-bit accumulator of BigUnsigned with room to spare.
constexpr std::size_t kMaxIntegerBytes = 9;

// Decimal digits of a value of up to 72 bits (9 bytes).
std::string DecimalText(unsigned __int128 v) {
    // Without this, zero would give an empty text, since the loop never runs.
    if (v == 0) return "0";
    std::string s;
    while (v) {
        // Digits come least significant first and are prepended, so 305 builds "5", "05", "305".
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

unsigned __int128 BigUnsigned(const std::uint8_t* bytes, std::size_t n) {
    unsigned __int128 v = 0;
    // The first byte is the most significant: {0x01, 0x02} gives 258.
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | bytes[i];
    return v;
}

}  // namespace

std::uint32_t BigU16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t BigU24(const std::uint8_t* p) { return (BigU16(p) << 8) | p[2]; }
std::uint32_t BigU32(const std::uint8_t* p) { return (BigU24(p) << 8) | p[3]; }
// The 32 bits are reinterpreted as an IEEE float, not converted from an integer.
float BigFloat(const std::uint8_t* p) { return std::bit_cast<float>(BigU32(p)); }

std::string HexText(const std::uint8_t* bytes, std::size_t n) {
    // Two characters per byte, high nibble first: {0x1A, 0x05} gives "1A05".
    std::string s(2 * n, '0');
    for (std::size_t i = 0; i < n; ++i) {
        s[2 * i] = kHex[bytes[i] >> 4];
        s[2 * i + 1] = kHex[bytes[i] & 15];
    }
    return s;
}

std::string HexNumberText(const std::uint8_t* bytes, std::size_t n) {
    return NumberText(TextValue("&h" + HexText(bytes, n)), kDoubleDigits);
}

std::string NibbleNumbers(const std::uint8_t* bytes, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += std::to_string(bytes[i] >> 4) + std::to_string(bytes[i] & 15);
    return s;
}

std::string Nibble(std::uint8_t byte, bool high) {
    return std::string(1, kHex[high ? byte >> 4 : byte & 15]);
}

std::string UnsignedText(const std::uint8_t* bytes, std::size_t n) {
    // More than nine bytes gives the text "Too Big" instead of a number.
    if (n > kMaxIntegerBytes) return "Too Big";
    return DecimalText(BigUnsigned(bytes, n));
}

std::int32_t UnsignedLong(const std::uint8_t* bytes, std::size_t n) {
    constexpr std::int32_t kMax = 2147483647;
    // More than five bytes returns kMax without reading them; up to five bytes (40 bits) are read,
    // and any value above kMax clamps to it.
    if (n > 5) return kMax;
    const unsigned __int128 v = BigUnsigned(bytes, n);
    return v > static_cast<unsigned __int128>(kMax) ? kMax : static_cast<std::int32_t>(v);
}

std::string IntFractionText(const std::uint8_t* bytes, std::size_t n) {
    if (n < 2 || n > kMaxIntegerBytes) return "";
    const std::uint8_t* frac = bytes + n - 2;
    // The last two bytes are shown as nibble digits, not as a binary fraction: {0x00, 0x07, 0x12,
    // 0x34} gives "7.1234"; with n = 2 the integer part is "0".
    return DecimalText(BigUnsigned(bytes, n - 2)) + "." + NibbleNumbers(frac, 2);
}

namespace {

// n big-endian bytes of two's complement, sign-extended.
std::int64_t BigSigned(const std::uint8_t* bytes, std::size_t n) {
    const auto v = static_cast<std::uint64_t>(BigUnsigned(bytes, n));
    // The shift is 64 - 8n, so n must be 1..8, as both callers check; shifting left puts the top
    // byte's sign bit at bit 63 and the arithmetic right shift spreads it: {0xFF, 0xFE} gives -2.
    const unsigned shift = static_cast<unsigned>(64 - 8 * n);
    return static_cast<std::int64_t>(v << shift) >> shift;
}

}  // namespace

std::string SignedText(const std::uint8_t* bytes, std::size_t n) {
    if (n < 1 || n > 8) return "";
    return std::to_string(BigSigned(bytes, n));
}

std::string FixedPointText(const std::uint8_t* bytes, std::size_t integerBytes, std::size_t width) {
    constexpr int kExactDigits = 16;  // 1/65536 has 16 decimals
    if (integerBytes < 1 || integerBytes > 6) return "";
    // integerBytes + 2 is at most 8, within the range that BigSigned takes.
    const double value = static_cast<double>(BigSigned(bytes, integerBytes + 2)) / 65536.0;
    std::string text;
    // Tries 16 decimals down to 1 and keeps the first that fits `width`; when none fits, the
    // 1-decimal text is returned anyway.
    for (int digits = kExactDigits; digits >= 1; --digits) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*f", digits, value);
        text = buf;
        while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
        if (text.size() <= width) break;
    }
    return text;
}

std::string RevisionText(const std::uint8_t* bytes) {
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]);
}

std::string SingleText(const std::uint8_t* bytes) {
    return NumberText(BigFloat(bytes), kSingleDigits);
}

std::string Int16Text(const std::uint8_t* bytes) {
    // The 16 bits are reinterpreted as signed: 0xFFFF gives -1.
    return std::to_string(static_cast<std::int16_t>(BigU16(bytes)));
}

std::string DoubleText(const std::uint8_t* bytes) {
    const std::uint64_t hi = BigU32(bytes), lo = BigU32(bytes + 4);
    return NumberText(std::bit_cast<double>((hi << 32) | lo), kDoubleDigits);
}

std::string DateFromJulian(int year, int day) {
    // February has 29 days whenever the two-digit year is divisible by 4.
    int months[12] = {31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Day 366 or later is treated as 31 December of a leap year.
    if (day >= 366) {
        months[1] = 29;
        day = 366;
    }
    int month = 1;
    int dayOfMonth = day;
    // Month lengths are subtracted until the remainder is no longer positive, and dayOfMonth keeps
    // the value before the last subtraction: year 5, day 60 gives "2005-03-1", because the day is
    // not zero-padded.
    for (;;) {
        dayOfMonth = day;
        day -= months[month - 1];
        if (day > 0 && month < 12) {
            ++month;
        } else {
            break;
        }
    }
    // Years 71..99 get "19" and all others "20", so year 70 gives "2070".
    const char* century = (year > 70 && year <= 99) ? "19" : "20";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%02d-%02d-%d", century, year, month, dayOfMonth);
    return buf;
}

std::string MonthName(int month) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "bad";
}

}  // namespace varnel
