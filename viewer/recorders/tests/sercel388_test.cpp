/*
 * Drives the 388 decoders for the extended header and trace extension blocks 1 and 2 with
 * zero-filled blocks plus chosen bytes, then checks the text fields they fill. Each coded field is
 * looked up in a table; a miss writes "Unknown" or "Err" into its text, sets a message and a
 * status tied to that table, and decoding goes on, so the last miss in byte order decides what is
 * returned. CleanExtended and CleanBlock1 give blocks with no misses, which each failure case
 * changes at one position.
 */
#include <gtest/gtest.h>

#include "fields/tests/record_testing.h"
#include "varnel/sercel.h"

using rectest::Block;
using rectest::Marked;

namespace {

constexpr int kExtendedSize = 1024;
constexpr int kBlockSize = 32;

// A 388 extended header whose every coded field is in its table.
Block CleanExtended() {
    Block b(kExtendedSize);
    // An all-zero extended header misses only on the auxiliary type, which must be 2 or 3; writing
    // 2 makes the block clean.
    b.U32(33, 2);  // auxiliary unit SU1
    return b;
}

// A 388 extension block 1 whose every code is in its table.
Block CleanBlock1() { return Block(kBlockSize); }

}  // namespace

TEST(Sercel388Extended, AllZeroHeader) {
    const Block b(kExtendedSize);
    auto rec = Marked<EXT388REC>();
    // Status 3 is the auxiliary-type miss, the one table zero does not satisfy.
    EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(b.data(), &rec), 3);
    EXPECT_FIELD(rec.ErrorText, "AUX Type Not Correct- should be 2 or 3 but is 0");
    EXPECT_FIELD(rec.Value001, "0");
    EXPECT_FIELD(rec.Value693, "0");
    EXPECT_FIELD(rec.Value785, "0");
    EXPECT_FIELD(rec.Double793, "0");
    EXPECT_FIELD(rec.UhTypeText, "No");
    EXPECT_FIELD(rec.AuxTypeText, "Unknown");
    EXPECT_FIELD(rec.SourceTypeText, "Impulsive");
    EXPECT_FIELD(rec.FocTypeText, "None");
    EXPECT_FIELD(rec.SigTypeText, "Field normal operations");
    EXPECT_FIELD(rec.SssTypeText, "Zero volt");
    EXPECT_FIELD(rec.TstTypeText, "None");
    EXPECT_FIELD(rec.SpreadTypeText, "Generic");
    EXPECT_FIELD(rec.BlasterStatusText1, "");
    EXPECT_FIELD(rec.BlasterStatusText2, "");
    EXPECT_FIELD(rec.BlasterStatusText3, "Did Not Fire");
    EXPECT_FIELD(rec.SstTypeText, "No signal");
    EXPECT_FIELD(rec.SarPrestackText, "No");
    EXPECT_FIELD(rec.NoiseElimText, "None");
    EXPECT_FIELD(rec.HistoricEditText, "Zeroing");
    EXPECT_FIELD(rec.ThresholdText, "Hold");
    EXPECT_FIELD(rec.ProcessTypeText, "No operation");
    EXPECT_FIELD(rec.XdtText, "No");
    EXPECT_FIELD(rec.TtmText, "Single");
    // Text105 is copied as raw bytes, so 64 zeros give 64 NUL characters rather than an empty
    // string.
    EXPECT_EQ(rectest::Field(rec.Text105), std::string(64, '\0'));
    // The tail holds 211 hex digits: 105 whole bytes from byte 813 plus the high digit of byte
    // 918, as RunsOfValuesTextsAndHex shows.
    EXPECT_FIELD(rec.TailHex, std::string(211, '0'));
}

