// The loader on files it cannot use: every one is rejected with a reason (or, for a last
// trace cut short, loaded with zeros and a warning), without a crash and without memory
// sized from the header counts.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "loader/header_records.h"
#include "loader/loader.h"
#include "loader/record_scan.h"
#include "loader_testing.h"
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
        varnel::LoadResult r = loader_test::LoadAndScan(segdwriter::ComposeRecord(plan), sink);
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
        varnel::LoadResult r = loader_test::LoadAndScan(c.bytes, sink);
        EXPECT_FALSE(r.Loaded);
        EXPECT_FALSE(r.Error.empty());
        EXPECT_EQ(r.Error.find('\n'), std::string::npos);
    }
    RecordingSink sink;
    EXPECT_FALSE(varnel::LoadRecord("/nonexistent/shot.segd", {}, sink).Loaded);
    EXPECT_FALSE(varnel::LoadRecord(testing::TempDir(), {}, sink).Loaded);
    for (const std::string& path : {std::string("/nonexistent/shot.segd"), testing::TempDir()}) {
        const varnel::RecordScan scan = varnel::ScanRecord(path, {}, sink);
        EXPECT_FALSE(scan.Scanned);
        EXPECT_EQ(scan.Error, varnel::LoadRecord(path, {}, sink).Error);
    }
}

// A record cut at every byte: rejected while not one trace is whole; from there on every
// whole trace is loaded with one warning, and a trace cut inside its samples after them
// keeps the samples that are there, the rest zeros.
TEST(LoaderBadInput, RecordCutAtEveryByte) {
    RecordPlan plan = SmallRecord();
    plan.manufacturer = 20;  // samples as written, no scaling
    const std::vector<std::uint8_t> whole = segdwriter::ComposeRecord(plan);
    const segdwriter::RecordMap map = segdwriter::MapRecord(plan);
    const int n = map.samplesPerTrace;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        int kept = 0;  // traces whose header and extension blocks are whole
        while (kept < 5 && map.samplesOffset(kept) <= cut) ++kept;
        RecordingSink sink;
        varnel::LoadResult r = loader_test::LoadAndScan(
            std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut), sink);
        if (cut < map.samplesOffset(0) + std::size_t(n) * 4) {
            ASSERT_FALSE(r.Loaded);
            ASSERT_FALSE(r.Error.empty());
            continue;
        }
        ASSERT_TRUE(r.Loaded) << r.Error;
        ASSERT_EQ(r.File.TraceCount, kept);
        ASSERT_EQ(r.File.Warnings.size(), 1u);
        if (kept < 2) continue;  // trace 1 is auxiliary, shown normalised
        const std::size_t present =
            std::min<std::size_t>(n, (cut - map.samplesOffset(kept - 1)) / 4);
        const float* last = r.File.Trace(kept);
        for (int s = 0; s < n; ++s)
            ASSERT_EQ(last[s], std::size_t(s) < present ? float(kept - 1 + s) : 0.0f) << s;
        if (kept > 2) {
            ASSERT_EQ(r.File.Trace(kept - 1)[n - 1], float(kept - 2 + n - 1));
        }
    }
}

