// Telling records from other files, and a folder's records in the order a survey is read.
#include "loader/record_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fields/natural_order.h"
#include "loader/record_kind.h"
#include "segdwriter/segd_writer.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Returns `size` zero bytes whose first bytes are the values of `head`, each cut to a byte; `head`
// must be no longer than `size`.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> head, std::size_t size) {
    std::vector<std::uint8_t> b(size, 0);
    std::size_t i = 0;
    for (const int v : head) b[i++] = static_cast<std::uint8_t>(v);
    return b;
}

// Each SEG-D case that expects None starts from a whole record from the writer and spoils one
// thing, so a None shows that one check refuses it; SEG-2 is told by its first two id bytes in
// either order, even with nothing after them.
TEST(RecordKind, FirstBytes) {
    const segdwriter::RecordPlan plan = segdwriter::SercelPlan(2, 20);
    const std::vector<std::uint8_t> segd = segdwriter::ComposeRecord(plan);
    std::vector<std::uint8_t> badTime = segd;
    // 0x2A has A in its low nibble, which no BCD digit uses.
    badTime[13] = 0x2A;  // hour not BCD
    std::vector<std::uint8_t> badFormat = segd;
    // Both bytes are set in one statement; together they form a format code the kind check does
    // not know.
    badFormat[2] = 0x12, badFormat[3] = 0x34;
    // Forty ASCII digits: more bytes than block 1 needs, so only their values can lead to None.
    const std::string text = "0123456789012345678901234567890123456789";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        RecordKind kind;
    };
    // The cut case keeps 31 bytes, one short of the 32-byte block 1, so a valid start is not
    // enough.
    const Case cases[] = {
        {"SEG-D from the writer", segd, RecordKind::SegD},
        {"SEG-2 little-endian", Bytes({0x55, 0x3A, 1, 0}, 32), RecordKind::Seg2},
        {"SEG-2 big-endian", Bytes({0x3A, 0x55, 0, 1}, 32), RecordKind::Seg2},
        {"SEG-2 id alone", Bytes({0x55, 0x3A}, 2), RecordKind::Seg2},
        {"SEG-D cut inside block 1", {segd.begin(), segd.begin() + 31}, RecordKind::None},
        {"SEG-D time not BCD", badTime, RecordKind::None},
        {"unknown format code", badFormat, RecordKind::None},
        {"digits of a text file", {text.begin(), text.end()}, RecordKind::None},
        {"zeros", Bytes({}, 64), RecordKind::None},
        {"empty", {}, RecordKind::None},
    };
    // The streamed name tells which case failed.
    for (const Case& c : cases) EXPECT_EQ(RecordKindOfBytes(c.bytes), c.kind) << c.what;
}

// The list is already in natural order, so every ordered pair is checked: shot9 comes before
// shot10, shot10 before shot010 although both hold ten, and a run of digits longer than any 64-bit
// integer still falls between shot100b and shotA.
TEST(NaturalOrder, NumbersCompareAsNumbers) {
    const std::vector<std::string> sorted = {
        "",
        "a",
        "shot2.segd",
        "shot9.segd",
        "shot10.segd",
        "shot010.segd",
        "shot11.segd",
        "shot100",
        "shot100a",
        "shot100b",
        "shot99999999999999999999999",
        "shotA",
    };
    // Expecting `i < j` also checks that each name is not less than itself and that no two names
    // compare equal.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = 0; j < sorted.size(); ++j)
            EXPECT_EQ(NaturalLess(sorted[i], sorted[j]), i < j) << sorted[i] << " " << sorted[j];
}

class RecordFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so runs in other processes and
        // other tests in this fixture each get their own folder.
        dir_ = fs::path(testing::TempDir()) /
               ("varnel_folder_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left before TearDown could run.
        fs::remove_all(dir_);
        // Creates the folder and its day2 subfolder, which only the recursive listing enters.
        fs::create_directories(dir_ / "day2");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Record(const std::string& name) {
        const std::string path = (dir_ / name).string();
        // Every file made here is a SEG-D record from the writer, whatever its name or extension.
        segdwriter::WriteRecordFile(segdwriter::SercelPlan(2, 20), path);
        return path;
    }
    std::string Other(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir_;
};

// The content decides what is a record: shot9.dat is listed, shot5.segd.log and notes.txt are not,
// and the SEG-2 file takes its place among the SEG-D ones by name.
TEST_F(RecordFolder, ListsRecordsInNaturalOrderSkippingOtherFiles) {
    const std::string s10 = Record("shot10.segd"), s2 = Record("shot2.segd"),
                      s9 = Record("shot9.dat");
    const std::string seg2 = Other("shot3.sg2", std::string("\x55\x3A", 2) + "rest");
    Other("notes.txt", "line 12 shot 9\n");
    Other("shot5.segd.log", "recorder log");
    const std::string nested = Record("day2/shot1.segd");
    std::string error;
    EXPECT_EQ(RecordFilesIn(dir_.string(), false, error),
              (std::vector<std::string>{s2, seg2, s9, s10}));
    EXPECT_EQ(error, "");
    // The recursive listing puts day2/shot1.segd after every file of the top folder, although
    // shot1 would sort first by name.
    EXPECT_EQ(RecordFilesIn(dir_.string(), true, error),
              (std::vector<std::string>{s2, seg2, s9, s10, nested}));
    // A missing folder gives an empty list and fills `error`.
    EXPECT_TRUE(RecordFilesIn((dir_ / "missing").string(), false, error).empty());
    EXPECT_NE(error.find("Cannot read the folder"), std::string::npos) << error;
}

// `step` counts places in the list, so 2 from shot2 reaches shot10, and a step past either end
// gives an empty string.
TEST(NeighbourRecord, StepsFromTheCurrentNameEvenWhenItIsNotListed) {
    const std::vector<std::string> records = {"/s/shot2", "/s/shot9", "/s/shot10"};
    struct Case {
        std::string current;
        int step;
        std::string expected;
    };
    const Case cases[] = {
        {"/s/shot9", 1, "/s/shot10"},
        {"/s/shot9", -1, "/s/shot2"},
        {"/s/shot10", 1, ""},
        {"/s/shot2", -1, ""},
        {"/s/shot2", 2, "/s/shot10"},
        // Not listed (deleted, or not a record): its place among the names.
        {"/s/shot5", 1, "/s/shot9"},
        {"/s/shot5", -1, "/s/shot2"},
        {"/s/shot1", -1, ""},
        {"/s/shot11", -1, "/s/shot10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeighbourRecord(records, c.current, c.step), c.expected)
            << c.current << " " << c.step;
    // An empty list gives no neighbour in any direction.
    EXPECT_EQ(NeighbourRecord({}, "/s/shot1", 1), "");
}

}  // namespace
}  // namespace varnel
