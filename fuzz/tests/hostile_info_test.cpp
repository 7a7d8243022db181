// `varnel info` on hostile files: absurd header counts, a huge extended record length,
// files of 100 bytes, records cut at every header boundary. Each gives exit status 1 and
// one line naming the file and the reason, and the program's peak memory stays near what
// it needs for a small good record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "segdwriter/segd_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(VARNEL_BUILD_BIN) + "/varnel";

struct ProgramRun {
    int status = -1;
    std::string out, err;
    long peakKb = 0;  // the child's peak resident memory
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempPath(const std::string& name) {
    return (fs::path(testing::TempDir()) /
            ("varnel_hostile_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// Runs `varnel info FILE` and measures the child's peak resident memory (wait4).
ProgramRun Info(const std::string& file) {
    const std::string outPath = TempPath("out"), errPath = TempPath("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv = {const_cast<char*>(kProgram.c_str()), const_cast<char*>("info"),
                               const_cast<char*>(file.c_str()), nullptr};
    ProgramRun r;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << kProgram;
        return r;
    }
    int raw = 0;
    rusage usage{};
    ::wait4(pid, &raw, 0, &usage);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.peakKb = usage.ru_maxrss;
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return r;
}

std::string Write(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::string path = TempPath(name + ".segd");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

segdwriter::RecordPlan SmallSercel() {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(2, 50, 1);
    plan.extendedHeaderBlocks = 2;
    plan.externalHeaderBlocks = 1;
    return plan;
}

// Peak memory of the program on a small good record: the yardstick for the hostile ones.
long GoodRecordPeakKb() {
    static const long peak = [] {
        const std::string path = Write(segdwriter::ComposeRecord(SmallSercel()), "good");
        const ProgramRun r = Info(path);
        fs::remove(path);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.peakKb;
    }();
    return peak;
}

// A rejected file: status 1, one line on stderr naming the file, memory near the yardstick.
void ExpectRejected(const std::string& path, const std::string& what) {
    SCOPED_TRACE(what);
    const ProgramRun r = Info(path);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err.rfind("varnel: Cannot load file " + path + ": ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_LT(r.peakKb, GoodRecordPeakKb() + 32 * 1024) << "peak " << r.peakKb << " kB";
}

TEST(HostileInfo, AbsurdCountsAndTinyFilesAreRejectedInBoundedMemory) {
    const segdwriter::RecordPlan base = SmallSercel();
    const segdwriter::RecordMap map = segdwriter::MapRecord(base);
    struct Case {
        const char* name;
        std::vector<segdwriter::Patch> patches;
        std::size_t size = 0;  // cut to this many bytes (0: whole)
    };
    const Case cases[] = {
        // "FF" in block 1, 9999 (binary) in block 2.
        {"9999 channel sets", {{28, {0xFF}}, {32 + 3, {0x27, 0x0F}}}},
        {"9999 channels", {{map.descriptors + 32 + 8, {0x99, 0x99}}}},
        {"9999 channels in every set",
         {{map.descriptors + 8, {0x99, 0x99}}, {map.descriptors + 32 + 8, {0x99, 0x99}}}},
        {"extended record length FFFFFF", {{32 + 14, {0xFF, 0xFF, 0xFF}}}},
        {"65535 extended header blocks", {{30, {0xFF}}, {32 + 5, {0xFF, 0xFF}}}},
        {"the first 100 bytes of a record", {}, 100},
    };
    for (const Case& c : cases) {
        segdwriter::RecordPlan plan = base;
        plan.patches = c.patches;
        std::vector<std::uint8_t> bytes = segdwriter::ComposeRecord(plan);
        if (c.size > 0) bytes.resize(c.size);
        const std::string path = Write(bytes, "case");
        ExpectRejected(path, c.name);
        fs::remove(path);
    }
    for (const std::uint8_t fill : {0x00, 0xFF, 0x99}) {
        const std::string path = Write(std::vector<std::uint8_t>(100, fill), "fill");
        ExpectRejected(path, "100 bytes of " + std::to_string(fill));
        fs::remove(path);
    }
}

// 9999 descriptors of 9999 channels each, all present in the file: almost 10^8 traces
// announced by a file of 320 kB.
TEST(HostileInfo, TenThousandFullChannelSetsAreRejectedInBoundedMemory) {
    segdwriter::RecordPlan plan = SmallSercel();
    plan.channelSets.assign(9999, segdwriter::ChannelSet{.channels = 9999, .extensionBlocks = 0});
    plan.traces.clear();
    plan.truncateAt = segdwriter::MapRecord(plan).firstTrace + 4096;
    const std::string path = Write(segdwriter::ComposeRecord(plan), "huge_sets");
    ExpectRejected(path, "9999 sets of 9999 channels");
    fs::remove(path);
}

// A record cut at every boundary of its header part and of its first trace's header and
// extension blocks. Only a cut inside the last trace's samples still loads.
TEST(HostileInfo, RecordsCutAtEveryHeaderBoundaryAreRejected) {
    const segdwriter::RecordPlan sercel = SmallSercel();
    segdwriter::RecordPlan io2 = segdwriter::IoSystemTwoPlan(2, 1, 2000);
    io2.ioBlocks = {.lineDescriptions = 2, .blocksA = 1, .blocksB = 1};
    io2.externalHeaderBlocks = 1;
    const segdwriter::RecordPlan* plans[] = {&sercel, &io2};
    for (const segdwriter::RecordPlan* plan : plans) {
        const segdwriter::RecordMap map = segdwriter::MapRecord(*plan);
        const std::vector<std::uint8_t> whole = segdwriter::ComposeRecord(*plan);
        std::vector<std::uint64_t> cuts;
        for (std::uint64_t at = 0; at <= map.firstTrace; at += 32) cuts.push_back(at);
        const int blocks = plan->layout == segdwriter::Layout::kIoSystemTwo ? 0 : 7;
        for (int b = 0; b <= blocks; ++b) cuts.push_back(map.firstTrace + 20 + 32 * b);
        cuts.push_back(map.samplesOffset(0) + 6);
        for (const std::uint64_t cut : cuts) {
            std::vector<std::uint8_t> bytes(whole.begin(),
                                            whole.begin() + static_cast<std::ptrdiff_t>(cut));
            const std::string path = Write(bytes, "cut");
            ExpectRejected(path, "cut at byte " + std::to_string(cut));
            fs::remove(path);
        }
        // A cut inside the last trace's samples loads, the rest shown as zeros.
        std::vector<std::uint8_t> bytes(whole.begin(), whole.end() - 10);
        const std::string path = Write(bytes, "cut_last");
        const ProgramRun r = Info(path);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("The file ends inside trace"), std::string::npos) << r.out;
        fs::remove(path);
    }
}

}  // namespace