// Records whose traces do not tile the file: the walk over the trace headers stops where a
// header is not the record's or the file ends, says which trace and which byte, and only
// the traces before it are shown; bytes after the last trace are named too.
TEST(LoaderBadInput, TracesThatDoNotTileTheFile) {
    RecordPlan base = SmallRecord();
    base.manufacturer = 20;  // samples as written
    const segdwriter::RecordMap map = segdwriter::MapRecord(base);
    const std::uint64_t set2 = map.descriptors + 32;
    const std::string traceBytes = std::to_string(map.traceOffset(1) - map.traceOffset(0));
    const int n = map.samplesPerTrace;  // 100
    ASSERT_EQ(n, 100);
    struct Case {
        const char* name;
        std::vector<segdwriter::Patch> patches;
        int cutBytes;      // bytes taken off the end (negative: zero bytes added)
        int traces;        // loaded; 0: rejected
        bool intact;       // the loaded seismic traces hold the samples written
        std::string says;  // part of the warning or the reason
    };
    const Case cases[] = {
        {"one channel more than the file holds",
         {{set2 + 8, {0x00, 0x05}}},
         0,
         5,
         true,
         "trace 6 is missing"},
        {"one channel fewer",
         {{set2 + 8, {0x00, 0x03}}},
         0,
         4,
         true,
         "last " + traceBytes + " bytes belong to no trace"},
        {"one byte long", {}, -1, 5, true, "its last 1 bytes belong to no trace"},
        {"one byte short", {}, 1, 5, false, "The file ends inside trace 5: 99 of its 100"},
        {"format code 8036 for 8058",
         {{2, {0x80, 0x36}}},
         0,
         1,
         false,
         "Trace 2's header at byte " + std::to_string(map.traceOffset(0) + 20 + 7 * 32 + 100 * 3)},
        {"extended header one block short",
         {{30, {0x01}}},
         0,
         0,
         false,
         "Trace 1's header at byte " + std::to_string(map.traceOffset(0) - 32)},
        {"trace 3 names channel set 7",
         {{map.traceOffset(2) + 3, {0x07}}},
         0,
         2,
         true,
         "channel set 07 of 2"},
        {"record length 50 ms for 100, block 1 gives 100 samples",
         {{32 + 14, {0, 0, 50}}},
         0,
         5,
         true,
         "extension block 1 gives 100 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordPlan plan = base;
        plan.patches = c.patches;
        std::vector<std::uint8_t> bytes = segdwriter::ComposeRecord(plan);
        bytes.resize(bytes.size() - c.cutBytes);
        RecordingSink sink;
        varnel::LoadResult r = loader_test::LoadAndScan(bytes, sink);
        ASSERT_FALSE(sink.messages.empty());
        EXPECT_NE(sink.messages.back().find(c.says), std::string::npos) << sink.messages.back();
        EXPECT_EQ(sink.messages.back().find('\n'), std::string::npos);
        if (c.traces == 0) {
            EXPECT_FALSE(r.Loaded);
            EXPECT_EQ(r.Error, sink.messages.back());
            continue;
        }
        ASSERT_TRUE(r.Loaded) << r.Error;
        EXPECT_EQ(r.File.TraceCount, c.traces);
        EXPECT_EQ(r.File.AuxTraceCount, 1);  // trace 1
        EXPECT_EQ(r.File.SeisTraceCount, c.traces - 1);
        EXPECT_EQ(r.File.Warnings, sink.messages);
        for (int t = 2; c.intact && t <= c.traces; ++t) {
            for (int s : {0, n - 1}) EXPECT_EQ(r.File.Trace(t)[s], float(t - 1 + s)) << t;
        }
    }
}

// A file that shrinks between the walk over its headers and the reading of its samples:
// the short read is reported and nothing is shown as samples that were never read.
TEST(LoaderBadInput, FileShrinkingWhileItLoadsIsRejected) {
    struct ShrinkingSink : RecordingSink {
        std::string path;
        std::uintmax_t to = 0;
        void ProgressStart(std::int32_t total) override {
            RecordingSink::ProgressStart(total);
            std::filesystem::resize_file(path, to);
        }
    };
    RecordPlan plan = SmallRecord();
    const segdwriter::RecordMap map = segdwriter::MapRecord(plan);
    loader_test::TempRecord file(segdwriter::ComposeRecord(plan));
    ShrinkingSink sink;
    sink.path = file.path();
    sink.to = map.samplesOffset(3) + 8;  // inside trace 4's samples
    varnel::LoadResult r = varnel::LoadRecord(file.path(), {}, sink);
    EXPECT_FALSE(r.Loaded);
    EXPECT_NE(r.Error.find("changed while it was read: trace 4 lacks"), std::string::npos)
        << r.Error;
    EXPECT_NE(r.Error.find("from byte " + std::to_string(sink.to)), std::string::npos) << r.Error;
    EXPECT_TRUE(sink.progressEnded);
}

// Channel sets whose traces carry different counts of extension blocks: each trace is read
// by its own header's count, and the header window finds each trace's own blocks.
TEST(LoaderBadInput, ChannelSetsWithDifferentExtensionCounts) {
    RecordPlan plan = SmallRecord();
    plan.manufacturer = 20;
    plan.channelSets[0].extensionBlocks = 2;  // the auxiliary set
    plan.channelSets.push_back(plan.channelSets[1]);
    plan.channelSets[2].extensionBlocks = 3;
    plan.channelSets[2].channels = 2;
    loader_test::TempRecord file(segdwriter::ComposeRecord(plan));
    RecordingSink sink;
    varnel::LoadResult r = varnel::LoadRecord(file.path(), {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_TRUE(sink.messages.empty()) << sink.messages.front();
    ASSERT_EQ(r.File.TraceCount, 7);
    varnel::HeaderRecords headers;
    std::string error;
    ASSERT_TRUE(headers.Open(file.path(), r.File, error)) << error;
    for (int t = 1; t <= 7; ++t) {
        SCOPED_TRACE(t);
        const auto shown = headers.TraceRecords(t);
        // The header and each of the trace's own extension blocks, read at its own place.
        const int set = t == 1 ? 0 : t <= 5 ? 1 : 2;
        ASSERT_EQ(shown.size(), 1u + plan.channelSets[set].extensionBlocks);
        if (t == 1) continue;  // auxiliary: no receiver point, samples normalised
        const auto point = std::find_if(shown[1].Fields.begin(), shown[1].Fields.end(),
                                        [](const auto& f) { return f.Name == "ReceiverPoint"; });
        ASSERT_NE(point, shown[1].Fields.end());
        EXPECT_EQ(point->Value, std::to_string(t <= 5 ? t - 1 : t - 5));
        EXPECT_EQ(r.File.Trace(t)[0], float(t - 1));
        EXPECT_EQ(r.File.Trace(t)[99], float(t - 1 + 99));
        EXPECT_EQ(r.File.TraceInfo[t].PointNumber, t <= 5 ? t - 1 : t - 5);
    }
    // The scan without samples takes each head as the walk read it, whatever its size.
    RecordingSink scanSink;
    EXPECT_TRUE(loader_test::LoadAndScan(segdwriter::ComposeRecord(plan), scanSink).Loaded);
}

}  // namespace
