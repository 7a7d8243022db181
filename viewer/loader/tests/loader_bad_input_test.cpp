// The loader on files it cannot use: every one is rejected with a reason (or, for a last
// trace cut short, loaded with zeros and a warning), without a crash and without memory
// sized from the header counts.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "loader_testing.h"
#include "loader/loader.h"
#include "segdwriter/segd_writer.h"

namespace {

using loader_test::Load;
using loader_test::RecordingSink;
using segdwriter::RecordPlan;

RecordPlan SmallRecord() {
    RecordPlan plan = segdwriter::SercelPlan(4, 101, 1);
    plan.extendedHeaderBlocks = 2;
    plan.externalHeaderBlocks = 1;
    plan.samples = [](int t, std::span<float> out) {
        for (std::size_t s = 0; s < out.size(); ++s) out[s] = static_cast<float>(t + s);
    };
    return plan;
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(LoaderBadInput, HostileHeaderFieldsAreRejected) {
    const RecordPlan base = SmallRecord();
    const segdwriter::RecordMap map = segdwriter::MapRecord(base);
    const std::uint64_t set2 = map.descriptors + 32;  // the seismic set's descriptor
    struct Case {
        const char* name;
        std::vector<segdwriter::Patch> patches;
        const char* reason;  // part of the message that rejects the file
    };
    const Case cases[] = {
        {"VQC-88 file", {{2, {0x87, 0x65}}}, "VQC-88"},
        {"unknown format", {{2, {0x12, 0x34}}}, "1234 is an invalid SEGD Format Code"},
        {"bad sample rate code", {{22, {0x03}}}, "Invalid Sample Rate Code"},
        {"9999 channel sets", {{28, {0xFF}}, {32 + 3, {0x99, 0x99}}}, "channel set descriptors"},
        {"9999 channels", {{set2 + 8, {0x99, 0x99}}}, "traces"},
        {"channel count read as 1E30", {{set2 + 8, {0x1E, 0x30}}}, "traces"},
        {"one trace more than the file holds", {{set2 + 8, {0x00, 0x05}}}, "traces"},
        {"no traces", {{map.descriptors + 8, {0, 0}}, {set2 + 8, {0, 0}}}, "no traces"},
        {"extended record length FFFFFF", {{32 + 14, {0xFF, 0xFF, 0xFF}}}, "samples per trace"},
        {"extended header of 65535 blocks",
         {{30, {0xFF}}, {32 + 5, {0xFF, 0xFF}}},
         "extended header"},
        {"255 extension blocks per trace", {{map.firstTrace + 9, {0xFF}}}, "traces"},
    };
    const long before = PeakResidentKb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordPlan plan = base;
        plan.patches = c.patches;
        RecordingSink sink;
        varnel::LoadResult r = Load(segdwriter::ComposeRecord(plan), sink);
        EXPECT_FALSE(r.Loaded);
        EXPECT_FALSE(r.File.FileLoaded);
        EXPECT_TRUE(r.File.TraceData.empty());
        EXPECT_NE(r.Error.find(c.reason), std::string::npos) << r.Error;
        ASSERT_FALSE(sink.messages.empty());
        EXPECT_EQ(sink.messages.back(), r.Error);
    }
    EXPECT_LT(PeakResidentKb() - before, 64 * 1024);
}

// 9999 descriptors of 9999 channels each, all present in the file: the trace count is
// checked against the file's size before anything is sized from it.
TEST(LoaderBadInput, HugeChannelSetTableIsRejectedWithBoundedMemory) {
    RecordPlan plan = segdwriter::SercelPlan(1, 10);
    plan.channelSets.assign(9999, segdwriter::ChannelSet{.channels = 9999});
    plan.channelSetCountInBlock2 = true;
    const long before = PeakResidentKb();
    RecordingSink sink;
    varnel::LoadResult r = Load(segdwriter::HeaderBytes(plan), sink);
    EXPECT_FALSE(r.Loaded);
    EXPECT_NE(r.Error.find("99980001 traces"), std::string::npos) << r.Error;
    EXPECT_LT(PeakResidentKb() - before, 64 * 1024);
}

TEST(LoaderBadInput, FilesThatAreNoRecords) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> garbage(4096);
    std::uint32_t x = 12345;
    for (auto& b : garbage) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
    const Case cases[] = {
        {"empty", {}},
        {"100 bytes of 0xAB", std::vector<std::uint8_t>(100, 0xAB)},
        {"100 zero bytes", std::vector<std::uint8_t>(100, 0)},
        {"garbage", garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        varnel::LoadResult r = Load(c.bytes, sink);
        EXPECT_FALSE(r.Loaded);
        EXPECT_FALSE(r.Error.empty());
        EXPECT_EQ(r.Error.find('\n'), std::string::npos);
    }
    RecordingSink sink;
    EXPECT_FALSE(varnel::LoadRecord("/nonexistent/shot.segd", {}, sink).Loaded);
    EXPECT_FALSE(varnel::LoadRecord(testing::TempDir(), {}, sink).Loaded);
}

// A record cut at every byte: rejected while the cut lies before the last trace's samples;
// from there on loaded, the missing samples of the last trace shown as zeros.
TEST(LoaderBadInput, RecordCutAtEveryByte) {
    RecordPlan plan = SmallRecord();
    plan.manufacturer = 20;  // samples as written, no scaling
    const std::vector<std::uint8_t> whole = segdwriter::ComposeRecord(plan);
    const segdwriter::RecordMap map = segdwriter::MapRecord(plan);
    const std::size_t lastSamples = map.samplesOffset(4);
    const int n = map.samplesPerTrace;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        RecordingSink sink;
        varnel::LoadResult r =
            Load(std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut), sink);
        if (cut < lastSamples) {
            ASSERT_FALSE(r.Loaded);
            ASSERT_FALSE(r.Error.empty());
            continue;
        }
        ASSERT_TRUE(r.Loaded) << r.Error;
        ASSERT_EQ(r.File.Warnings.size(), 1u);
        const std::size_t present = (cut - lastSamples) / 4;
        const float* last = r.File.Trace(5);
        for (int s = 0; s < n; ++s)
            ASSERT_EQ(last[s], std::size_t(s) < present ? float(4 + s) : 0.0f) << s;
        ASSERT_EQ(r.File.Trace(4)[n - 1], float(3 + n - 1));
    }
}

}  // namespace
