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

#include "segdwriter/hostile_records.h"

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

// Peak memory of the program on a small good record: the yardstick for the hostile ones.
long GoodRecordPeakKb() {
    static const long peak = [] {
        const std::string path =
            Write(segdwriter::ComposeRecord(segdwriter::HostileBasePlan()), "good");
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

TEST(HostileInfo, HostileRecordsAreRejectedInBoundedMemory) {
    for (const segdwriter::HostileRecord& record : segdwriter::HostileRecords()) {
        const std::string path = Write(record.bytes, "case");
        ExpectRejected(path, record.name);
        fs::remove(path);
    }
}

// A cut inside the last trace's samples still loads, the rest shown as zeros.
TEST(HostileInfo, ARecordCutInsideTheLastTraceLoads) {
    for (const segdwriter::RecordPlan& plan :
         {segdwriter::HostileBasePlan(), segdwriter::HostileIoSystemTwoPlan()}) {
        const std::vector<std::uint8_t> whole = segdwriter::ComposeRecord(plan);
        const std::string path =
            Write(std::vector<std::uint8_t>(whole.begin(), whole.end() - 10), "cut_last");
        const ProgramRun r = Info(path);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("The file ends inside trace"), std::string::npos) << r.out;
        fs::remove(path);
    }
}

}  // namespace
