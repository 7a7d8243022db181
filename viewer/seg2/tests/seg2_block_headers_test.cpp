/*
 * Tests DECODESEG2FILEHEADER and DECODESEG2TRACEHEADER, which turn the fixed bytes of a file
 * descriptor and a trace descriptor into records of text fields. Each record starts filled by
 * Marked, so EXPECT_UNTOUCHED shows which fields a decoder leaves alone and EXPECT_FIELD checks
 * the text it writes. The cases cover both byte orders, numbers wider than their fields, format
 * codes, which fields are written before a failure, and null arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fields/tests/record_testing.h"
#include "varnel.h"

using rectest::Marked;

namespace {

using FileHeaderBytes = std::array<uint8_t, 14>;
using TraceHeaderBytes = std::array<uint8_t, 13>;

}  // namespace

TEST(Seg2FileHeader, ByteOrderFollowsTheBlockIdentifier) {
    // Revision 1, trace pointer block 528, 60 traces, string terminator 1 byte NUL, line
    // terminator 1 byte LF: the same values in both byte orders.
    const FileHeaderBytes little = {0x55, 0x3A, 0x01, 0x00, 0x10, 0x02, 0x3C,
                                    0x00, 1,    0,    0,    1,    10,   0};
    // Each 2-byte number swaps its bytes (528 = 0x0210, 60 = 0x003C). The single-byte terminator
    // sizes and characters stay the same.
    const FileHeaderBytes big = {0x3A, 0x55, 0x00, 0x01, 0x02, 0x10, 0x00, 0x3C, 1, 0, 0, 1, 10, 0};
    // A little-endian file expects sign "1" and name "PC", a big-endian one "-" and "UNIX". The
    // identifier text keeps the bytes in stored order.
    for (const auto& [bytes, id, sign, order] :
         {std::tuple{little, "553A", "1", "PC"}, std::tuple{big, "3A55", "-", "UNIX"}}) {
        auto r = Marked<SEG2FILEHEADERREC>();
        EXPECT_EQ(DECODESEG2FILEHEADER(bytes.data(), &r), 0);
        EXPECT_FIELD(r.BlockId, id);
        // The revision is shown with four zero-padded digits.
        EXPECT_FIELD(r.RevisionNumber, "0001");
        EXPECT_FIELD(r.TracePointerBlockSize, "528");
        EXPECT_FIELD(r.TraceCount, "60");
        EXPECT_FIELD(r.StringTermSize, "1");
        EXPECT_FIELD(r.StringTermChar1, "0");
        EXPECT_FIELD(r.StringTermChar2, "0");
        EXPECT_FIELD(r.LineTermSize, "1");
        EXPECT_FIELD(r.LineTermChar1, "10");
        EXPECT_FIELD(r.LineTermChar2, "0");
        EXPECT_UNTOUCHED(r.Filler28);
        EXPECT_FIELD(r.ByteOrderSign, sign);
        EXPECT_FIELD(r.ByteOrder, order);
        // These hold the terminator characters themselves (NUL NUL, LF NUL), not their decimal
        // codes.
        EXPECT_EQ(rectest::Field(r.StringTerminator), std::string("\0\0", 2));
        EXPECT_EQ(rectest::Field(r.LineTerminator), std::string("\n\0", 2));
        EXPECT_UNTOUCHED(r.ErrorText);
    }
}

TEST(Seg2FileHeader, NotSeg2LeavesAllButTheIdentifier) {
    // Only the identifier is invalid, so the failure can come from that check alone.
    const FileHeaderBytes bytes = {0x12, 0x34, 1, 0, 16, 2, 60, 0, 1, 0, 0, 1, 10, 0};
    auto r = Marked<SEG2FILEHEADERREC>();
    EXPECT_EQ(DECODESEG2FILEHEADER(bytes.data(), &r), -1);
    EXPECT_FIELD(r.BlockId, "1234");
    EXPECT_FIELD(r.ErrorText, "Not a SEG 2 File");
    // Decoding stops once the identifier is rejected, so later fields keep their marker.
    EXPECT_UNTOUCHED(r.TraceCount);
    EXPECT_UNTOUCHED(r.ByteOrderSign);
    EXPECT_UNTOUCHED(r.StringTerminator);
}

TEST(Seg2FileHeader, WideNumbersLoseTheirLastDigits) {
    // 12345 bytes of trace pointers in a 4-character field; terminator code 200 in 2.
    const FileHeaderBytes bytes = {0x55, 0x3A, 1, 0, 0x39, 0x30, 1, 0, 1, 200, 0, 1, 10, 0};
    auto r = Marked<SEG2FILEHEADERREC>();
    EXPECT_EQ(DECODESEG2FILEHEADER(bytes.data(), &r), 0);
    // 0x3039 = 12345 is cut to its 4-character field, keeping the leading digits. In the same way,
    // 200 becomes "20".
    EXPECT_FIELD(r.TracePointerBlockSize, "1234");
    EXPECT_FIELD(r.StringTermChar1, "20");
    // The terminator characters are taken back from the 2-character fields.
    EXPECT_EQ(rectest::Field(r.StringTerminator), std::string("\x14\0", 2));
}

TEST(Seg2TraceHeader, DecodesInTheFileByteOrder) {
    // Block 332 bytes, data 16000 bytes, 4000 samples, format 2.
    const TraceHeaderBytes little = {0x22, 0x44, 0x4C, 0x01, 0x80, 0x3E, 0, 0, 0xA0, 0x0F, 0, 0, 2};
    // The same values big-endian: 332 = 0x014C, 16000 = 0x3E80, 4000 = 0x0FA0. The format byte is
    // unchanged.
    const TraceHeaderBytes big = {0x44, 0x22, 0x01, 0x4C, 0, 0, 0x3E, 0x80, 0, 0, 0x0F, 0xA0, 2};
    auto file = Marked<SEG2FILEHEADERREC>();
    file.ByteOrderSign[0] = '1';  // the record's unterminated field, passed as it stands
    // The third case passes big-endian bytes with a null sign and still decodes them, so a null
    // sign is read as big-endian.
    for (const auto& [bytes, sign] :
         {std::pair{little.data(), static_cast<const char*>(file.ByteOrderSign)},
          std::pair{big.data(), "-"}, std::pair{big.data(), static_cast<const char*>(nullptr)}}) {
        auto r = Marked<SEG2TRACEHEADERREC>();
        EXPECT_EQ(DECODESEG2TRACEHEADER(bytes, sign, &r), 0);
        EXPECT_FIELD(r.BlockId, "4422");
        EXPECT_FIELD(r.BlockSize, "332");
        EXPECT_FIELD(r.DataBlockSize, "16000");
        EXPECT_FIELD(r.SampleCount, "4000");
        EXPECT_FIELD(r.FormatCode, "2");
        EXPECT_FIELD(r.FormatText, "32 Bit Fixed Point");
        EXPECT_UNTOUCHED(r.Filler26);
        EXPECT_UNTOUCHED(r.ErrorText);
    }
}

TEST(Seg2TraceHeader, WrongIdentifierStopsBeforeTheSizes) {
    // Big-endian bytes are read with the little-endian sign "1", so the identifier comes out as
    // 2244.
    const TraceHeaderBytes bytes = {0x44, 0x22, 0x4C, 0x01, 0x80, 0x3E, 0, 0, 0xA0, 0x0F, 0, 0, 2};
    auto r = Marked<SEG2TRACEHEADERREC>();
    EXPECT_EQ(DECODESEG2TRACEHEADER(bytes.data(), "1", &r), -1);
    EXPECT_FIELD(r.BlockId, "2244");
    EXPECT_FIELD(r.ErrorText, "Invalid Trace Descriptor - Should Be 4422, But Got 2244");
    // Unlike a bad format code, a bad identifier stops decoding before any size is written.
    EXPECT_UNTOUCHED(r.BlockSize);
    EXPECT_UNTOUCHED(r.FormatCode);
    EXPECT_UNTOUCHED(r.FormatText);
}

TEST(Seg2TraceHeader, FormatCodes) {
    const struct {
        uint8_t code;
        const char* text;
        int32_t status;
        const char* error;  // null: left as passed in
    } cases[] = {
        {1, "16 Bit Fixed Point", 0, nullptr},
        {3, "20 Bit Floating Point", 0, nullptr},
        {4, "32 Bit Floating Point (IEEE)", 0, nullptr},
        {5, "64 Bit Floating Point (IEEE)", 0, nullptr},
        {0, "Unknown Format", -1, "Unknown Data Block Numeric Format - 0 "},
        {9, "Unknown Format", -1, "Unknown Data Block Numeric Format - 9 "},
        {255, "Unknown Format", -1, "Unknown Data Block Numeric Format - 25"},
    };
    // For code 255 the message is cut to the ErrorText field's width and ends in "25".
    for (const auto& c : cases) {
        // Block size 32 little-endian, zero data size and sample count, and the format code in
        // byte 12.
        const TraceHeaderBytes bytes = {0x22, 0x44, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.code};
        auto r = Marked<SEG2TRACEHEADERREC>();
        EXPECT_EQ(DECODESEG2TRACEHEADER(bytes.data(), "1", &r), c.status) << int(c.code);
        EXPECT_FIELD(r.FormatText, c.text);
        EXPECT_FIELD(r.BlockSize, "32");  // the sizes come before the format check
        if (c.error)
            EXPECT_FIELD(r.ErrorText, c.error);
        else
            EXPECT_UNTOUCHED(r.ErrorText);
    }
}

TEST(Seg2BlockHeaders, NullBlockOrRecordIsRefused) {
    // The contents are never decoded, because each call with this block also passes a null record.
    const FileHeaderBytes bytes{};
    auto f = Marked<SEG2FILEHEADERREC>();
    auto t = Marked<SEG2TRACEHEADERREC>();
    EXPECT_EQ(DECODESEG2FILEHEADER(nullptr, &f), -1);
    EXPECT_EQ(DECODESEG2FILEHEADER(bytes.data(), nullptr), -1);
    EXPECT_EQ(DECODESEG2TRACEHEADER(nullptr, "1", &t), -1);
    EXPECT_EQ(DECODESEG2TRACEHEADER(bytes.data(), "1", nullptr), -1);
    // A refused call writes nothing, so the identifiers keep their marker.
    EXPECT_UNTOUCHED(f.BlockId);
    EXPECT_UNTOUCHED(t.BlockId);
}
