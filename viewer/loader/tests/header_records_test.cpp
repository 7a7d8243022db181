// The header records the viewer's header window shows, for the three header layouts and for
// files it cannot use.
#include "loader/header_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "loader/loader.h"
#include "segdwriter/segd_writer.h"

namespace varnel {
namespace {

class HeaderRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varnel-headers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static std::vector<std::string> Types(const std::vector<ShownRecord>& records) {
        std::vector<std::string> t;
        for (const ShownRecord& r : records) t.push_back(r.Type);
        return t;
    }
    static std::string Field(const ShownRecord& r, const std::string& name) {
        for (const ShownField& f : r.Fields)
            if (f.Name == name) return f.Value;
        return "(no field " + name + ")";
    }
    std::filesystem::path dir_;
};

TEST_F(HeaderRecordsTest, SercelRecordShowsFileAndTraceBlocks) {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(4, 50);
    plan.traces[2].receiverLine = 301;
    HeaderRecords h;
    std::string error;
    ASSERT_TRUE(h.Open(Write("sercel.segd", segdwriter::ComposeRecord(plan)), error)) << error;
    const auto types = Types(h.FileRecords());
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], "GH1REC");
    EXPECT_EQ(types[1], "GH2REC");
    EXPECT_EQ(Field(h.FileRecords()[0], "ManufacturerCode"), "13");
    EXPECT_EQ(h.TraceCount(), 4);
    const auto trace = h.TraceRecords(3);
    ASSERT_EQ(trace.size(), 8u);  // header and seven extension blocks
    EXPECT_EQ(trace[0].Label, "Trace 3 header");
    EXPECT_EQ(trace[1].Type, "TRACEEXT408B1REC");
    EXPECT_EQ(Field(trace[1], "ReceiverLine"), "301");
    EXPECT_TRUE(h.TraceRecords(0).empty());
    EXPECT_TRUE(h.TraceRecords(5).empty());
}

TEST_F(HeaderRecordsTest, IoSystemTwoRecordShowsItsExtendedBlocks) {
    segdwriter::RecordPlan plan = segdwriter::IoSystemTwoPlan(3, 10);
    plan.ioBlocks.lineDescriptions = 2;
    HeaderRecords h;
    std::string error;
    ASSERT_TRUE(h.Open(Write("io2.segd", segdwriter::ComposeRecord(plan)), error)) << error;
    const auto types = Types(h.FileRecords());
    EXPECT_EQ(std::count(types.begin(), types.end(), "GH2REC"), 0);
    EXPECT_EQ(std::count(types.begin(), types.end(), "IO2GENEXTREC"), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), "IO2LINEDESCREC"), 2);
    const auto trace = h.TraceRecords(1);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].Type, "IO2DEMUXTRACEREC");
}

