#include "fields/short_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fields/text_rules.h"

namespace varnel {

namespace {

// A float is read back exactly from 9 significant digits.
constexpr int kMostDigits = 9;

// "1.2E+07" as "1.2E7", "2E-08" as "2E-8".
std::string Compact(const std::string& t) {
    const std::size_t e = t.find('E');
    if (e == std::string::npos) return t;
    std::string exp = t.substr(e + 1);
    const bool negative = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    return t.substr(0, e + 1) + (negative ? "-" : "") + exp;
}

// The value rounded to `digits` significant digits, spelled the usual way, with a short
// exponent, and as a whole mantissa with an exponent ("12E3").
std::vector<std::string> Spellings(double value, int digits) {
    const std::string usual = NumberText(value, digits);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(value));
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'E'; ++p)
        if (*p != '.') mantissa += *p;
    int exp = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    exp -= static_cast<int>(mantissa.size()) - 1;
    std::string whole = (value < 0 ? "-" : "") + mantissa;
    if (exp != 0) whole += "E" + std::to_string(exp);
    return {usual, Compact(usual), whole};
}

bool SameValue(const std::string& text, double value) {
    return static_cast<float>(TextValue(text)) == static_cast<float>(value);
}

// Fewer characters, or as many without an exponent (".005" rather than "5E-3").
bool Shorter(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a.find('E') == std::string::npos && b.find('E') != std::string::npos;
}

}  // namespace

std::optional<std::string> ShortNumberText(double value, std::size_t width) {
    if (!std::isfinite(value)) return std::nullopt;
    std::optional<std::string> best;
    for (int digits = 1; digits <= kMostDigits; ++digits)
        for (const std::string& s : Spellings(value, digits))
            if (s.size() <= width && SameValue(s, value) && (!best || Shorter(s, *best))) best = s;
    return best;
}

std::string NearestShortNumberText(double value, std::size_t width) {
    if (!std::isfinite(value)) return {};
    for (int digits = kMostDigits; digits >= 1; --digits) {
        std::string best;
        for (const std::string& s : Spellings(value, digits))
            if (s.size() <= width && (best.empty() || Shorter(s, best))) best = s;
        if (!best.empty()) return best;
    }
    return {};
}

}  // namespace varnel
