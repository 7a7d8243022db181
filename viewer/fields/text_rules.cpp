/*
 * Implements the shared number/text rules. NumberText rounds once through printf's %E form, then
 * rebuilds the digits as plain text or exponent text. TextValue scans by hand for the longest
 * readable number, with D exponents and &h hexadecimal, and has strtod convert only the collected
 * text.
 */
#include "fields/text_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace varnel {

std::string NumberText(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    if (value == 0) return "0";
    // Clamped to 1..17; 17 significant digits are enough to tell any two doubles apart.
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;

    // Round once to the wanted significant digits; the E-format gives them and the exponent.
    char buf[64];
    // For 1234.5 with 15 digits buf is 1.23450000000000E+03: mant loses the point and its trailing
    // zeros to become "12345", exp is 3 and sig 5, so the plain form is 1234.5.
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(value));
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'E'; ++p)
        if (*p != '.') mant += *p;
    const int exp = std::atoi(p + 1);
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
    const int sig = static_cast<int>(mant.size());

    std::string out = value < 0 ? "-" : "";
    // Digits the plain form needs on each side of the point: 0.00025 is 2.5E-04, so after is 3
    // zeros plus 2 digits = 5, giving .00025.
    const int before = exp >= 0 ? exp + 1 : 0;
    const int after = exp >= 0 ? std::max(0, sig - (exp + 1)) : (-exp - 1) + sig;
    if (before <= digits && after <= digits) {
        if (exp >= 0) {
            out += mant.substr(0, std::min(sig, exp + 1));
            // Zeros fill the places up to the point, as for 1200 (mant "12", exp 3).
            if (sig < exp + 1) out.append(exp + 1 - sig, '0');
            if (after > 0) out += "." + mant.substr(exp + 1);
        } else {
            out += ".";
            out.append(-exp - 1, '0');
            out += mant;
        }
        return out;
    }
    out += mant[0];
    if (sig > 1) out += "." + mant.substr(1);
    char e[16];
    // The exponent has a sign and at least two digits: E+07, E-08.
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + e;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

double TextValue(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    // Hex digits are read until the first other character; past 16 digits the high ones shift out
    // of the 64-bit value.
    if (t.size() - i >= 2 && t[i] == '&' && (t[i + 1] == 'h' || t[i + 1] == 'H')) {
        std::uint64_t v = 0;
        for (i += 2; i < t.size(); ++i) {
            const int d = hexDigit(t[i]);
            if (d < 0) break;
            v = (v << 4) | static_cast<std::uint64_t>(d);
        }
        return static_cast<double>(v);
    }

    // Collect the longest readable prefix, then let strtod convert exactly that.
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
    bool any = false;
    while (i < t.size() && isDigit(t[i])) num += t[i++], any = true;
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && isDigit(t[i])) num += t[i++], any = true;
    }
    // A sign or point with no digits reads as 0.
    if (!any) return 0;
    // The exponent, D taken as E, is used only when digits follow, so "2E" reads as 2 and "12D3"
    // as 12000.
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exp = "E";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
        const std::size_t digitsAt = j;
        while (j < t.size() && isDigit(t[j])) exp += t[j++];
        if (j > digitsAt) num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

}  // namespace varnel
