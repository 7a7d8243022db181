// The two text rules every decoder shares: how a number becomes text and how a decoded
// text field is read back as a number.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// Significant digits of NumberText: values from a 32-bit float use 7, all others 15.
inline constexpr int kSingleDigits = 7;
inline constexpr int kDoubleDigits = 15;

// A number as text: rounded to `digits` significant digits, no leading blank, no zero
// before the point (.25, -.5), trailing zeros dropped, exponent form (1.234568E+07,
// 2E-08) once the plain form would need more than `digits` digits either side of the point.
std::string NumberText(double value, int digits = kDoubleDigits);

// The numeric value of a text: leading blanks skipped, then sign, digits, point, digits
// and exponent (E or D) as far as they fit; "&h" introduces hexadecimal digits read into
// an unsigned 64-bit integer. Anything unreadable gives 0.
double TextValue(std::string_view text);

// A text without its leading and trailing blanks (the form in which code fields are
// compared with their tables and labels are stored).
inline std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// TextValue of a fixed-width record field (which need not be terminated).
template <std::size_t N>
double TextValue(const char (&field)[N]) {
    return TextValue(std::string_view(field, N));
}

}  // namespace varnel
