/*
 * Checks the VQC-88 file header decoder on a 2656-byte block built with 1-based positions. The
 * block carries the format code, five raw values, a table of ten 37-byte entries and three text
 * areas. A wrong format code returns -1 with a message but does not stop the rest of the decoding.
 */
#include "varnel/vqc88.h"

#include <gtest/gtest.h>

#include "fields/tests/record_testing.h"

using rectest::Block;
using rectest::Marked;

namespace {

constexpr int kHeaderSize = 2656;

Block Vqc88Header() {
    Block b(kHeaderSize);
    // Bytes 3-4 hold the format code, read as hex. 123456789 at 609 has nine digits, and its field
    // keeps eight.
    b.Bytes(3, {0x87, 0x65}).U32(609, 123456789).U32(613, 42).Bytes(617, {0xDE, 0xAD, 0xBE, 0xEF});
    b.U32(657, 7).U32(1261, 1000);
    // Each entry is a 3-byte code, a 17-byte name and a 17-byte text. Each part is cut at its
    // first NUL, and a part with no NUL, like the 17-character name below, is kept whole.
    b.Text(1633, std::string("AB\0", 3)).Text(1636, "GEOPHONE").Text(1653, "OK");
    b.Text(1633 + 37, "XYZ").Text(1636 + 37, "NAME-WITHOUT-NUL!").Text(1653 + 37, "T");
    b.Text(1633 + 9 * 37, "LST").Text(1653 + 9 * 37, std::string(17, 'z'));
    // The 2033 area splits at NULs: ONE, then TWO with its leading blanks trimmed, then the empty
    // run between the last two NULs.
    b.Text(2033, std::string("ONE\0  TWO\0\0", 11));
    // Text after the NUL, here junk, is dropped.
    b.Text(2433, std::string("Crew 7 test\0junk", 16));
    // The 124 bytes run from 2533 to the header's last byte, 2656.
    b.Text(2533, std::string(124, 'c'));
    return b;
}

}  // namespace

TEST(Vqc88FileHeader, DecodesEntriesAndAreas) {
    const Block b = Vqc88Header();
    auto rec = Marked<VQC88REC>();
    EXPECT_EQ(vqc88decodefileheader(b.data(), &rec), 0);
    EXPECT_FIELD(rec.FormatCode, "8765");
    EXPECT_FIELD(rec.Value609, "12345678");  // cut to 8 characters
    EXPECT_FIELD(rec.Value613, "42");
    EXPECT_FIELD(rec.Hex617, "DEADBEEF");
    EXPECT_FIELD(rec.Value657, "7");
    EXPECT_FIELD(rec.Value1261, "1000");

    EXPECT_FIELD(rec.Entries[0].EntryCode, "AB");
    EXPECT_FIELD(rec.Entries[0].EntryName, "GEOPHONE");
    EXPECT_FIELD(rec.Entries[0].EntryText, "OK");
    EXPECT_FIELD(rec.Entries[1].EntryCode, "XYZ");
    EXPECT_FIELD(rec.Entries[1].EntryName, "NAME-WITHOUT-NUL!");
    EXPECT_FIELD(rec.Entries[1].EntryText, "T");
    EXPECT_FIELD(rec.Entries[5].EntryCode, "");
    EXPECT_FIELD(rec.Entries[9].EntryCode, "LST");
    EXPECT_FIELD(rec.Entries[9].EntryText, std::string(17, 'z'));
    // Only entries 0-9 are decoded, so entry 10 keeps its marked contents.
    EXPECT_UNTOUCHED(rec.Entries[10].EntryCode);
    EXPECT_UNTOUCHED(rec.Entries[10].EntryName);
    EXPECT_UNTOUCHED(rec.Entries[10].EntryText);

    EXPECT_FIELD(rec.Area2033Part1, "ONE");
    EXPECT_FIELD(rec.Area2033Part2, "TWO");
    EXPECT_FIELD(rec.Area2033Part3, "");
    EXPECT_FIELD(rec.Area2433Text, "Crew 7 test");
    EXPECT_FIELD(rec.Area2533Text, std::string(124, 'c'));
    EXPECT_UNTOUCHED(rec.ErrorText);
}

TEST(Vqc88FileHeader, WrongFormatStillDecodesEverything) {
    Block b = Vqc88Header();
    b.Bytes(3, {0x80, 0x58});
    auto rec = Marked<VQC88REC>();
    EXPECT_EQ(vqc88decodefileheader(b.data(), &rec), -1);
    EXPECT_FIELD(rec.ErrorText, "Format code is not 8765. This is not a VQC88 File!!");
    EXPECT_FIELD(rec.FormatCode, "8058");
    EXPECT_FIELD(rec.Value1261, "1000");
    EXPECT_FIELD(rec.Entries[9].EntryCode, "LST");
    EXPECT_FIELD(rec.Area2033Part2, "TWO");
    EXPECT_FIELD(rec.Area2433Text, "Crew 7 test");
}

TEST(Vqc88FileHeader, AreaWithoutSeparators) {
    Block b = Vqc88Header();
    // With no NUL anywhere in the 400-byte area, the whole trimmed area becomes part 1 and the
    // other two parts are blank.
    b.Text(2033, std::string(400, ' ')).Text(2040, "ALONE");
    auto rec = Marked<VQC88REC>();
    EXPECT_EQ(vqc88decodefileheader(b.data(), &rec), 0);
    EXPECT_FIELD(rec.Area2033Part1, "ALONE");
    EXPECT_FIELD(rec.Area2033Part2, "");
    EXPECT_FIELD(rec.Area2033Part3, "");
}
