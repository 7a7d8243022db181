/*
 * Tests the exported field converters, number text, date helpers and record field writers against
 * fixed inputs. Each converter is called through Text, which gives it a 128-byte buffer and checks
 * that the returned length equals the text written. Every case therefore also checks the
 * snprintf-like length rule. Table cases run in loops with the input streamed into the failure
 * message, so a failing row is named. Byte vectors are given most significant byte first, as the
 * expected values show.
 */
#include "fields/field_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "varnel.h"

using varnel::NumberText;
using varnel::TextValue;

namespace {

using Bytes = std::vector<uint8_t>;

// Accepts any callable taking (char*, int32_t). The length check holds only when the whole text
// fits in 128 bytes.
template <typename F>
std::string Text(F f) {
    char buf[128];
    const int32_t n = f(buf, static_cast<int32_t>(sizeof buf));
    EXPECT_EQ(n, static_cast<int32_t>(std::string(buf).size()));
    return buf;
}

// A byte count as the int32_t the C interface takes.
int32_t N(const Bytes& b) { return static_cast<int32_t>(b.size()); }

}  // namespace

// Pairs of rows show where the plain form gives way to an exponent: 2e-8 is 2E-08 at 7 digits but
// .00000002 at 15.
TEST(NumberText, PlainAndExponentForms) {
    struct Case {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {0, 7, "0"},
        {12, 7, "12"},
        {1.5, 7, "1.5"},
        {0.25, 15, ".25"},
        {-0.5, 15, "-.5"},
        {1234567, 7, "1234567"},
        {0.0000012, 7, ".0000012"},
        {12345678, 7, "1.234568E+07"},
        {2e-8, 7, "2E-08"},
        {2e-8, 15, ".00000002"},
        {1200, 15, "1200"},
        {-2.5, 7, "-2.5"},
        {1e15, 15, "1E+15"},
        {123456789012345.0, 15, "123456789012345"},
        {9999999.6, 7, "1E+07"},
        {0.1f, 7, ".1"},
        {4294967295.0, 15, "4294967295"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.v, c.digits), c.text) << c.v;
}

// Leading blanks are skipped, and &h or &H starts a hex number. d works like E ("2d1" is 20), and
// an exponent without digits is ignored ("3e-" is 3). Text with no number, NUL bytes included,
// reads as 0.
TEST(TextValue, ReadsTheLongestNumberPrefix) {
    struct Case {
        std::string text;
        double v;
    } cases[] = {
        {"12  ", 12},
        {"1A", 1},
        {"FF", 0},
        {"060", 60},
        {"0.25", 0.25},
        {"   ", 0},
        {"", 0},
        {std::string(4, '\0'), 0},
        {"&h0080", 128},
        {"&hFF", 255},
        {"&h8000", 32768},
        {"&hFFFFFFFF", 4294967295.0},
        {"  -1.5E2x", -150},
        {"2d1", 20},
        {"1E", 1},
        {"+.5", 0.5},
        {".", 0},
        {"&HfF", 255},
        {"-", 0},
        {"3e-", 3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextValue(c.text), c.v) << '"' << c.text << '"';
}

// BCD2STRINGA writes each nibble as a hex digit, so non-decimal nibbles show as letters.
// BCD2STRINGAD reads the bytes as one binary number: 01 2C is 300.
TEST(FieldConverters, HexAndBcdTexts) {
    const Bytes b0001{0x00, 0x01}, bFFFF{0xFF, 0xFF}, b8A{0x8A}, b012C{0x01, 0x2C};
    auto a = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return BCD2STRINGA(b.data(), N(b), o, s); });
    };
    auto ad = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return BCD2STRINGAD(b.data(), N(b), o, s); });
    };
    EXPECT_EQ(a(b0001), "0001");
    EXPECT_EQ(a(bFFFF), "FFFF");
    EXPECT_EQ(a(b8A), "8A");
    EXPECT_EQ(a({0x20, 0x05}), "2005");
    EXPECT_EQ(ad({0x00, 0x00}), "0");
    EXPECT_EQ(ad({0xFF}), "255");
    EXPECT_EQ(ad(b012C), "300");

    const Bytes b1C{0x1C};
    int32_t one = 1, zero = 0, two = 2;
    // bcd2string writes each nibble in decimal, so 0x1C gives 1 then 12. A count of zero gives
    // empty text.
    EXPECT_EQ(Text([&](char* o, int32_t s) { return bcd2string(b1C.data(), &one, o, s); }), "112");
    EXPECT_EQ(Text([&](char* o, int32_t s) { return bcd2string(b1C.data(), &zero, o, s); }), "");

    const Bytes b2C01{0x2C, 0x01};
    auto d = [&](const char* order, int32_t* n) {
        return Text([&](char* o, int32_t s) { return BCD2STRINGD(b2C01.data(), n, order, o, s); });
    };
    // The order text picks the byte order. "1" reads 2C 01 low byte first as 0x012C = 300, and "0"
    // reads 0x2C01 = 11265. Surrounding blanks are ignored.
    EXPECT_EQ(d("1", &two), "300");
    EXPECT_EQ(d(" 1 ", &two), "300");
    EXPECT_EQ(d("0", &two), "11265");
    EXPECT_EQ(d("1", &zero), "0");
}