TEST(Sercel388Extended, EachTableHasItsStatusAndMessage) {
    struct Case {
        int pos;
        std::uint32_t code;
        std::int32_t status;
        const char* message;
    } cases[] = {
        {13, 2, 3, "UH Type Not Correct- should be 0 or 1"},
        {33, 7, 3, "AUX Type Not Correct- should be 2 or 3 but is 7"},
        {41, 2, 3, "Source Type Not Correct- should be 0 or 1"},
        {45, 6, 2, "FOC Type Not Correct- should be 0 to 5"},
        {57, 10, 2, "SIG Type Not Correct- should be 0 to 9"},
        {61, 12, 2, "SSS Type Not Correct- should be 0 to 11"},
        {81, 15, 2, "TST Type Not Correct- should be 0 to 14"},
        {97, 2, 3, "Spread Type Not Correct- should be 0 or 1"},
        {181, 9, 4, "Blaster status code not recognised"},
        {185, 6, 10, "SST Error, should be 0 to 5"},
        {193, 2, 6, "SAR Prestack flag Error, should be 0 or 1 but is 2"},
        {257, 4, 7, "Noise elemination flag Error, should be 0,1,2 or 3 but is 4"},
        {273, 2, 8, "Historic Editing flag Error, should be 0 or 1 but is 2"},
        {289, 2, 9, "Threshold flag Error, should be 0 or 1 but is 2"},
        {301, 123456, 10, "Process type Error, should be 0 to 6 but is 12345"},
        {681, 2, 9, "XDT flag Error, should be 0 or 1 but is 2"},
        {733, 2, 9, "TTM flag Error, should be 0 or 1 but is 2"},
    };
    // Statuses are shared by tables: 9 for the threshold, XDT and TTM flags, 10 for SST and
    // process type; 123456 at position 301 appears cut to 12345 in its message.
    for (const auto& c : cases) {
        Block b = CleanExtended();
        b.U32(c.pos, c.code);
        auto rec = Marked<EXT388REC>();
        EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(b.data(), &rec), c.status) << c.pos;
        EXPECT_FIELD(rec.ErrorText, c.message);
    }

    const Block clean = CleanExtended();
    auto rec = Marked<EXT388REC>();
    EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(clean.data(), &rec), 0);
    // A clean decode returns 0 and never writes the error text.
    EXPECT_UNTOUCHED(rec.ErrorText);
}

TEST(Sercel388Extended, LastFailureInByteOrderIsReported) {
    Block b(kExtendedSize);
    // FOC 7 at byte 45 and process 9 at byte 301 both miss; the process check comes later, so its
    // 10 and message win, while both texts read "Unknown".
    b.U32(33, 2).U32(301, 9).U32(45, 7);
    auto rec = Marked<EXT388REC>();
    EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(b.data(), &rec), 10);
    EXPECT_FIELD(rec.ErrorText, "Process type Error, should be 0 to 6 but is 9");
    EXPECT_FIELD(rec.AuxTypeText, "SU1");
    EXPECT_FIELD(rec.FocTypeText, "Unknown");
    EXPECT_FIELD(rec.ProcessTypeText, "Unknown");

    b.U32(733, 5);  // time mode comes after the process code
    rec = Marked<EXT388REC>();
    // 9 is lower than 10: the status is the last miss's, not the largest.
    EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(b.data(), &rec), 9);
    EXPECT_FIELD(rec.ErrorText, "TTM flag Error, should be 0 or 1 but is 5");
    EXPECT_FIELD(rec.TtmText, "Err");
}

