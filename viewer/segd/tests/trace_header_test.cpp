/*
 * Tests SEGDDECODEDEMUXTRACEHEADER on 20-byte demultiplexed trace headers. Header builds a default
 * block, and each case overwrites single bytes of it. The tests check the byte-for-byte field
 * text, the trace edit text that is looked up from byte 12, the effective file number chosen from
 * bytes 1-2 or bytes 18-20, the status returned for an unlisted edit code, and how numbers wider
 * than their field are cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/tests/record_testing.h"
#include "varnel.h"

using namespace rectest;

namespace {

// File 1, scan type 1, channel set 1, trace 12, 7 extension blocks, no edit.
std::vector<uint8_t> Header(std::initializer_list<std::pair<int, uint8_t>> changes = {}) {
    // The defaults put 0x0001 in bytes 1-2, 1 in bytes 3 and 4, 0x0012 in bytes 5-6 and 7 in byte
    // 10. All other bytes are zero.
    Block b(20, {{2, 0x01}, {3, 0x01}, {4, 0x01}, {6, 0x12}, {10, 0x07}});
    // A change is applied after the defaults, so it can overwrite a default byte.
    for (auto [pos, v] : changes) b.U8(pos, v);
    return b.bytes();
}

}  // namespace

TEST(DemuxTraceHeader, DecodesAHeaderByteForByte) {
    DEMUXTRACEREC rec = Marked<DEMUXTRACEREC>();
    EXPECT_EQ(SEGDDECODEDEMUXTRACEHEADER(Header().data(), &rec), 0);
    // Hex fields keep their digits, for example "0012" for the trace number. Unsigned fields are
    // decimal and padded with blanks to their width, for example "0   " for the first timing word.
    // The effective file number "0001  " repeats the file number because bytes 1-2 are not FFFF.
    const std::string expected = std::string("0001") + "01" + "01" + "0012" + "0   " + "7 " + "0 " +
                                 "0 " + "0     " + "0000" + "0     " +
                                 Padded("No edit applied", 40) + "0001  " + Marks(80);
    EXPECT_EQ(Bytes(rec), expected);
}

// Byte 12 selects the edit text; codes 5 and 255 have no entry. Bytes 1-2 set to FFFF switch the
// effective file number to bytes 18-20, for example 0x002710 = 10000, which gives "10000 ".
TEST(DemuxTraceHeader, DerivedFieldsAndTraceEditCodes) {
    const std::string flagError = Padded("Trace edit Flag error - should be 0,2 or 3", 80);
    struct Case {
        std::vector<uint8_t> header;
        int status;
        std::string editText, effective, error;
    } cases[] = {
        {Header({{12, 2}}), 0, "Muted or dead prior to acquisition", "0001  ", Marks(80)},
        {Header({{12, 3}}), 0, "Edited by acquisition system", "0001  ", Marks(80)},
        {Header({{12, 5}}), 1, "Status Unknown", "0001  ", flagError},
        // 255 is cut to "25", which is no listed code either.
        {Header({{12, 0xFF}}), 1, "Status Unknown", "0001  ", flagError},
        {Header({{1, 0xFF}, {2, 0xFF}, {18, 0x00}, {19, 0x27}, {20, 0x10}}), 0, "No edit applied",
         "10000 ", Marks(80)},
        // 16777215 is cut to its field's six characters.
        {Header({{1, 0xFF}, {2, 0xFF}, {18, 0xFF}, {19, 0xFF}, {20, 0xFF}}), 0, "No edit applied",
         "167772", Marks(80)},
    };
    for (const auto& c : cases) {
        DEMUXTRACEREC rec = Marked<DEMUXTRACEREC>();
        // The edit text is streamed with a failing status check so that the failing case can be
        // told apart.
        EXPECT_EQ(SEGDDECODEDEMUXTRACEHEADER(c.header.data(), &rec), c.status) << c.editText;
        EXPECT_EQ(Field(rec.TraceEditText), Padded(c.editText, 40));
        EXPECT_EQ(Field(rec.EffectiveFileNumber), c.effective);
        EXPECT_EQ(Field(rec.ErrorText), c.error);
    }
}

TEST(DemuxTraceHeader, LongNumbersAreCutToTheirField) {
    DEMUXTRACEREC rec = Marked<DEMUXTRACEREC>();
    // The return status is not checked here; only the cut field texts are.
    SEGDDECODEDEMUXTRACEHEADER(
        Header({{7, 0x00}, {8, 0x27}, {9, 0x10}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}}).data(), &rec);
    EXPECT_EQ(Field(rec.FirstTimingWord), "1000");    // 10000
    EXPECT_EQ(Field(rec.TimeBreakWindow), "167772");  // 16777215
}
