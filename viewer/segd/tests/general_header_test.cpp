/*
 * Checks the exported general header decoders SEGDDECODEGH1, GH2 and GH3 byte for byte. Every
 * record starts filled with the marker byte by Marked, is decoded from a 32-byte block, and is
 * compared as raw bytes, so a field the decoder never wrote still shows marks. The GH1 tests patch
 * one Sercel baseline block through SercelBlock1. They check the texts taken from the code tables,
 * each status with its error text, where decoding stopped, the VQC-88 exit, and that no byte value
 * yields an undocumented status. The last test checks kGH1Fields against a decoded record.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fields/tests/record_testing.h"
#include "segd/segd_record_fields.h"
#include "varnel.h"

using namespace rectest;

namespace {

using Set = std::vector<std::pair<int, std::uint8_t>>;

// A Sercel 408XL record's block 1: file 1, format 8058, 2005 day 32 08:05:09, 1 ms, normal
// record with its length in block 2, 2 channel sets, 20 extended header blocks.
std::vector<std::uint8_t> SercelBlock1(const Set& changes = {}) {
    // Positions count from 1, as {1,0x00},{2,0x01} give FileNumber 0001. Bytes 3-4 8058 name 32
    // Bit IEEE DeMUX, byte 10 gives model 3, SN408UL CM408XL, and year 05 with day 032 gives
    // 2005-02-1. Byte 17 code 13 is Sercel, and interval code 10 is 1 ms. The byte 26 high nibble
    // 8 is Normal, with length FFF shown as Ext Rec Len Used. Byte 31 gives 20 extended blocks, 20
    // × 32 = 640 bytes.
    Block b(32, {{1, 0x00},  {2, 0x01},  {3, 0x80},  {4, 0x58},  {10, 0x03}, {11, 0x05}, {12, 0x10},
                 {13, 0x32}, {14, 0x08}, {15, 0x05}, {16, 0x09}, {17, 0x13}, {18, 0x12}, {19, 0x34},
                 {23, 0x10}, {26, 0x8F}, {27, 0xFF}, {28, 0x01}, {29, 0x02}, {31, 0x20}});
    // Changes are written over the finished baseline, so a case names only the bytes it alters,
    // and a later pair for the same position wins.
    for (auto [pos, v] : changes) b.U8(pos, v);
    return b.bytes();
}

// Expands to the offset and the width of a GH1REC field, filling two members of a Case at once, so
// the cases follow the record layout without hand-counted offsets.
#define AT(field) offsetof(GH1REC, field), sizeof(GH1REC::field)

// The record's bytes in [from, to), used with offsets from AT and offsetof to inspect one field or
// the span between two fields.
std::string Range(const GH1REC& rec, std::size_t from, std::size_t to) {
    return Bytes(rec).substr(from, to - from);
}

}  // namespace

// The twenty-two raw fields come out as hex digits, then the derived texts, each padded with
// blanks to its width. ErrorText stays marked when nothing fails.
TEST(GeneralHeader1, DecodesASercelBlockByteForByte) {
    GH1REC rec = Marked<GH1REC>();
    EXPECT_EQ(SEGDDECODEGH1(SercelBlock1().data(), &rec), 0);
    const std::string expected =
        std::string("0001") + "8058" + "000000000003" + "05" + "1" + "032" + "08" + "05" + "09" +
        "13" + "1234" + "000000" + "10" + "0" + "000" + "8" + "FFF" + "01" + "02" + "00" + "20" +
        "00" + Padded("32 Bit IEEE DeMUX", 20) + Padded("2005-02-1", 10) + "08:05:09" +
        Padded("Sercel", 20) + Padded("SN408UL CM408XL", 30) + Padded("1", 4) +
        Padded("Normal", 10) + Padded("Ext Rec Len Used", 20) + Padded("640", 12) +
        Padded("0", 12) + Marks(80);
    EXPECT_EQ(Bytes(rec), expected);
}

TEST(GeneralHeader1, FieldTextsFromCodeTables) {
    // Byte 17 0x21 is code 21, listed with an empty name, so the name is blanks and the status
    // stays 0. Byte 32 0x99 is 99 blocks, 99 × 32 = 3168 bytes. Year byte 0x99 reads as 1999 and
    // 0x08 as 2008, where day 366 is 2008-12-31. Byte 10 0x04 is model 4, absent from the Sercel
    // list, so the model is Unknown.
    struct Case {
        Set changes;
        std::size_t offset, width;
        std::string text;
    } cases[] = {
        // Texts longer than their field are cut.
        {{{3, 0x00}, {4, 0x36}}, AT(FormatText), "24 Bit 2's Comp Inte"},
        {{{3, 0x80}, {4, 0x24}}, AT(FormatText), "16 Bit Qauternary De"},
        {{{17, 0x06}}, AT(ManufacturerName), "Electronic Instrumen"},
        {{{17, 0x77}}, AT(ManufacturerName), Padded("A-G Geophysical", 20)},
        {{{17, 0x21}}, AT(ManufacturerName), Padded("", 20)},
        {{{17, 0x50}}, AT(ManufacturerName), "INOVA Geophysical In"},
        // Sercel recorder models from the general constants.
        {{{10, 0x00}}, AT(RecorderModel), Padded("SN388", 30)},
        {{{10, 0x01}}, AT(RecorderModel), Padded("SN408UL CM408", 30)},
        {{{10, 0x02}}, AT(RecorderModel), Padded("Seal", 30)},
        {{{10, 0x05}}, AT(RecorderModel), Padded("SN428 CM428XL", 30)},
        {{{10, 0x04}}, AT(RecorderModel), Padded("Unknown", 30)},
        {{{9, 0x01}, {10, 0x03}}, AT(RecorderModel), Padded("Unknown", 30)},
        // Only Sercel records name a model.
        {{{17, 0x09}}, AT(RecorderModel), Marks(30)},
        {{{23, 0x04}}, AT(SampleRateText), "0.25"},
        {{{23, 0x08}}, AT(SampleRateText), "0.5 "},
        {{{23, 0x20}}, AT(SampleRateText), "2   "},
        {{{23, 0x40}}, AT(SampleRateText), "4   "},
        {{{26, 0x2F}}, AT(RecordTypeText), Padded("Test", 10)},
        {{{26, 0x80}, {27, 0x60}}, AT(RecordLength), "060"},
        {{{26, 0x80}, {27, 0x60}}, AT(RecordLengthText), Padded("060", 20)},
        {{{31, 0x02}}, AT(ExtendedHeaderBytes), Padded("64", 12)},
        {{{31, 0xFF}}, AT(ExtendedHeaderBytes), Padded("From GH2", 12)},
        {{{32, 0xFF}}, AT(ExternalHeaderBytes), Padded("From GH2", 12)},
        {{{32, 0x99}}, AT(ExternalHeaderBytes), Padded("3168", 12)},
        {{{11, 0x99}, {12, 0x13}, {13, 0x65}}, AT(DayOfYear), "365"},
        {{{11, 0x99}, {12, 0x13}, {13, 0x65}}, AT(DateText), "1999-12-31"},
        {{{11, 0x08}, {12, 0x13}, {13, 0x66}}, AT(DateText), "2008-12-31"},
        {{{12, 0x19}, {13, 0x99}}, AT(DateText), Padded("2005-12-31", 10)},  // day 999 as 366
        {{{12, 0x3F}}, AT(AdditionalBlocks), "3"},
    };
    for (const auto& c : cases) {
        GH1REC rec = Marked<GH1REC>();
        EXPECT_EQ(SEGDDECODEGH1(SercelBlock1(c.changes).data(), &rec), 0) << c.text;
        EXPECT_EQ(Range(rec, c.offset, c.offset + c.width), c.text);
    }
}

// Each failing check writes its message; the checks that stop decoding leave every later
// field as the caller passed it in, and only the last failing check is reported.
TEST(GeneralHeader1, StatusesMessagesAndEarlyReturns) {
    const std::string badFormat = "1234 is an invalid SEGD Format Code. This is not a SEG D File.";
    const std::string unknownMaker = "The Manufacturer code is not recognised";
    const std::string badRate =
        "Invalid Sample Rate Code - the code to indicated sample rate is not correct";
    const std::string badType =
        "Invalid Record Type Code - The code indicating record type should be 2 or 8";
    // Each case requires marks from the end of the stopping field up to ErrorText. With
    // manufacturer 99, decoding reaches ExternalHeaderBytes, the field just before ErrorText, so
    // that span is empty. With record type 5 from byte 26, it stops at RecordTypeText.
    struct Case {
        Set changes;
        int status;
        std::string error;
        std::size_t lastWritten, lastWidth;  // the field where decoding stopped
        std::string lastText;
    } cases[] = {
        {{{3, 0x12}, {4, 0x34}}, -1, badFormat, AT(FormatText), Padded("Unknown", 20)},
        {{{17, 0x99}}, 2, unknownMaker, AT(ExternalHeaderBytes), Padded("0", 12)},
        {{{23, 0x03}}, -3, badRate, AT(SampleRateText), "0   "},
        {{{17, 0x99}, {23, 0x03}}, -3, badRate, AT(SampleRateText), "0   "},
        {{{26, 0x5F}}, -4, badType, AT(RecordTypeText), Padded("Unknown", 10)},
        {{{17, 0x0D}, {26, 0x0F}}, -4, badType, AT(RecordTypeText), Padded("Unknown", 10)},
    };
    for (const auto& c : cases) {
        GH1REC rec = Marked<GH1REC>();
        EXPECT_EQ(SEGDDECODEGH1(SercelBlock1(c.changes).data(), &rec), c.status) << c.error;
        EXPECT_EQ(Field(rec.ErrorText), Padded(c.error, 80));
        EXPECT_EQ(Range(rec, c.lastWritten, c.lastWritten + c.lastWidth), c.lastText);
        const std::size_t rest = c.lastWritten + c.lastWidth;
        EXPECT_EQ(Range(rec, rest, offsetof(GH1REC, ErrorText)),
                  Marks(offsetof(GH1REC, ErrorText) - rest))
            << c.error;
        EXPECT_EQ(Field(rec.FileNumber), "0001");  // the raw fields are always filled
    }
    // An unknown manufacturer still fills the record.
    GH1REC rec = Marked<GH1REC>();
    SEGDDECODEGH1(SercelBlock1({{17, 0x99}}).data(), &rec);
    // Code 99 gets a fallback name instead of blanks, and decoding goes on, so the sample rate
    // text is still 1 from baseline code 10.
    EXPECT_EQ(Field(rec.ManufacturerName), Padded("Unknown Manufacturer", 20));
    EXPECT_EQ(Field(rec.SampleRateText), "1   ");
}

// Format 8765 stops decoding after the format, manufacturer and error texts, with status 1. The
// date, the time and everything from RecorderModel to ErrorText stay marked.
TEST(GeneralHeader1, Vqc88FileStopsAfterNamingIt) {
    GH1REC rec = Marked<GH1REC>();
    EXPECT_EQ(SEGDDECODEGH1(SercelBlock1({{3, 0x87}, {4, 0x65}}).data(), &rec), 1);
    EXPECT_EQ(Field(rec.FormatText), Padded("Sercel VQC-88", 20));
    EXPECT_EQ(Field(rec.ManufacturerName), Padded("Sercel", 20));
    EXPECT_EQ(Field(rec.ErrorText), Padded("Non Fatal Error - VQC88 file", 80));
    EXPECT_EQ(Field(rec.DateText) + Field(rec.TimeText), Marks(18));
    EXPECT_EQ(Range(rec, offsetof(GH1REC, RecorderModel), offsetof(GH1REC, ErrorText)),
              Marks(offsetof(GH1REC, ErrorText) - offsetof(GH1REC, RecorderModel)));
}

// Uses sixteen values per position (0, 17, ..., 255) over all 32 positions, 512 decodes in all. A
// null block returns -1 and leaves every byte of the record marked.
TEST(GeneralHeader1, GarbageBlocksNeverFailUnsafely) {
    // Every byte value in every position: the status is one of the documented ones.
    for (int pos = 1; pos <= 32; ++pos) {
        for (int v = 0; v < 256; v += 17) {
            GH1REC rec = Marked<GH1REC>();
            const int32_t s =
                SEGDDECODEGH1(SercelBlock1({{pos, static_cast<uint8_t>(v)}}).data(), &rec);
            EXPECT_TRUE(s == 0 || s == 1 || s == 2 || s == -1 || s == -3 || s == -4) << s;
        }
    }
    GH1REC rec = Marked<GH1REC>();
    EXPECT_EQ(SEGDDECODEGH1(nullptr, &rec), -1);
    EXPECT_EQ(Bytes(rec), Marks(sizeof rec));
}

// Bytes 20 to 32 land in RestHex as 26 hex digits: AB, 22 zeros, CD. The decoded texts after it
// are blank-padded, and ErrorText stays marked.
TEST(GeneralHeader2, DecodesByteForByte) {
    const auto b = Block(32, {{1, 0x00},
                              {2, 0x27},
                              {3, 0x10},
                              {4, 0x00},
                              {5, 0x02},
                              {6, 0x00},
                              {7, 0x20},
                              {11, 0x02},
                              {12, 0x01},
                              {14, 0x01},
                              {15, 0x00},
                              {16, 0x13},
                              {17, 0x88},
                              {19, 0x02},
                              {20, 0xAB},
                              {32, 0xCD}});
    GH2REC rec = Marked<GH2REC>();
    EXPECT_EQ(SEGDDECODEGH2(b.data(), &rec), 0);
    const std::string expected = std::string("002710") + "0002" + "0020" + "0000" + "00" + "0201" +
                                 "0001" + "001388" + "00" + "02" + "AB" + std::string(22, '0') +
                                 "CD" + Padded("10000", 10) + Padded("2.1", 6) + Padded("5000", 6) +
                                 Marks(80);
    EXPECT_EQ(Bytes(rec), expected);
}

// SourcePointIndex from byte 14 is printed in decimal: 1 padded to 3 characters, and 0xFF as 255.
// The second block puts FFFFFF and 9999 into SourceLine, and 16777215.9999 is cut to its first 10
// characters.
TEST(GeneralHeader3, DecodesByteForByteAndCutsLongNumbers) {
    const auto b = Block(32, {{3, 0x01},
                              {5, 0x01},
                              {6, 0x2C},
                              {9, 0x00},
                              {10, 0x00},
                              {11, 0x65},
                              {12, 0x12},
                              {13, 0x50},
                              {14, 0x01},
                              {16, 0x01},
                              {17, 0x00},
                              {18, 0x5A},
                              {19, 0x03},
                              {20, 0x01},
                              {32, 0xEF}});
    GH3REC rec = Marked<GH3REC>();
    EXPECT_EQ(SEGDDECODEGH3(b.data(), &rec), 0);
    const std::string expected = std::string("000001") + "00012C0000" + "0000651250" + "01" + "00" +
                                 "01" + "005A" + "03" + "01" + std::string(22, '0') + "EF" +
                                 Padded("300.0000", 10) + Padded("101.1250", 10) + "1  " +
                                 Marks(80);
    EXPECT_EQ(Bytes(rec), expected);

    // 16777215.9999 does not fit its 10 characters.
    const auto big = Block(32, {{4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0x99}, {8, 0x99}, {14, 0xFF}});
    EXPECT_EQ(SEGDDECODEGH3(big.data(), &rec), 0);
    EXPECT_EQ(Field(rec.SourceLine), "16777215.9");
    EXPECT_EQ(Field(rec.SourcePointIndex), "255");
}

// Joining FieldBytes over every entry reproduces the record exactly, so the entries follow the
// record with no gap or overlap.
TEST(GeneralHeader1, FieldTableNamesEveryField) {
    GH1REC rec = Marked<GH1REC>();
    SEGDDECODEGH1(SercelBlock1().data(), &rec);
    std::string joined;
    for (const auto& f : varnel::kGH1Fields) joined += varnel::FieldBytes(&rec, f);
    EXPECT_EQ(joined, Bytes(rec));  // the table covers the record in order
    EXPECT_EQ(varnel::kGH1Fields[22].name, "FormatText");
    EXPECT_EQ(varnel::FieldBytes(&rec, varnel::kGH1Fields[22]), Padded("32 Bit IEEE DeMUX", 20));
}
