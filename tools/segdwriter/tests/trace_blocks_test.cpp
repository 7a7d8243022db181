// Trace headers, extension blocks and sample encodings, byte by byte.
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "segdwriter/segd_writer.h"

namespace segdwriter {
namespace {

// Slices with 1-based inclusive bounds, so Bytes(b, 1, 10) is b[0] to b[9].
std::vector<uint8_t> Bytes(const Block& b, int first, int last) {  // 1-based, inclusive
    return {b.begin() + first - 1, b.begin() + last};
}

TEST(TraceHeaders, SercelTraceHeaderBytes) {
    RecordPlan plan = SercelPlan(20, 11, 3);
    plan.traces[14].editCode = 3;
    // Trace 14 (0-based) is seismic channel 12 of channel set 2.
    const TraceHeaderBytes expected = {0x00, 0x01, 0x01, 0x02, 0x00, 0x12, 0x00, 0x00, 0x00, 0x07,
                                       0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(TraceHeader(plan, 14), expected);
}

TEST(TraceHeaders, IoStyleHeadersCarryTheSensorByte) {
    const RecordPlan plan = IoSystemTwoPlan(2);
    // Outside the extended-length layout, byte 11 takes the sensor byte instead of the edit code.
    const TraceHeaderBytes h = TraceHeader(plan, 1);
    EXPECT_EQ(h[9], 0);      // no extension blocks
    EXPECT_EQ(h[11], 0x40);  // "Geo"
}

TEST(ExtensionBlocks, ReceiverBlockHoldsLinePointAndSamples) {
    RecordPlan plan = SercelPlan(2, 5001);
    plan.traces[0].receiverLine = 300;
    plan.traces[0].receiverPoint = 101;
    const Block b = ExtensionBlock(plan, 0, 1);
    EXPECT_EQ(Bytes(b, 1, 10),
              (std::vector<uint8_t>{0x00, 0x01, 0x2C, 0x00, 0x00, 0x65, 0x01, 0x00, 0x13, 0x89}));
    EXPECT_EQ(b[20], 2);  // vertical geophone
}

TEST(ExtensionBlocks, ExtendedLineAndPointReplaceTheShortFields) {
    RecordPlan plan = SercelPlan(1, 10);
    plan.traces[0].receiverLine = 300.5;  // a fraction needs the extended field
    plan.traces[0].receiverPoint = 1234;
    plan.traces[0].extendedLinePoint = true;
    plan.traces[0].headerSamples = 11;  // one more than the record holds
    const Block b = ExtensionBlock(plan, 0, 1);
    // The short line and point fields are set to 0xFF, and the sample count 11 (0x0B) comes from
    // headerSamples rather than the record.
    EXPECT_EQ(Bytes(b, 1, 6), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(b, 8, 10), (std::vector<uint8_t>{0x00, 0x00, 0x0B}));
    // 3-byte two's complement integer, then the fraction in 1/65536.
    EXPECT_EQ(Bytes(b, 11, 15), (std::vector<uint8_t>{0x00, 0x01, 0x2C, 0x80, 0x00}));
    EXPECT_EQ(Bytes(b, 16, 20), (std::vector<uint8_t>{0x00, 0x04, 0xD2, 0x00, 0x00}));
}

TEST(ExtensionBlocks, ControlBlockHoldsFactorChannelTypeAndPeak) {
    // One auxiliary trace (0) and one seismic trace (1).
    RecordPlan plan = SercelPlan(1, 4, 1);
    plan.traces[1].sampleToMv = 0.00006742f;
    plan.traces[1].gainCode = 2;
    plan.traces[1].samples = {1.0f, -6.0f, 2.0f, 0.0f};
    const Block seis = ExtensionBlock(plan, 1, 7);
    EXPECT_EQ(seis[4], 2);
    EXPECT_EQ(Bytes(seis, 9, 12), (std::vector<uint8_t>{0x38, 0x8D, 0x63, 0xD6}));  // 0.00006742f
    EXPECT_EQ(seis[14], kSeismic);
    // The peak is the largest magnitude with its sign kept, so -6 beats 2.
    EXPECT_EQ(Bytes(seis, 17, 20), (std::vector<uint8_t>{0xC0, 0xC0, 0x00, 0x00}));  // -6.0
    // Its index 1 times the interval, divided by 1000, gives 1.
    EXPECT_EQ(Bytes(seis, 21, 24), (std::vector<uint8_t>{0, 0, 0, 1}));              // at 1 ms
    // The auxiliary trace sets no factor of its own, so it carries the record's default.
    EXPECT_EQ(ExtensionBlock(plan, 0, 7)[14], kAuxiliary);
    EXPECT_EQ(Bytes(ExtensionBlock(plan, 0, 7), 9, 12),
              (std::vector<uint8_t>{0x39, 0x8D, 0x66, 0x85}));  // record default 0.0002697f
}

TEST(Samples, EachFormatEncodesBigEndian) {
    struct Case {
        uint16_t format;
        float value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {kFormatFloat, -1680.685f, {0xC4, 0xD2, 0x15, 0xEC}},
        {kFormatInt24, -2.0f, {0xFF, 0xFF, 0xFE}},
        {kFormatInt24, 1.0e9f, {0x7F, 0xFF, 0xFF}},  // saturates
        {kFormatInt24, -1.0e9f, {0x80, 0x00, 0x00}},
        {kFormatInt32, 65536.4f, {0x00, 0x01, 0x00, 0x00}},
        {kFormatInt32, -1.0f, {0xFF, 0xFF, 0xFF, 0xFF}},
        {kFormatInt32, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RecordPlan plan = SercelPlan(1, 1);
        plan.formatCode = c.format;
        // No extension blocks and one sample make the record's last bytes exactly that sample.
        plan.channelSets[0].extensionBlocks = 0;
        plan.traces[0].samples = {c.value};
        const std::vector<uint8_t> record = ComposeRecord(plan);
        const std::vector<uint8_t> tail(record.end() - static_cast<long>(c.bytes.size()),
                                        record.end());
        EXPECT_EQ(tail, c.bytes) << std::hex << c.format << " " << c.value;
        // The planned size must also agree for each sample width.
        EXPECT_EQ(record.size(), MapRecord(plan).size);
    }
}

}  // namespace
}  // namespace segdwriter
