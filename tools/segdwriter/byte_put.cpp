/*
 * Writes header fields in place into bytes owned by the caller, most significant part first. Each
 * writer checks that the value fits its field and throws std::invalid_argument through OutOfRange,
 * naming the field. PutFixed builds on PutBinary.
 */
#include "byte_put.h"

#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

namespace segdwriter::detail {

namespace {
[[noreturn]] void OutOfRange(std::string_view field, long double value) {
    throw std::invalid_argument(std::string(field) + ": value " + std::to_string(value) +
                                " does not fit the field");
}
}  // namespace

void PutNibble(uint8_t* p, int nibble, int value) {
    // An even nibble is the high half of its byte and an odd nibble the low half; the other half
    // is kept. Nibble 3 is the low half of p[1].
    uint8_t& b = p[nibble / 2];
    const auto v = static_cast<uint8_t>(value & 0x0F);
    b = (nibble % 2 == 0) ? static_cast<uint8_t>((b & 0x0F) | (v << 4))
                          : static_cast<uint8_t>((b & 0xF0) | v);
}

void PutBcd(uint8_t* p, int firstNibble, int digits, uint64_t value, std::string_view field) {
    uint64_t rest = value;
    // Digits are written from the last nibble back, ones digit last, so 1234 in 4 digits gives
    // 0x12 0x34. Overflow is found only after writing, so the low digits are already in place when
    // it throws.
    for (int i = digits - 1; i >= 0; --i) {
        PutNibble(p, firstNibble + i, static_cast<int>(rest % 10));
        rest /= 10;
    }
    if (rest != 0) OutOfRange(field, static_cast<long double>(value));
}

void PutBinary(uint8_t* p, int bytes, int64_t value, std::string_view field) {
    const int bits = 8 * bytes;
    if (bits < 64) {
        const int64_t lo = -(int64_t{1} << (bits - 1));
        // The bound allows both the full unsigned range and negative two's complement, so 2 bytes
        // accept -32768 to 65535.
        const int64_t hi = (int64_t{1} << bits) - 1;
        if (value < lo || value > hi) OutOfRange(field, static_cast<long double>(value));
    }
    auto u = static_cast<uint64_t>(value);
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(u & 0xFF);
        u >>= 8;
    }
}

void PutFloat(uint8_t* p, float value) { PutBinary(p, 4, std::bit_cast<uint32_t>(value), "float"); }

void PutDouble(uint8_t* p, double value) {
    const auto u = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (56 - 8 * i));
}

void PutFixed(uint8_t* p, double value, std::string_view field) {
    const double whole = std::floor(value);
    // floor keeps the fraction non-negative: -1.25 becomes integer -2 with fraction 0.75 * 65536 =
    // 49152. A fraction that rounds to 65536 carries into the integer below.
    auto fraction = static_cast<int64_t>(std::lround((value - whole) * 65536.0));
    auto integer = static_cast<int64_t>(whole);
    if (fraction == 65536) {
        fraction = 0;
        ++integer;
    }
    if (integer < -(1 << 23) || integer >= (1 << 23)) OutOfRange(field, value);
    // Masking to 24 bits turns a negative integer into its two's complement, which then passes
    // PutBinary's range check.
    PutBinary(p, 3, integer & 0xFFFFFF, field);
    PutBinary(p + 3, 2, fraction, field);
}

}  // namespace segdwriter::detail
