// The field converters, the two text rules and the small text helpers, one per input
// (chosen by the first byte), on counts and values the input picks, negative ones included.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "check.h"
#include "fields/text_rules.h"
#include "targets.h"
#include "varnel/fields.h"
#include "varnel/helpers.h"

namespace varnel::fuzz::field_convert {
namespace {

bool AllOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kDigits[] = "0123456789";

// A count the caller might pass for a buffer of n bytes: usually within it, sometimes
// negative or zero.
std::int32_t CountFor(Input& in, std::size_t n) {
    // The byte is read as signed, so 128 to 255 come back as -128 to -1 unclipped (200 gives -56);
    // a non-negative count is clipped to n, so 100 with n = 40 gives 40.
    const auto c = static_cast<std::int8_t>(in.Byte());
    if (c < 0) return c;
    return static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(c), n));
}

// Text arguments come as NUL-terminated copies in exactly sized blocks.
std::string TextArg(Input& in) {
    // The first byte gives the length and the bytes after it the text.
    const std::vector<std::uint8_t> bytes = in.Take(in.Byte());
    std::string s(bytes.begin(), bytes.end());
    // The text is cut at its first NUL, so its size is what strlen gives on c_str().
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    return s;
}

void ByteConverters(int op, Input& in) {
    // The count's own byte is still unread, so the count is clipped to the bytes that follow it;
    // an empty input leaves 0.
    const std::size_t available = in.Left() > 0 ? in.Left() - 1 : 0;
    const std::int32_t n = CountFor(in, available);
    const std::vector<std::uint8_t> rest = in.Rest();
    const ExactBytes bytes(rest.data(), rest.size(), rest.size());
    const std::uint8_t* p = bytes.get();
    // The ops share one count and one block of the remaining bytes, so a count larger than the
    // input can only come from a negative byte.
    switch (op) {
        case 0: {
            const std::string t = CheckTextOut(
                "BCD2STRINGA", [&](char* o, std::int32_t s) { return BCD2STRINGA(p, n, o, s); });
            // Each byte gives two hex digits, and a negative count gives empty text: n = -3
            // becomes max(-3, 0) = 0, so t must be "".
            FUZZ_CHECK(
                t.size() == 2 * static_cast<std::size_t>(std::max(n, 0)) && AllOf(t, kHexDigits),
                "BCD2STRINGA gives " + t);
            break;
        }
        case 1: {
            const std::string t = CheckTextOut(
                "BCD2STRINGAD", [&](char* o, std::int32_t s) { return BCD2STRINGAD(p, n, o, s); });
            FUZZ_CHECK(!t.empty() && t.size() < 32, "BCD2STRINGAD gives " + t);
            break;
        }
        case 2:
            // The count goes by address, as these converters take it.
            CheckTextOut("bcd2string",
                         [&](char* o, std::int32_t s) { return bcd2string(p, &n, o, s); });
            break;
        case 3: {
            // An odd count picks "1" and an even one " 1 "; -3 % 2 is -1, which is true, so odd
            // negative counts also pick "1".
            const std::string order = n % 2 ? "1" : " 1 ";
            CheckTextOut("BCD2STRINGD", [&](char* o, std::int32_t s) {
                return BCD2STRINGD(p, &n, order.c_str(), o, s);
            });
            break;
        }
        case 4: {
            const std::string t =
                CheckTextOut("CFBIN", [&](char* o, std::int32_t s) { return CFBIN(p, n, o, s); });
            // Above 9 bytes the text must be exactly "Too Big".
            if (n > 9) FUZZ_CHECK(t == "Too Big", "CFBIN of " + std::to_string(n) + " bytes");
            if (n >= 1 && n <= 9) {
                FUZZ_CHECK(!t.empty() && AllOf(t, kDigits), "CFBIN gives " + t);
                std::uint64_t v = 0;
                // The value is built big-endian; bytes 01 00 give 256, so t must be "256".
                for (std::int32_t i = 0; i < n && i < 8; ++i) v = (v << 8) | p[i];
                // The exact value is compared only when it fits a non-negative 32-bit number: up
                // to 3 bytes, or 4 with the top bit clear.
                if (n <= 3 || (n == 4 && p[0] < 0x80))
                    FUZZ_CHECK(t == std::to_string(v), "CFBIN gives " + t);
            }
            break;
        }
        case 5: {
            // CFBINLONG returns a number rather than text: above 5 bytes it must be 2147483647,
            // and it is never negative.
            const std::int32_t v = CFBINLONG(p, n);
            if (n > 5) FUZZ_CHECK(v == 2147483647, "CFBINLONG beyond 5 bytes");
            FUZZ_CHECK(v >= 0, "CFBINLONG gives " + std::to_string(v));
            break;
        }
        case 6: {
            const std::string t =
                CheckTextOut("CFBINP", [&](char* o, std::int32_t s) { return CFBINP(p, n, o, s); });
            // Above 9 bytes CFBINP must give empty text, where CFBIN gives "Too Big".
            if (n > 9) FUZZ_CHECK(t.empty(), "CFBINP of " + std::to_string(n) + " bytes");
            break;
        }
        default:
            break;
    }
}