TEST(FieldConverters, BinaryIntegers) {
    auto cfbin = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return CFBIN(b.data(), N(b), o, s); });
    };
    EXPECT_EQ(cfbin({0x00, 0x00, 0x65}), "101");
    EXPECT_EQ(cfbin({0, 0, 0}), "0");
    // Ten bytes are refused while nine still convert.
    EXPECT_EQ(cfbin(Bytes(10, 1)), "Too Big");
    // Values a 32-bit accumulator cannot hold come out true.
    EXPECT_EQ(cfbin({0x80, 0, 0, 0}), "2147483648");
    EXPECT_EQ(cfbin({0xFF, 0xFF, 0xFF, 0xFF}), "4294967295");
    EXPECT_EQ(cfbin(Bytes(9, 0xFF)), "4722366482869645213695");

    const Bytes six(6, 0), big{0x80, 0, 0, 0}, small{0x01, 0x02};
    // 2147483647 comes back both for more than four bytes, even all zero, and for a value above it
    // such as 0x80000000.
    EXPECT_EQ(CFBINLONG(six.data(), 6), 2147483647);
    EXPECT_EQ(CFBINLONG(small.data(), 2), 258);
    EXPECT_EQ(CFBINLONG(big.data(), 4), 2147483647);

    auto p = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return CFBINP(b.data(), N(b), o, s); });
    };
    // The last two bytes are the fraction, each nibble in decimal, after a binary whole part. 00
    // 01 2C | 12 50 gives 300 and .1250, and 01 | 1C AF gives 1 and 1, 12, 10, 15. One byte or ten
    // give empty text.
    EXPECT_EQ(p({0x00, 0x01, 0x2C, 0x12, 0x50}), "300.1250");
    EXPECT_EQ(p({0x80, 0x00}), "0.8000");
    EXPECT_EQ(p({0x00, 0x01, 0x2C, 0x00, 0x00}), "300.0000");
    EXPECT_EQ(p({0x01, 0x1C, 0xAF}), "1.1121015");
    EXPECT_EQ(p(Bytes(10, 0)), "");
    EXPECT_EQ(p({0x01}), "");
}

