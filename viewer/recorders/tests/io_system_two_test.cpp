/*
 * Feeds fixed byte blocks to the I/O system two decoders and compares each filled record,
 * character by character, with the text it should hold. Records start as marker bytes from Marked,
 * so any span a decoder skips shows up as markers in Bytes. Each decoder returns 0 on success and
 * -1 for a null block or record.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fields/tests/record_testing.h"
#include "varnel.h"

namespace {

using rectest::Bytes;
using rectest::kMarker;
using rectest::Marked;

using Block = std::array<uint8_t, 32>;

// Bytes 1..32 hold their own positions, so each field shows which bytes it came from.
Block Positions() {
    // b[0] holds 1, so b[i] is byte i + 1 and every decoded field names the bytes it came from.
    Block b{};
    for (int i = 0; i < 32; ++i) b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

}  // namespace

TEST(Io2ExtendedBlocks, EveryFieldComesFromItsOwnBytes) {
    Block gen = Positions();
    // 0x01F4 is 500, so "500 " below shows bytes 19-20 are read as one big-endian number.
    gen[18] = 0x01;  // bytes 19-20 = 01 F4
    gen[19] = 0xF4;
    auto g = Marked<IO2GENEXTREC>();
    EXPECT_EQ(SEGDDECODEIO2GENERALEXTENDEDHEADER(gen.data(), &g), 0);
    EXPECT_EQ(Bytes(g), "258 3 4 5 6 7 8 9 101112131415161718500 539859126426272829303132");
    // Byte 4 holds 4; the field is two characters wide, left-justified and padded with a space.
    EXPECT_EQ(std::string(g.LineDescriptionCount, 2), "4 ");
    EXPECT_EQ(std::string(g.Bytes19To20, 4), "500 ");

    const Block b = Positions();
    // The second half of a line description is bytes 17-32, not a repeat of the first.
    auto l = Marked<IO2LINEDESCREC>();
    EXPECT_EQ(SEGDDECODEIO2LINEDESCRIPTIONHEADER(b.data(), &l), 0);
    EXPECT_EQ(Bytes(l),
              "1 2 772     5 6 1800    2314    2828    13141516"
              "4370    19205398    5912    6426    272829303132");

    auto p1 = Marked<IO2ANCP1REC>();
    EXPECT_EQ(SEGDDECODEIO2ANCILLARYP1HEADER(b.data(), &p1), 0);
    // Only the record's tail is written: its first 46 characters stay markers.
    EXPECT_EQ(Bytes(p1), std::string(46, kMarker) + "24~~~~6940    297711    32");

    Block p2bytes = Positions();
    // As signed 16-bit numbers FF FE is -2 and 80 00 is -32768, which the expected text shows in
    // place of 65534 and 32768.
    p2bytes[4] = 0xFF;  // bytes 5-6 = FF FE, bytes 7-8 = 80 00: signed
    p2bytes[5] = 0xFE;
    p2bytes[6] = 0x80;
    p2bytes[7] = 0x00;
    auto p2 = Marked<IO2ANCP2REC>();
    EXPECT_EQ(SEGDDECODEIO2ANCILLARYP2HEADER(p2bytes.data(), &p2), 0);
    EXPECT_EQ(Bytes(p2),
              "258 3 4 -2      -32768  9 102828131438564370488453985912  6426  272829303132");

    auto s = Marked<IO2SKIPSREC>();
    EXPECT_EQ(SEGDDECODEIO2SKIPSHEADER(b.data(), &s), 0);
    EXPECT_EQ(Bytes(s), "1 2 772 12861800231428283342385643704884539859126426694074547968");
}

TEST(Io2DemuxTrace, BcdFieldsCutCountsAndSensorText) {
    // Bytes 6-8 (01 00 00) are 65536, bytes 12-14 (0F 42 40) are 1000000, and byte 11 is the
    // sensor code.
    std::array<uint8_t, 20> h = {0x12, 0x34, 0x01, 0x0A, 0x00, 0x25, 0x01, 0x00, 0x00, 7,
                                 0,    0x40, 0x0F, 0x42, 0x40, 16,   17,   18,   19,   20};
    auto r = Marked<IO2DEMUXTRACEREC>();
    EXPECT_EQ(SEGDDECODEIO2DEMUXTRACEHEADER(h.data(), &r), 0);
    // 65536 and 1000000 lose their last digits in their 4- and 6-character fields.
    EXPECT_EQ(Bytes(r), "1234010A002565537 0 641000001617181920Geo       ");

    // Byte 11 fills the two-character code from its decimal value, so 0x80 (128) shows "12" and
    // 0xFF (255) shows "25"; among these cases only 0x80, 0x40 and 0xC0 get named sensors.
    const struct {
        uint8_t sensor;
        const char* code;
        const char* text;
    } cases[] = {{0x80, "12", "Hydro     "}, {0x40, "64", "Geo       "},
                 {0xC0, "19", "Other     "}, {0x00, "0 ", "Unkwn     "},
                 {0x41, "65", "Unkwn     "}, {0xFF, "25", "Unkwn     "}};
    // r is not re-marked between cases; each call rewrites both checked fields.
    for (const auto& c : cases) {
        h[11] = c.sensor;
        SEGDDECODEIO2DEMUXTRACEHEADER(h.data(), &r);
        EXPECT_EQ(std::string(r.SensorTypeCode, 2), c.code) << int(c.sensor);
        EXPECT_EQ(std::string(r.SensorTypeText, 10), c.text) << int(c.sensor);
    }
}

TEST(Io2Decoders, NullBlockOrRecordIsRefusedWithoutWriting) {
    const Block b = Positions();
    auto g = Marked<IO2GENEXTREC>();
    auto t = Marked<IO2DEMUXTRACEREC>();
    // A null block is refused before any field is written, which the all-marker comparisons below
    // check.
    EXPECT_EQ(SEGDDECODEIO2GENERALEXTENDEDHEADER(nullptr, &g), -1);
    EXPECT_EQ(SEGDDECODEIO2DEMUXTRACEHEADER(nullptr, &t), -1);
    EXPECT_EQ(Bytes(g), std::string(sizeof g, kMarker));
    EXPECT_EQ(Bytes(t), std::string(sizeof t, kMarker));
    // A valid block with a null record is refused with -1 as well.
    EXPECT_EQ(SEGDDECODEIO2LINEDESCRIPTIONHEADER(b.data(), nullptr), -1);
    EXPECT_EQ(SEGDDECODEIO2ANCILLARYP1HEADER(b.data(), nullptr), -1);
    EXPECT_EQ(SEGDDECODEIO2ANCILLARYP2HEADER(b.data(), nullptr), -1);
    EXPECT_EQ(SEGDDECODEIO2SKIPSHEADER(b.data(), nullptr), -1);
}
