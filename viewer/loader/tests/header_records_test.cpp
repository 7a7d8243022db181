// The header records the viewer's header window shows, for the three header layouts and for
// files it cannot use.
#include "loader/header_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace varnel