void FixedConverters(int op, Input& in) {
    // Take may give fewer than 8 bytes near the end of the input, which the size tests on raw
    // below allow for; the three blocks give each converter a 2-, 4- or 8-byte view of the same
    // bytes.
    const std::vector<std::uint8_t> raw = in.Take(8);
    const ExactBytes b2(raw.data(), raw.size(), 2), b4(raw.data(), raw.size(), 4),
        b8(raw.data(), raw.size(), 8);
    switch (op) {
        case 7: {
            const std::string t = CheckTextOut(
                "REVNUM", [&](char* o, std::int32_t s) { return REVNUM(b2.get(), o, s); });
            // The two bytes print as "first.second": 03 01 gives "3.1".
            FUZZ_CHECK(t == std::to_string(b2.get()[0]) + "." + std::to_string(b2.get()[1]),
                       "REVNUM gives " + t);
            break;
        }
        case 8: {
            const std::string t = CheckTextOut(
                "BIGSINGLE", [&](char* o, std::int32_t s) { return BIGSINGLE(b4.get(), o, s); });
            FUZZ_CHECK(!t.empty() && t.size() <= 16, "BIGSINGLE gives " + t);
            break;
        }
        case 9: {
            const std::string t = CheckTextOut(
                "BIGINTEGER", [&](char* o, std::int32_t s) { return BIGINTEGER(b2.get(), o, s); });
            // Big-endian signed 16 bits: FF FE is 0xFFFE, which is -2.
            const auto v = static_cast<std::int16_t>((b2.get()[0] << 8) | b2.get()[1]);
            FUZZ_CHECK(t == std::to_string(v), "BIGINTEGER gives " + t);
            break;
        }
        case 10: {
            const std::string t = CheckTextOut(
                "BIGDOUBLE", [&](char* o, std::int32_t s) { return BIGDOUBLE(b8.get(), o, s); });
            FUZZ_CHECK(!t.empty() && t.size() <= 24, "BIGDOUBLE gives " + t);
            break;
        }
        case 11: {
            // Year and day are big-endian signed 16-bit values from the first four bytes, or 0
            // when the input runs short.
            const auto year =
                static_cast<std::int16_t>((raw.size() > 1 ? raw[0] << 8 | raw[1] : 0));
            const auto day = static_cast<std::int16_t>(raw.size() > 3 ? raw[2] << 8 | raw[3] : 0);
            // The copies let the check below see whether datefromjulian wrote through its pointer
            // arguments.
            const std::int16_t y0 = year, d0 = day;
            const std::string t = CheckTextOut("datefromjulian", [&](char* o, std::int32_t s) {
                return datefromjulian(&year, &day, o, s);
            });
            FUZZ_CHECK(year == y0 && day == d0, "datefromjulian changed its arguments");
            // The month is always one of the twelve: "-MM-" before the day of the month
            // (which may be 0 or negative, and so carry a sign of its own).
            std::size_t dash = t.rfind('-');
            // When the day is negative, the last dash is its sign: in "1999-02--3" rfind finds
            // index 8, t[7] is '-', so dash becomes 7 and t[4] is the month's opening dash.
            if (dash != std::string::npos && dash > 0 && t[dash - 1] == '-') --dash;
            FUZZ_CHECK(dash != std::string::npos && dash >= 3 && t[dash - 3] == '-',
                       "datefromjulian gives " + t);
            // The two characters before the dash are the month, "02" in that example.
            const int month = std::stoi(t.substr(dash - 2, 2));
            FUZZ_CHECK(month >= 1 && month <= 12, "datefromjulian gives " + t);
            break;
        }
        case 12: {
            const auto month = static_cast<std::int16_t>(raw.size() > 1 ? raw[0] << 8 | raw[1] : 0);
            const std::string t = CheckTextOut(
                "getmonth", [&](char* o, std::int32_t s) { return getmonth(&month, o, s); });
            // The name is always three letters, and it is "bad" exactly when the month is outside
            // 1 to 12.
            FUZZ_CHECK(t.size() == 3 && (t == "bad") == (month < 1 || month > 12),
                       "getmonth gives " + t);
            break;
        }
        default:
            break;
    }
}