TEST(FieldConverters, FloatsIntegersRevisions) {
    auto single = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return BIGSINGLE(b.data(), o, s); });
    };
    // Big-endian IEEE values go through NumberText, so 3D CC CC CD, the float nearest 0.1, prints
    // as .1.
    EXPECT_EQ(single({0x3F, 0x80, 0, 0}), "1");
    EXPECT_EQ(single({0xC0, 0x20, 0, 0}), "-2.5");
    EXPECT_EQ(single({0x3D, 0xCC, 0xCC, 0xCD}), ".1");

    const Bytes dbl{0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A};
    EXPECT_EQ(Text([&](char* o, int32_t s) { return BIGDOUBLE(dbl.data(), o, s); }), ".1");

    auto i16 = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return BIGINTEGER(b.data(), o, s); });
    };
    // Two bytes in two's complement.
    EXPECT_EQ(i16({0xFF, 0xFE}), "-2");
    EXPECT_EQ(i16({0x80, 0x00}), "-32768");

    auto rev = [](const Bytes& b) {
        return Text([&](char* o, int32_t s) { return REVNUM(b.data(), o, s); });
    };
    // The first byte is the major number and the second the minor.
    EXPECT_EQ(rev({0x02, 0x01}), "2.1");
    EXPECT_EQ(rev({0x01, 0x00}), "1.0");
    EXPECT_EQ(rev({0x02, 0x00}), "2.0");
}

// A null byte pointer is refused (-1, empty text) by every converter, never read.
TEST(FieldConverters, NullBytesAreRefused) {
    // Static, so the capture-less lambdas can take its address and still convert to plain function
    // pointers.
    static const int32_t four = 4;
    using Converter = int32_t (*)(char*, int32_t);
    const Converter converters[] = {
        [](char* o, int32_t s) { return BCD2STRINGA(nullptr, 4, o, s); },
        [](char* o, int32_t s) { return BCD2STRINGAD(nullptr, 4, o, s); },
        [](char* o, int32_t s) { return bcd2string(nullptr, &four, o, s); },
        [](char* o, int32_t s) { return BCD2STRINGD(nullptr, &four, "1", o, s); },
        [](char* o, int32_t s) { return CFBIN(nullptr, 4, o, s); },
        [](char* o, int32_t s) { return CFBINP(nullptr, 4, o, s); },
        [](char* o, int32_t s) { return REVNUM(nullptr, o, s); },
        [](char* o, int32_t s) { return BIGSINGLE(nullptr, o, s); },
        [](char* o, int32_t s) { return BIGINTEGER(nullptr, o, s); },
        [](char* o, int32_t s) { return BIGDOUBLE(nullptr, o, s); },
    };
    for (std::size_t i = 0; i < std::size(converters); ++i) {
        char out[8] = "xxxxxxx";
        // -1 comes back with a buffer or without one, and a given buffer is emptied, not left as
        // it was.
        EXPECT_EQ(converters[i](out, 8), -1) << i;
        EXPECT_STREQ(out, "") << i;
        EXPECT_EQ(converters[i](nullptr, 0), -1) << i;
    }
    EXPECT_EQ(CFBINLONG(nullptr, 4), -1);
    EXPECT_EQ(CFBINLONG(nullptr, 0), -1);
}

// Two-digit years up to 70 are 20xx and from 71 are 19xx. The day of the month has no leading
// zero, and day 0 gives 01-0. A day past the year's end stays at 12-31, and 72 is a leap year. The
// year and day passed by pointer stay unchanged.
TEST(DateHelpers, JulianDatesAndMonths) {
    struct Case {
        int16_t year, day;
        const char* text;
    } cases[] = {
        {5, 32, "2005-02-1"},   {99, 365, "1999-12-31"}, {8, 366, "2008-12-31"},
        {5, 0, "2005-01-0"},    {70, 1, "2070-01-1"},    {71, 60, "1971-03-1"},
        {72, 60, "1972-02-29"}, {5, 400, "2005-12-31"},  {0, 59, "2000-02-28"},
    };
    for (const auto& c : cases) {
        int16_t y = c.year, d = c.day;
        EXPECT_EQ(Text([&](char* o, int32_t s) { return datefromjulian(&y, &d, o, s); }), c.text);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(d, c.day);
    }
    // Months outside 1 to 12 give "bad".
    for (int16_t m : {0, 1, 12, 13}) {
        const char* want = m == 1 ? "Jan" : m == 12 ? "Dec" : "bad";
        EXPECT_EQ(Text([&](char* o, int32_t s) { return getmonth(&m, o, s); }), want);
    }
}

