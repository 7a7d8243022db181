/*
 * Tests that SEGDDECODESCANTYPEHEADER turns a 32-byte scan type block into the record's
 * fixed-width text fields and returns 0. Each test builds a block from (position, byte) pairs with
 * the remaining bytes zero, decodes it into a Marked record, and compares the record's text with
 * the expected text.
 */
#include <gtest/gtest.h>

#include <string>

#include "fields/tests/record_testing.h"
#include "varnel.h"

using namespace rectest;

TEST(ScanTypeHeader, DecodesADescriptorByteForByte) {
    // Positions are 1-based. For example, bytes 5 and 6 (0x27, 0x10) must come out as the hex text
    // "2710 ", not as a decimal value.
    const auto b = Block(32, {{1, 0x01},
                              {2, 0x02},
                              {5, 0x27},
                              {6, 0x10},
                              {9, 0x02},
                              {10, 0x40},
                              {11, 0x10},
                              {12, 0x3A},
                              {13, 0x02},
                              {14, 0x00},
                              {16, 0x18},
                              {21, 0x00},
                              {22, 0x50},
                              {27, 0x01},
                              {28, 0x23},
                              {29, 0x07},
                              {30, 0x01},
                              {31, 0x02},
                              {32, 0x03}});
    // Marking the record first shows which fields the decoder writes: the trailing Marks(80) in
    // the expected text means the 80-character error field is left as Marked set it.
    SCANTYPEREC rec = Marked<SCANTYPEREC>();
    EXPECT_EQ(SEGDDECODESCANTYPEHEADER(b.data(), &rec), 0);
    // Each piece is one field in record order. Byte pairs are shown as four hex digits, and bytes
    // 11 and 29 are split into one digit per nibble, so 0x3A at byte 12 yields "3" and "A".
    const std::string expected = std::string("01") + "02" + "0000 " + "2710 " + "0000" + "0240" +
                                 "1" + "0" + "3" + "A" + "0200" + "0018" + "0000" + "0000" +
                                 "0050" + "0000" + "0000" + "0123" + "0" + "7" + "01" + "02" +
                                 "03" + Marks(80);
    EXPECT_EQ(Bytes(rec), expected);
}

// Checks that the high nibble of byte 11 or byte 29 goes to the first field of the pair and the
// low nibble to the second, including letter digits such as 0xF5, which gives "F" then "5".
TEST(ScanTypeHeader, SplitsNibblePairs) {
    struct Case {
        int pos;
        uint8_t value;
        std::string high, low;  // ChannelType/Byte11Low or ExtHeaderFlag/TraceExtensionCount
    } cases[] = {
        {11, 0x90, "9", "0"}, {11, 0x20, "2", "0"}, {11, 0xF5, "F", "5"},
        {29, 0x07, "0", "7"}, {29, 0x1F, "1", "F"},
    };
    for (const auto& c : cases) {
        SCANTYPEREC rec = Marked<SCANTYPEREC>();
        // Only the byte under test is set, so each case decodes a block that is otherwise zero.
        EXPECT_EQ(SEGDDECODESCANTYPEHEADER(Block(32, {{c.pos, c.value}}).data(), &rec), 0);
        if (c.pos == 11) {
            EXPECT_EQ(Field(rec.ChannelType) + Field(rec.Byte11Low), c.high + c.low);
        } else {
            EXPECT_EQ(Field(rec.ExtHeaderFlag) + Field(rec.TraceExtensionCount), c.high + c.low);
        }
    }
}
