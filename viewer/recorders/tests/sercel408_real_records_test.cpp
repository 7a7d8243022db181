// The 408 trace header extension decoders on real records from independent projects: a
// Sercel record whose traces are unedited (edit status 0), and a node record whose receiver
// line and point are FFFFFF with the numbers in the extended fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fields/tests/record_testing.h"
#include "varnel/sercel.h"

using rectest::Marked;

namespace {

// Where the traces lie: both records have 3 general header blocks, 16 channel set
// descriptors and 32 + 32 extended and external header blocks, so the first trace header
// is at byte 2656; each trace is its 20-byte header, 7 extension blocks and its samples.
constexpr std::size_t kFirstTrace = 2656;
constexpr std::size_t kTraceHeader = 20, kBlock = 32;

struct Record {
    std::vector<std::uint8_t> bytes;
    std::size_t traceBytes;
    // Extension block `block` (1-7) of trace `t` (0-based).
    const std::uint8_t* Block(std::size_t t, int block) const {
        return &bytes.at(kFirstTrace + t * traceBytes + kTraceHeader + kBlock * (block - 1));
    }
};

Record Read(const std::string& name, std::size_t samples) {
    std::ifstream in(std::filesystem::path(VARNEL_SHARED_DATA) / "segd" / name, std::ios::binary);
    Record r{std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}),
             kTraceHeader + 7 * kBlock + 4 * samples};
    return r;
}

#define SKIP_WITHOUT_SHARED_DATA()                                                    \
    if (!std::filesystem::exists(std::filesystem::path(VARNEL_SHARED_DATA) / "segd")) \
    GTEST_SKIP() << "shared SEG-D records not found in " VARNEL_SHARED_DATA

}  // namespace

// Seismic Unix 3stomp_test.segd: 6 traces of 4001 samples, maker 13.
TEST(Sercel408RealRecords, UneditedSeismicTracesGiveNoWarning) {
    SKIP_WITHOUT_SHARED_DATA();
    const Record r = Read("su_3stomp_test.segd", 4001);
    ASSERT_EQ(r.bytes.size(), kFirstTrace + 6 * r.traceBytes);
    for (std::size_t t = 0; t < 6; ++t) {
        SCOPED_TRACE("trace " + std::to_string(t + 1));
        auto b7 = Marked<TRACEEXT408B7REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(r.Block(t, 7), &b7), 0);
        EXPECT_FIELD(b7.EditStatusCode, "0");
        EXPECT_FIELD(b7.EditStatusText, "Not edited");
        EXPECT_FIELD(b7.ChannelTypeId, "01");
        EXPECT_FIELD(b7.ChannelTypeText, "Seis");
        EXPECT_FIELD(b7.ControlUnitText, "LAUX408");
        EXPECT_UNTOUCHED(b7.ErrorText);

        auto b1 = Marked<TRACEEXT408B1REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(r.Block(t, 1), &b1), 0);
        EXPECT_FIELD(b1.ReceiverLine, "1");
        EXPECT_FIELD(b1.SamplesPerTrace, "4001");
        EXPECT_FIELD(b1.ExtReceiverLine, "0.0");
    }
}

// PH5 SmartSolo node record: 359 traces of 251 samples, line and point 1.0 in the
// extended fields.
TEST(Sercel408RealRecords, ExtendedLineAndPointOfANodeRecord) {
    SKIP_WITHOUT_SHARED_DATA();
    const Record r = Read("ph5_smartsolo_453005513.2.2021.05.08.20.06.00.000.E.segd", 251);
    ASSERT_EQ(r.bytes.size(), kFirstTrace + 359 * r.traceBytes);
    for (std::size_t t : {std::size_t{0}, std::size_t{358}}) {
        auto b1 = Marked<TRACEEXT408B1REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(r.Block(t, 1), &b1), 0);
        EXPECT_FIELD(b1.ReceiverLine, "-1");  // FFFFFF: not 167772
        EXPECT_FIELD(b1.ReceiverPoint, "-1");
        EXPECT_FIELD(b1.ExtReceiverLine, "1.0");  // not 65536
        EXPECT_FIELD(b1.ExtReceiverPoint, "1.0");
        EXPECT_FIELD(b1.SamplesPerTrace, "251");
    }
}