TEST(TextOut, TruncatesLikeSnprintf) {
    const Bytes b{0x12, 0x34, 0x56};
    char small[4] = {'x', 'x', 'x', 'x'};
    // The full length, 6, comes back though only 3 digits fit. A null buffer of size 0 is only
    // measured.
    EXPECT_EQ(BCD2STRINGA(b.data(), 3, small, 4), 6);
    EXPECT_STREQ(small, "123");
    EXPECT_EQ(BCD2STRINGA(b.data(), 3, nullptr, 0), 6);
}

TEST(RecordField, PadsAndCuts) {
    char f[5];
    varnel::SetField(f, "ab");
    EXPECT_EQ(std::string(f, 5), "ab   ");
    varnel::SetField(f, "abcdefg");
    EXPECT_EQ(std::string(f, 5), "abcde");
    EXPECT_EQ(varnel::FieldText(f), "abcde");
}

TEST(RecordField, NumbersTooWideAreMarkedNotCut) {
    char f[6];
    varnel::SetNumberField(f, "-1");
    EXPECT_EQ(std::string(f, 6), "-1    ");
    varnel::SetNumberField(f, "999999");
    EXPECT_EQ(std::string(f, 6), "999999");
    varnel::SetNumberField(f, "16777215");
    EXPECT_EQ(std::string(f, 6), "******");
    EXPECT_EQ(TextValue(f), 0);  // unreadable as a number, never read as 167772
}

TEST(FieldConverters, SignedAndFixedPoint) {
    // The top bit of the first byte gives the sign, for up to eight bytes. Nine bytes give empty
    // text.
    EXPECT_EQ(varnel::SignedText(Bytes{0xFF, 0xFF, 0xFF}.data(), 3), "-1");
    EXPECT_EQ(varnel::SignedText(Bytes{0x80, 0x00, 0x00}.data(), 3), "-8388608");
    EXPECT_EQ(varnel::SignedText(Bytes{0x7F, 0xFF, 0xFF}.data(), 3), "8388607");
    EXPECT_EQ(varnel::SignedText(Bytes{0x00, 0x01, 0x2C}.data(), 3), "300");
    EXPECT_EQ(varnel::SignedText(Bytes(8, 0xFF).data(), 8), "-1");
    EXPECT_EQ(varnel::SignedText(Bytes(9, 0).data(), 9), "");

    // The fraction adds to the signed whole part. Results are rounded to the width given, with
    // trailing zeros trimmed down to one after the point.
    const struct {
        Bytes bytes;  // 3 bytes of integer, 2 of fraction
        const char* text;
    } cases[] = {
        {{0x00, 0x00, 0x01, 0x00, 0x00}, "1.0"},
        {{0x00, 0x04, 0x57, 0x00, 0x00}, "1111.0"},
        {{0x00, 0x04, 0x57, 0x80, 0x00}, "1111.5"},
        {{0xFF, 0xFF, 0xFF, 0x80, 0x00}, "-0.5"},  // -1 + 0.5
        {{0xFF, 0xFF, 0xFF, 0x00, 0x00}, "-1.0"},
        {{0x00, 0x00, 0x00, 0x00, 0x01}, "0.00001526"},  // 1/65536 rounded to 10 characters
        {{0x00, 0x00, 0x01, 0x86, 0xA0}, "1.52587891"},
        {{0x80, 0x00, 0x00, 0x00, 0x00}, "-8388608.0"},
        {{0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, "8388608.0"},  // 8388607.99998 to one digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(varnel::FixedPointText(c.bytes.data(), 3, 10), c.text) << c.text;
    // A width of 40 leaves room for 1/65536 exactly, without rounding.
    EXPECT_EQ(varnel::FixedPointText(Bytes{0, 0, 0, 0, 1}.data(), 3, 40), "0.0000152587890625");
}