// NumberText and TextValue: any double survives the round trip at 15 digits; any text is
// read without harm.
void TextRules(Input& in) {
    const std::uint32_t hi = in.U32(), lo = in.U32();
    // The two halves form the double's bit pattern, so NaNs, infinities and subnormals all occur.
    const std::uint64_t bits = (std::uint64_t{hi} << 32) | lo;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // Precision runs from 1 to 17 digits.
    const int digits = 1 + in.Byte() % 17;
    const std::string t = NumberText(v, digits);
    FUZZ_CHECK(!t.empty() && t.size() <= 26 && t[0] != ' ', "NumberText gives " + t);
    // (Within the range: near the largest double, rounding to 15 digits may round past it.)
    if (std::fabs(v) < 1e308) {
        // NaN and the infinities fail the test above, so only finite values take this round trip,
        // with relative error at most 1e-14.
        const std::string full = NumberText(v, kDoubleDigits);
        const double back = TextValue(full);
        FUZZ_CHECK(std::fabs(back - v) <= std::fabs(v) * 1e-14,
                   "NumberText " + full + " reads back as " + NumberText(back));
    }
    const std::vector<std::uint8_t> rest = in.Rest();
    // The rest of the input is read as free text; only its return matters.
    const std::string text(rest.begin(), rest.end());
    (void)TextValue(text);
}

void Helpers(int op, Input& in) {
    switch (op) {
        case 14: {
            const std::string path = TextArg(in);
            const std::string t = CheckTextOut(
                "PATHFROM", [&](char* o, std::int32_t s) { return PATHFROM(path.c_str(), o, s); });
            // PATHFROM's result must be a leading part of the path; an empty result passes.
            FUZZ_CHECK(path.compare(0, t.size(), t) == 0, "PATHFROM gives " + t);
            break;
        }
        case 15: {
            // The width is any 32-bit value, negative included.
            const std::int32_t width = static_cast<std::int32_t>(in.U32());
            const std::int32_t textSize = in.Byte();
            const std::string text = TextArg(in);
            // The buffer is sized by the byte exactly (0 to 255); with 0 nothing is written and
            // PADOUT gets a zero size.
            std::unique_ptr<char[]> buf(new char[static_cast<std::size_t>(textSize)]);
            if (textSize > 0) {
                // At most textSize - 1 bytes are copied, leaving room for the terminator.
                const std::size_t n = std::min<std::size_t>(text.size(), textSize - 1);
                std::memcpy(buf.get(), text.data(), n);
                buf[n] = '\0';
            }
            const std::int32_t length = PADOUT(buf.get(), textSize, &width);
            // The length must stay below the buffer size (0 for an empty buffer) and match the
            // text PADOUT leaves.
            FUZZ_CHECK(length >= 0 && (textSize == 0 ? length == 0 : length < textSize),
                       "PADOUT gives " + std::to_string(length));
            if (textSize > 0)
                FUZZ_CHECK(std::strlen(buf.get()) == static_cast<std::size_t>(length),
                           "PADOUT's text and length differ");
            break;
        }
        case 16: {
            const auto h = static_cast<std::int32_t>(in.U32()),
                       l = static_cast<std::int32_t>(in.U32()),
                       s = static_cast<std::int32_t>(in.U32());
            // Any hue, lightness and saturation, negative or huge, must give a 24-bit colour.
            const std::int32_t rgb = HLSTORGB(&h, &l, &s);
            FUZZ_CHECK(rgb >= 0 && rgb <= 0xFFFFFF, "HLSTORGB gives " + std::to_string(rgb));
            const float first = in.Float(), second = in.Float();
            // Any two floats, NaN and infinities included, must give a finite positive step.
            const float step = CHOOSESTEP(&first, &second);
            FUZZ_CHECK(std::isfinite(step) && step > 0, "CHOOSESTEP gives " + NumberText(step));
            break;
        }
        default:
            break;
    }
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    // The byte modulo 17 picks one op: 0 to 6 count-driven converters, 7 to 12 fixed-width
    // converters, 13 the text rules, 14 to 16 the helpers; byte 17 wraps to op 0.
    const int op = in.Byte() % 17;
    if (op <= 6)
        ByteConverters(op, in);
    else if (op <= 12)
        FixedConverters(op, in);
    else if (op == 13)
        TextRules(in);
    else
        Helpers(op, in);
}

}  // namespace varnel::fuzz::field_convert