// Every byte of the header part and of each trace header is shown: what no decoder here
// knows (a node recorder's extended header and extension blocks 2 on, a Sercel extended
// header of another size, an external header past the 1024 bytes its decoder reads, I/O
// System Two's further blocks) as the file's bytes, at their place in the file.
TEST_F(HeaderRecordsTest, BlocksNoDecoderKnowsAreShownAsTheirBytes) {
    struct Expected {
        std::string label;
        std::uint64_t offset, size;
    };
    struct Case {
        const char* name;
        segdwriter::RecordPlan plan;
        std::vector<Expected> file;  // the bytes records among the file records, in order
        std::int32_t decodedBlocks;  // trace extension blocks decoded; the rest are bytes
    };
    const auto pattern = [](std::size_t n) {
        std::vector<std::uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return b;
    };
    std::vector<Case> cases;
    {
        segdwriter::RecordPlan node = segdwriter::SercelPlan(3, 20);
        node.manufacturer = 61;
        node.extendedHeaderBlocks = 3;
        node.extendedHeader = pattern(96);
        node.externalHeaderBlocks = 1;
        for (auto& set : node.channelSets) set.extensionBlocks = 10;
        const auto m = segdwriter::MapRecord(node);
        cases.push_back({"node", node, {{"Extended header", m.extendedHeader, 96}}, 1});
    }
    {
        segdwriter::RecordPlan sercel = segdwriter::SercelPlan(3, 20);
        sercel.extendedHeaderBlocks = 2;
        sercel.extendedHeader = pattern(64);
        sercel.externalHeaderBlocks = 40;
        sercel.externalHeader = pattern(40 * 32);
        const auto m = segdwriter::MapRecord(sercel);
        cases.push_back({"sercel",
                         sercel,
                         {{"Extended header", m.extendedHeader, 64},
                          {"External header from byte 1025", m.externalHeader + 1024, 256}},
                         7});
    }
    {
        segdwriter::RecordPlan io = segdwriter::IoSystemTwoPlan(3, 10);
        io.ioBlocks = {.lineDescriptions = 1, .blocksA = 2, .blocksB = 1};
        io.externalHeaderBlocks = 2;
        io.externalHeader = pattern(64);
        const auto m = segdwriter::MapRecord(io);
        cases.push_back({"io2",
                         io,
                         {{"Extended header from byte 65", m.extendedHeader + 64, 96},
                          {"External header", m.externalHeader, 64}},
                         0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file = segdwriter::ComposeRecord(c.plan);
        HeaderRecords h;
        std::string error;
        ASSERT_TRUE(h.Open(Write(std::string(c.name) + ".segd", file), error)) << error;
        const auto is = [&](const ShownRecord& r, std::uint64_t offset, std::uint64_t size) {
            const auto at = file.begin() + static_cast<std::ptrdiff_t>(offset);
            EXPECT_EQ(r.Offset, static_cast<std::int64_t>(offset)) << r.Label;
            EXPECT_EQ(r.Bytes,
                      std::vector<std::uint8_t>(at, at + static_cast<std::ptrdiff_t>(size)))
                << r.Label;
            EXPECT_EQ(r.Fields.size(), (size + 15) / 16) << r.Label;  // rows of 16 bytes
        };
        std::vector<const ShownRecord*> bytes;
        for (const ShownRecord& r : h.FileRecords())
            if (r.Type == kShownBytesType) bytes.push_back(&r);
        ASSERT_EQ(bytes.size(), c.file.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            EXPECT_EQ(bytes[i]->Label, c.file[i].label);
            is(*bytes[i], c.file[i].offset, c.file[i].size);
        }
        // Trace 2: its header, the decoded blocks, then each further block as its bytes.
        const auto m = segdwriter::MapRecord(c.plan);
        const auto trace = h.TraceRecords(2);
        const int blocks = c.plan.channelSets.empty() || c.decodedBlocks == 0
                               ? 0
                               : c.plan.channelSets.back().extensionBlocks;
        ASSERT_EQ(trace.size(), static_cast<std::size_t>(1 + std::max(blocks, 0)));
        for (int n = c.decodedBlocks + 1; n <= blocks; ++n) {
            const ShownRecord& r = trace[static_cast<std::size_t>(n)];
            EXPECT_EQ(r.Label, "Trace 2 extension block " + std::to_string(n));
            EXPECT_EQ(r.Type, kShownBytesType);
            is(r, m.traceOffset(1) + 20 + 32 * static_cast<std::uint64_t>(n - 1), 32);
        }
    }
}

// An external header shorter than the 1024 bytes its decoder reads shows only its own bytes,
// not the zeros the decoder was padded with.
TEST_F(HeaderRecordsTest, ShortExternalHeaderShowsOnlyItsBytes) {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(2, 20);
    plan.externalHeaderBlocks = 1;
    plan.externalHeader.assign(32, 0);
    plan.externalHeader[0] = 0xAB;
    plan.externalHeader[31] = 'Z';
    HeaderRecords h;
    std::string error;
    ASSERT_TRUE(h.Open(Write("short-external.segd", segdwriter::ComposeRecord(plan)), error))
        << error;
    const auto records = h.FileRecords();
    const auto external = std::find_if(records.begin(), records.end(), [](const ShownRecord& r) {
        return r.Type == "EXTERNAL408REC";
    });
    ASSERT_NE(external, records.end());
    EXPECT_EQ(external->Label, "External header (32 bytes)");
    EXPECT_EQ(Field(*external, "ExternalHex"), "AB" + std::string(60, '0') + "5A");
    EXPECT_LE(Field(*external, "ExternalText").size(), 32u);
}

// The real node record (shared data, skipped without it): its 1024-byte extended header
// and trace extension blocks 2 to 7, which no decoder here knows, are shown whole; block 6
// holds the unit's serial number in bytes 2-5, which names the file (453005513 = 1B0050C9).
TEST_F(HeaderRecordsTest, RealNodeRecordShowsEveryBlock) {
    const std::string path = std::string(VARNEL_SHARED_DATA) +
                             "/segd/ph5_smartsolo_453005513.2.2021.05.08.20.06.00.000.E.segd";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    HeaderRecords h;
    std::string error;
    ASSERT_TRUE(h.Open(path, error)) << error;
    // 3 general header blocks and 16 descriptors of 32 bytes, then the extended header.
    const ShownRecord& extended = h.FileRecords().at(19);
    EXPECT_EQ(extended.Label, "Extended header");
    EXPECT_EQ(extended.Offset, 19 * 32);
    EXPECT_EQ(extended.Bytes.size(), 1024u);
    EXPECT_EQ(h.FileRecords().at(20).Type, "EXTERNAL408REC");
    ASSERT_EQ(h.TraceCount(), 359);
    const auto trace = h.TraceRecords(1);
    ASSERT_EQ(trace.size(), 8u);
    const std::int64_t first = 19 * 32 + 1024 + 1024;
    for (std::size_t n = 2; n <= 7; ++n) {
        EXPECT_EQ(trace[n].Type, kShownBytesType);
        EXPECT_EQ(trace[n].Offset, first + 20 + 32 * static_cast<std::int64_t>(n - 1));
    }
    EXPECT_EQ(trace[6].Fields.at(0).Value.substr(0, 14), "00 1b 00 50 c9");
}

// A row of bytes: offset in the block, 16 bytes in hex in two groups of eight, and the
// printable ones as text; a short last row keeps the text column in place.
TEST(ShowBytes, RowsOfSixteen) {
    std::vector<std::uint8_t> b = {'S', 'N', '4', '2', '8', 0, 0x7F, 0xFF};
    b.resize(20, 'x');
    const ShownRecord r = ShowBytes("Extended header", 4096, b);
    EXPECT_EQ(r.Type, kShownBytesType);
    EXPECT_EQ(r.Offset, 4096);
    ASSERT_EQ(r.Fields.size(), 2u);
    EXPECT_EQ(r.Fields[0].Name, "0");
    EXPECT_EQ(r.Fields[0].Value,
              "53 4e 34 32 38 00 7f ff  78 78 78 78 78 78 78 78  |SN428...xxxxxxxx|");
    EXPECT_EQ(r.Fields[1].Name, "16");
    EXPECT_EQ(r.Fields[1].Value, "78 78 78 78                                       |xxxx|");
    EXPECT_TRUE(ShowBytes("empty", 0, {}).Fields.empty());
}

// The decoder puts a default in place of a SampleToMv of 0; the views say so, and show a
// value the file holds as it is.
TEST_F(HeaderRecordsTest, SampleToMvDefaultIsMarked) {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(2, 20);
    plan.traces.resize(2);
    plan.traces[0].sampleToMv = 0.0f;
    plan.traces[0].gainCode = 2;
    plan.traces[1].sampleToMv = 0.5f;
    HeaderRecords h;
    std::string error;
    ASSERT_TRUE(h.Open(Write("defaults.segd", segdwriter::ComposeRecord(plan)), error)) << error;
    const auto sampleToMv = [&](std::int32_t t) {
        const auto trace = h.TraceRecords(t);
        EXPECT_EQ(trace.size(), 8u);
        for (const ShownField& f : trace.back().Fields)
            if (f.Name == "SampleToMv") return f;
        return ShownField{};
    };
    const ShownField defaulted = sampleToMv(1);
    EXPECT_EQ(defaulted.Value, "0.00006742");
    EXPECT_EQ(defaulted.Note, "default: the file holds 0");
    EXPECT_EQ(ShownValue(defaulted), "0.00006742 (default: the file holds 0)");
    const ShownField held = sampleToMv(2);
    EXPECT_EQ(held.Value, ".5");
    EXPECT_TRUE(held.Note.empty());
    EXPECT_EQ(ShownValue(held), ".5");
}

TEST_F(HeaderRecordsTest, UnusableFilesSayWhy) {
    HeaderRecords h;
    std::string error;
    // A file that cannot be opened, then one whose headers are rejected: the command line
    // words the two differently.
    EXPECT_FALSE(h.Open((dir_ / "missing.segd").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(h.Rejected());
    error.clear();
    EXPECT_FALSE(h.Open(Write("short.segd", {0x12, 0x34}), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(h.Rejected());
    EXPECT_TRUE(h.FileRecords().empty());
    EXPECT_EQ(h.TraceCount(), 0);
    // Headers that promise traces the file does not hold: the file's records, no traces.
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(4, 50);
    plan.truncateAt = segdwriter::MapRecord(plan).firstTrace + 10;
    if (h.Open(Write("cut.segd", segdwriter::ComposeRecord(plan)), error)) {
        EXPECT_FALSE(h.FileRecords().empty());
        EXPECT_EQ(h.TraceCount(), 0);
        EXPECT_FALSE(h.TraceError().empty());
        EXPECT_TRUE(h.TraceRecords(1).empty());
    }
}

// The loaded record's own headers, for every layout: the same records a fresh walk of the
// file shows. After sorting, each index entry's place in the file finds that trace's
// headers; here the receiver lines descend, so sorting reverses the traces.
TEST_F(HeaderRecordsTest, LoadedRecordShowsItsHeadersAndSortedTracesTheirOwn) {
    struct Case {
        const char* name;
        segdwriter::RecordPlan plan;
        bool receivers;  // the trace headers carry receiver lines
    };
    std::vector<Case> cases = {{"common", segdwriter::SercelPlan(5, 40), true},
                               {"io2", segdwriter::IoSystemTwoPlan(3, 10), false},
                               {"maker77", segdwriter::Maker77Plan(4, 30), false}};
    cases[0].plan.manufacturer = 20;
    for (std::size_t t = 0; t < cases[0].plan.traces.size(); ++t)
        cases[0].plan.traces[t].receiverLine = 305.0 - static_cast<double>(t);
    cases[1].plan.ioBlocks.lineDescriptions = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            Write(std::string(c.name) + ".segd", segdwriter::ComposeRecord(c.plan));
        LoadSink sink;
        LoadResult r = LoadRecord(path, {}, sink);
        ASSERT_TRUE(r.Loaded) << r.Error;
        SORTTRACES(r.File, sink);

        HeaderRecords walked, loaded;
        std::string error;
        ASSERT_TRUE(walked.Open(path, error)) << error;
        ASSERT_TRUE(loaded.Open(path, r.File, error)) << error;
        ASSERT_EQ(Types(loaded.FileRecords()), Types(walked.FileRecords()));
        for (std::size_t i = 0; i < walked.FileRecords().size(); ++i)
            for (const ShownField& f : walked.FileRecords()[i].Fields)
                EXPECT_EQ(Field(loaded.FileRecords()[i], f.Name), f.Value) << f.Name;
        ASSERT_EQ(loaded.TraceCount(), walked.TraceCount());

        for (std::int32_t t = 1; t <= r.File.TraceCount; ++t) {
            const TRACEINFO& info = r.File.TraceInfo[static_cast<std::size_t>(t)];
            const auto trace = loaded.TraceRecords(info.FileTrace);
            ASSERT_FALSE(trace.empty()) << t;
            EXPECT_EQ(trace[0].Label, "Trace " + std::to_string(info.FileTrace) + " header");
            if (c.receivers) {
                ASSERT_GE(trace.size(), 2u);
                EXPECT_EQ(Field(trace[1], "ReceiverLine"),
                          std::to_string(static_cast<int>(info.LineNumber)));
            }
        }
        if (c.receivers) {
            EXPECT_EQ(r.File.TraceInfo[1].LineNumber, 301.0f);
        }
    }
}

TEST_F(HeaderRecordsTest, LoadedRecordWhoseFileChangedIsNotShown) {
    const segdwriter::RecordPlan plan = segdwriter::SercelPlan(4, 50);
    const std::string path = Write("changed.segd", segdwriter::ComposeRecord(plan));
    LoadSink sink;
    LoadResult r = LoadRecord(path, {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
    HeaderRecords h;
    std::string error;
    EXPECT_FALSE(h.Open(path, r.File, error));
    EXPECT_NE(error.find("changed since it was loaded"), std::string::npos) << error;
    EXPECT_TRUE(h.FileRecords().empty());
    EXPECT_EQ(h.TraceCount(), 0);
}

}  // namespace
}  // namespace varnel