TEST(Sercel388Extended, RunsOfValuesTextsAndHex) {
    Block b = CleanExtended();
    // The 65 characters at byte 105 go into a 64-character field, so the "b" is dropped.
    b.U32(5, 77).U32(301, 5).Text(105, std::string(64, 'a') + "b");
    // Bytes 305 and 368 are the first and last of a 64-byte table shown as 128 hex digits; byte
    // 496 likewise ends the table starting at 433.
    b.U8(305, 0x12).U8(368, 0x34).U8(369, 0x56).U8(496, 0x78).U8(497, 0x9A);
    // 12345 at byte 697 shows as "1234", four characters; Text705 and Text773 come back with
    // surrounding spaces trimmed, while Text565 keeps its control byte and the NUL after it.
    b.Text(565, "RAW\x01").U32(697, 12345).Text(705, "  SN388 v2      ");
    // 4000000000 prints whole, so byte 785 is read unsigned; 1e-3 prints ".001" with no leading
    // zero.
    b.F32(725, 1.5f).Text(773, " CREW 12    ").U32(785, 4000000000u).F64(793, 2.5);
    b.F32(809, 1e-3f).U8(813, 0xAB).U8(918, 0xCD).U8(919, 0xEF);
    auto rec = Marked<EXT388REC>();
    EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(b.data(), &rec), 0);
    EXPECT_FIELD(rec.Value005, "77");
    EXPECT_FIELD(rec.ProcessTypeText, "No operation");
    EXPECT_FIELD(rec.Text105, std::string(64, 'a'));
    const std::string t305 = rectest::Field(rec.Table305Hex);
    EXPECT_EQ(t305.substr(0, 2), "12");
    EXPECT_EQ(t305.substr(126), "34");
    EXPECT_EQ(rectest::Field(rec.Table433Hex).substr(126), "78");
    EXPECT_EQ(rectest::Field(rec.Text565).substr(0, 5), std::string("RAW\x01\0", 5));
    EXPECT_FIELD(rec.Value697, "1234");
    EXPECT_FIELD(rec.Text705, "SN388 v2");
    EXPECT_FIELD(rec.Float725, "1.5");
    EXPECT_FIELD(rec.Text773, "CREW 12");
    EXPECT_FIELD(rec.Value785, "4000000000");
    EXPECT_FIELD(rec.Double793, "2.5");
    EXPECT_FIELD(rec.Float809, ".001");
    const std::string tail = rectest::Field(rec.TailHex);
    EXPECT_EQ(tail.substr(0, 2), "AB");
    EXPECT_EQ(tail.substr(208), "00C");  // byte 918 by its high digit only
}

TEST(Sercel388Block1, FieldsAndTables) {
    Block b = CleanBlock1();
    // Filter code 12 at byte 14 keeps one character, "1", and still passes although the table
    // takes 0 to 5; byte 16 (0x13) gives the FUT nibble and channel type 3, "Uphole".
    b.U24(1, 300).U24(4, 101).U8(7, 1).U8(14, 12).U8(15, 24).U8(16, 0x13).U8(17, 0x11);
    // Byte 19 is 0x81: bits 7 and 0 read "Yes", the rest "No"; bytes 31-32 form the spare hex
    // "BEEF".
    b.U8(18, 0x42).U8(19, 0x81).U8(26, 255).U8(31, 0xBE).U8(32, 0xEF);
    auto rec = Marked<TRACEEXT388B1REC>();
    EXPECT_EQ(SEGDDECODE388TRACEHEADEREXTBLOCK1(b.data(), &rec), 0);
    EXPECT_FIELD(rec.ReceiverLine, "300");
    EXPECT_FIELD(rec.ReceiverPoint, "101");
    EXPECT_FIELD(rec.FilterTypeCode, "1");  // 12 keeps its first digit
    EXPECT_FIELD(rec.FilterTypeText, "Min Phase 0.5 Fn");
    EXPECT_FIELD(rec.GainText, "24 dB");
    EXPECT_FIELD(rec.FutNibble, " 1");  // " 16" cut to two characters
    EXPECT_FIELD(rec.ChannelTypeNibble, " 3");
    EXPECT_FIELD(rec.FutText, "SAR4 or SAR6");
    EXPECT_FIELD(rec.ChannelTypeText, "Uphole");
    EXPECT_FIELD(rec.NoiseElimCode, "17");
    EXPECT_FIELD(rec.NoiseElimText, "Historic/Clipping");
    EXPECT_FIELD(rec.ProcessText, "Positive time correlation after stack");
    EXPECT_FIELD(rec.FlagsByte, "1");
    EXPECT_FIELD(rec.Bit7Text, "Yes");
    for (auto* bit :
         {&rec.Bit6Text, &rec.Bit5Text, &rec.Bit4Text, &rec.Bit3Text, &rec.Bit2Text, &rec.Bit1Text})
        EXPECT_FIELD(*bit, "No");
    EXPECT_FIELD(rec.Bit0Text, "Yes");
    EXPECT_FIELD(rec.Value026, "255");
    EXPECT_FIELD(rec.Value026Copy, "255");
    EXPECT_FIELD(rec.Float027, "1");  // a zero factor reads 1
    EXPECT_FIELD(rec.SpareHex, "BEEF");
    EXPECT_UNTOUCHED(rec.ErrorText);

    // A nonzero factor is shown as is; gain 6 fills its two-character slot with a space before "
    // dB".
    b.F32(27, 0.25f).U8(15, 6);
    rec = Marked<TRACEEXT388B1REC>();
    SEGDDECODE388TRACEHEADEREXTBLOCK1(b.data(), &rec);
    EXPECT_FIELD(rec.Float027, ".25");
    EXPECT_FIELD(rec.GainText, "6  dB");
}

