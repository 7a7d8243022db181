// Byte-exact checks of the general header blocks and channel set descriptors against
// expectations written by hand from the SEG-D layouts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "segdwriter/segd_writer.h"

namespace segdwriter {
namespace {

RecordSpec KnownSercelSpec() {
    RecordSpec spec;
    spec.fileNumber = 1;
    spec.generalConstants = 3;
    spec.year = 99;
    spec.dayOfYear = 365;
    spec.hour = 8;
    spec.minute = 5;
    spec.second = 9;
    spec.manufacturerSerial = 1234;
    spec.recordLengthMs = 5000;
    spec.channelSets = {{.type = kAuxiliary, .channels = 3}, {.type = kSeismic, .channels = 240}};
    spec.extendedHeaderBlocks = 32;
    spec.sourceLine = 300;
    spec.sourcePoint = 101.5;
    return spec;
}

TEST(GeneralHeaders, Block1OfASercelRecord) {
    const Block expected = {0x00, 0x01, 0x80, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x99,
                            0x23, 0x65, 0x08, 0x05, 0x09, 0x13, 0x12, 0x34, 0x00, 0x00, 0x00,
                            0x10, 0x00, 0x00, 0x8F, 0xFF, 0x01, 0x02, 0x00, 0x32, 0x00};
    EXPECT_EQ(GeneralHeaderBlock1(KnownSercelSpec()), expected);
}

TEST(GeneralHeaders, Block2CarriesRevisionAndExtendedRecordLength) {
    const Block expected = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                            0x01, 0x00, 0x00, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(GeneralHeaderBlock2(KnownSercelSpec()), expected);
}

TEST(GeneralHeaders, Block3CarriesSourceLineAndPointAsIntegerAndFraction) {
    const Block b = GeneralHeaderBlock3(KnownSercelSpec(), 3);
    const std::vector<uint8_t> line(b.begin() + 3, b.begin() + 8);
    const std::vector<uint8_t> point(b.begin() + 8, b.begin() + 13);
    EXPECT_EQ(line, (std::vector<uint8_t>{0x00, 0x01, 0x2C, 0x00, 0x00}));
    EXPECT_EQ(point, (std::vector<uint8_t>{0x00, 0x00, 0x65, 0x80, 0x00}));
    EXPECT_EQ(b[13], 1);  // source point index
    EXPECT_EQ(b[18], 3);  // block number
}

TEST(GeneralHeaders, CountsTooLargeForBlock1MoveToBlock2) {
    RecordSpec spec = KnownSercelSpec();
    spec.fileNumber = 10000;
    spec.channelSetCountInBlock2 = true;
    spec.headerCountsInBlock2 = true;
    spec.externalHeaderBlocks = 300;
    const Block b1 = GeneralHeaderBlock1(spec);
    const Block b2 = GeneralHeaderBlock2(spec);
    EXPECT_EQ(b1[0], 0xFF);
    EXPECT_EQ(b1[1], 0xFF);
    EXPECT_EQ(b1[28], 0xFF);
    EXPECT_EQ(b1[30], 0xFF);
    EXPECT_EQ(b1[31], 0xFF);
    const std::vector<uint8_t> counts(b2.begin(), b2.begin() + 9);
    // expanded file number 10000, 2 channel sets, 32 extended, 300 external blocks
    EXPECT_EQ(counts, (std::vector<uint8_t>{0x00, 0x27, 0x10, 0x00, 0x02, 0x00, 0x20, 0x01, 0x2C}));
}

TEST(GeneralHeaders, IoSystemTwoRecordLengthIsInBlock1) {
    const RecordSpec spec = IoSystemTwoSpec(24, 60, 2000);
    const Block b1 = GeneralHeaderBlock1(spec);
    EXPECT_EQ(b1[11] >> 4, 0);  // no additional blocks: the loader reads no block 2 here
    EXPECT_EQ(b1[22], 0x20);    // 2 ms
    EXPECT_EQ(b1[25], 0x80);    // record type 8, length digit 0
    EXPECT_EQ(b1[26], 0x60);    // length digits 6 0
    EXPECT_EQ(b1[30], 0x02);    // general block + one line description
    EXPECT_EQ(LoaderSamplesPerTrace(spec), 3072);
}

TEST(GeneralHeaders, Maker77StoresTheSampleCountAsDigits) {
    const RecordSpec spec = Maker77Spec(10, 1500);
    const Block b2 = GeneralHeaderBlock2(spec);
    EXPECT_EQ(b2[14], 0x00);
    EXPECT_EQ(b2[15], 0x15);
    EXPECT_EQ(b2[16], 0x00);
    EXPECT_EQ(GeneralHeaderBlock1(spec)[16], 0x77);
    EXPECT_EQ(LoaderSamplesPerTrace(spec), 1500);
}

TEST(GeneralHeaders, LoaderSampleCountDependsOnTheMaker) {
    RecordSpec spec = KnownSercelSpec();
    EXPECT_EQ(LoaderSamplesPerTrace(spec), 5001);
    spec.manufacturer = 20;
    EXPECT_EQ(LoaderSamplesPerTrace(spec), 5000);
    spec.sampleIntervalUs = 250;
    EXPECT_EQ(LoaderSamplesPerTrace(spec), 20000);
}

TEST(ChannelSetDescriptors, BytesOfASeismicSet) {
    RecordSpec spec = KnownSercelSpec();
    spec.channelSets[1].lowCutHz = 3;
    spec.channelSets[1].lowCutSlope = 12;
    const Block expected = {0x01, 0x02, 0x00, 0x00, 0x09, 0xC4, 0x00, 0x00, 0x02, 0x40, 0x10,
                            0x03, 0x02, 0x00, 0x03, 0x70, 0x00, 0x03, 0x00, 0x12, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x01, 0x00, 0x00};
    EXPECT_EQ(ChannelSetDescriptor(spec, 1), expected);
    EXPECT_EQ(ChannelSetDescriptor(spec, 0)[10], 0x90);
}

TEST(GeneralHeaders, ValuesThatDoNotFitTheirDigitsAreRefused) {
    struct Case {
        const char* what;
        void (*change)(RecordSpec&);
    };
    const Case cases[] = {
        {"channel count", [](RecordSpec& s) { s.channelSets[0].channels = 10000; }},
        {"day", [](RecordSpec& s) { s.dayOfYear = 1000; }},
        {"interval", [](RecordSpec& s) { s.sampleIntervalUs = 300; }},
        {"extension blocks", [](RecordSpec& s) { s.channelSets[0].extensionBlocks = 16; }},
        {"year", [](RecordSpec& s) { s.year = 2024; }},
    };
    for (const Case& c : cases) {
        RecordSpec spec = KnownSercelSpec();
        c.change(spec);
        EXPECT_THROW(HeaderBytes(spec), std::invalid_argument) << c.what;
    }
}

}  // namespace
}  // namespace segdwriter
