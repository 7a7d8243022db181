// Byte-exact checks of the general header blocks and channel set descriptors against
// expectations written by hand from the SEG-D layouts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "segdwriter/segd_writer.h"

namespace segdwriter {
namespace {

// Values chosen to be checked by hand: two-digit year, day 365, an auxiliary and a seismic set, 32
// extended blocks and a source point with a fraction; everything else keeps the RecordPlan
// defaults (maker 13, float format, 1 ms).
RecordPlan KnownSercelPlan() {
    RecordPlan plan;
    plan.fileNumber = 1;
    plan.generalConstants = 3;
    plan.year = 99;
    plan.dayOfYear = 365;
    plan.hour = 8;
    plan.minute = 5;
    plan.second = 9;
    plan.manufacturerSerial = 1234;
    plan.recordLengthMs = 5000;
    plan.channelSets = {{.type = kAuxiliary, .channels = 3}, {.type = kSeismic, .channels = 240}};
    plan.extendedHeaderBlocks = 32;
    plan.sourceLine = 300;
    plan.sourcePoint = 101.5;
    return plan;
}

// A kExtendedLength plan: block 1 holds "FFF" for the record length, which block 2 then carries.
TEST(GeneralHeaders, Block1OfASercelRecord) {
    const Block expected = {0x00, 0x01, 0x80, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x99,
                            0x23, 0x65, 0x08, 0x05, 0x09, 0x13, 0x12, 0x34, 0x00, 0x00, 0x00,
                            0x10, 0x00, 0x00, 0x8F, 0xFF, 0x01, 0x02, 0x00, 0x32, 0x00};
    EXPECT_EQ(GeneralHeaderBlock1(KnownSercelPlan()), expected);
}

// Revision 2.1 and the 5000 ms record length written as a binary number in bytes 15-17.
TEST(GeneralHeaders, Block2CarriesRevisionAndExtendedRecordLength) {
    const Block expected = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                            0x01, 0x00, 0x00, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(GeneralHeaderBlock2(KnownSercelPlan()), expected);
}

TEST(GeneralHeaders, Block3CarriesSourceLineAndPointAsIntegerAndFraction) {
    const Block b = GeneralHeaderBlock3(KnownSercelPlan(), 3);
    const std::vector<uint8_t> line(b.begin() + 3, b.begin() + 8);
    const std::vector<uint8_t> point(b.begin() + 8, b.begin() + 13);
    EXPECT_EQ(line, (std::vector<uint8_t>{0x00, 0x01, 0x2C, 0x00, 0x00}));
    EXPECT_EQ(point, (std::vector<uint8_t>{0x00, 0x00, 0x65, 0x80, 0x00}));
    EXPECT_EQ(b[13], 1);  // source point index
    EXPECT_EQ(b[18], 3);  // block number
}

// File number 10000 no longer fits four BCD digits and 300 external blocks no longer fit block 1,
// so block 1 holds FF markers and block 2 starts with the binary file number and counts.
TEST(GeneralHeaders, CountsTooLargeForBlock1MoveToBlock2) {
    RecordPlan plan = KnownSercelPlan();
    plan.fileNumber = 10000;
    plan.channelSetCountInBlock2 = true;
    plan.headerCountsInBlock2 = true;
    plan.externalHeaderBlocks = 300;
    const Block b1 = GeneralHeaderBlock1(plan);
    const Block b2 = GeneralHeaderBlock2(plan);
    EXPECT_EQ(b1[0], 0xFF);
    EXPECT_EQ(b1[1], 0xFF);
    EXPECT_EQ(b1[28], 0xFF);
    EXPECT_EQ(b1[30], 0xFF);
    EXPECT_EQ(b1[31], 0xFF);
    const std::vector<uint8_t> counts(b2.begin(), b2.begin() + 9);
    // expanded file number 10000, 2 channel sets, 32 extended, 300 external blocks
    EXPECT_EQ(counts, (std::vector<uint8_t>{0x00, 0x27, 0x10, 0x00, 0x02, 0x00, 0x20, 0x01, 0x2C}));
}

// Code 60 is 6.0 * 1.024 s = 6.144 s, which at 2 ms is 3072 samples; its digits share byte 25 with
// the record type.
TEST(GeneralHeaders, IoSystemTwoRecordLengthIsInBlock1) {
    const RecordPlan plan = IoSystemTwoPlan(24, 60, 2000);
    const Block b1 = GeneralHeaderBlock1(plan);
    EXPECT_EQ(b1[11] >> 4, 0);  // no additional blocks: the loader reads no block 2 here
    EXPECT_EQ(b1[22], 0x20);    // 2 ms
    EXPECT_EQ(b1[25], 0x80);    // record type 8, length digit 0
    EXPECT_EQ(b1[26], 0x60);    // length digits 6 0
    EXPECT_EQ(b1[30], 0x02);    // general block + one line description
    EXPECT_EQ(LoaderSamplesPerTrace(plan), 3072);
}

// 1500 samples become the six digits 001500 across bytes 14-16; the maker code 77 is BCD in byte
// 16 of block 1.
TEST(GeneralHeaders, Maker77StoresTheSampleCountAsDigits) {
    const RecordPlan plan = Maker77Plan(10, 1500);
    const Block b2 = GeneralHeaderBlock2(plan);
    EXPECT_EQ(b2[14], 0x00);
    EXPECT_EQ(b2[15], 0x15);
    EXPECT_EQ(b2[16], 0x00);
    EXPECT_EQ(GeneralHeaderBlock1(plan)[16], 0x77);
    EXPECT_EQ(LoaderSamplesPerTrace(plan), 1500);
}

// The same 5000 ms gives maker 13 one sample more than maker 20; at 250 us the count scales to
// 5000 / 0.25 = 20000.
TEST(GeneralHeaders, LoaderSampleCountDependsOnTheMaker) {
    RecordPlan plan = KnownSercelPlan();
    EXPECT_EQ(LoaderSamplesPerTrace(plan), 5001);
    plan.manufacturer = 20;
    EXPECT_EQ(LoaderSamplesPerTrace(plan), 5000);
    plan.sampleIntervalUs = 250;
    EXPECT_EQ(LoaderSamplesPerTrace(plan), 20000);
}

TEST(ChannelSetDescriptors, BytesOfASeismicSet) {
    RecordPlan plan = KnownSercelPlan();
    plan.channelSets[1].lowCutHz = 3;
    plan.channelSets[1].lowCutSlope = 12;
    const Block expected = {0x01, 0x02, 0x00, 0x00, 0x09, 0xC4, 0x00, 0x00, 0x02, 0x40, 0x10,
                            0x03, 0x02, 0x00, 0x03, 0x70, 0x00, 0x03, 0x00, 0x12, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x01, 0x00, 0x00};
    EXPECT_EQ(ChannelSetDescriptor(plan, 1), expected);
    // The auxiliary set's type 9 sits in the high nibble of byte 10.
    EXPECT_EQ(ChannelSetDescriptor(plan, 0)[10], 0x90);
}

TEST(GeneralHeaders, ValuesThatDoNotFitTheirDigitsAreRefused) {
    struct Case {
        const char* what;
        void (*change)(RecordPlan&);
    };
    const Case cases[] = {
        {"channel count", [](RecordPlan& s) { s.channelSets[0].channels = 10000; }},
        {"day", [](RecordPlan& s) { s.dayOfYear = 1000; }},
        {"interval", [](RecordPlan& s) { s.sampleIntervalUs = 300; }},
        {"extension blocks", [](RecordPlan& s) { s.channelSets[0].extensionBlocks = 16; }},
        {"year", [](RecordPlan& s) { s.year = 2024; }},
    };
    // HeaderBytes composes every header piece, so each bad field must throw there; the case name
    // is streamed to identify a failing case.
    for (const Case& c : cases) {
        RecordPlan plan = KnownSercelPlan();
        c.change(plan);
        EXPECT_THROW(HeaderBytes(plan), std::invalid_argument) << c.what;
    }
}

}  // namespace
}  // namespace segdwriter