TEST(Sercel388Block1, EachTableFailsWithItsMessage) {
    struct Case {
        int pos;
        std::uint8_t value;
        const char* message;
    } cases[] = {
        {14, 7, "Channel Filter type code not recognised - should be 0 to 5 but is 7"},
        {16, 0x20, "FUT type code not recognised - should be 0 or 1 but is  32"},
        {16, 0x02, "Channel type code not recognised - should be 0, 1, 3 or 9 but is  2"},
        {17, 0x12, "NETHET type code not recognised - should be 0, 10, 11, 20"},
        {18, 0x99, "PROC-CT type code not recognised - Returned :15"},
    };
    // Every block 1 miss returns 1 whichever table missed; only the message tells them apart.
    for (const auto& c : cases) {
        Block b = CleanBlock1();
        b.U8(c.pos, c.value);
        auto rec = Marked<TRACEEXT388B1REC>();
        EXPECT_EQ(SEGDDECODE388TRACEHEADEREXTBLOCK1(b.data(), &rec), 1) << c.message;
        EXPECT_FIELD(rec.ErrorText, c.message);
    }

    // Filter, FUT and channel all fail: the channel message, looked up last, stays.
    Block b = CleanBlock1();
    // Filter 9 misses, and 0x25 carries both a bad FUT nibble and channel type 5 in one byte.
    b.U8(14, 9).U8(16, 0x25);
    auto rec = Marked<TRACEEXT388B1REC>();
    EXPECT_EQ(SEGDDECODE388TRACEHEADEREXTBLOCK1(b.data(), &rec), 1);
    EXPECT_FIELD(rec.ErrorText,
                 "Channel type code not recognised - should be 0, 1, 3 or 9 but is  5");
    EXPECT_FIELD(rec.FilterTypeText, "Unknown");
    EXPECT_FIELD(rec.FutText, "Unknown");
    EXPECT_FIELD(rec.ChannelTypeText, "Unknown");
}

TEST(Sercel388Block2, Position) {
    Block b(kBlockSize);
    // -1/3 prints as "-.33333333", eight digits and no leading zero; the 0xFF bytes at 21 and 28
    // lie outside the spare field, which covers bytes 22-27.
    b.F64(1, 400000.5).F64(9, -1.0 / 3).F32(17, 12.25f).U8(21, 0xFF).U8(22, 0x01).U8(27, 0x06);
    b.U8(28, 0xFF);
    auto rec = Marked<TRACEEXT388B2REC>();
    EXPECT_EQ(SEGDDECODE388TRACEHEADEREXTBLOCK2(b.data(), &rec), 0);
    EXPECT_FIELD(rec.ReceiverEasting, "400000.5");
    EXPECT_FIELD(rec.ReceiverNorthing, "-.33333333");
    EXPECT_FIELD(rec.ReceiverElevation, "12.25");
    EXPECT_FIELD(rec.SpareHex, "010000000006");
}
