// The real libkelvo.so in a folder of its own: a program linked against it does not start
// when no usable implementation library lies beside it, and says why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunFromRoot(const fs::path& program) {
    RunResult r{-1, ""};
    std::string command = "cd / && '" + program.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) r.output += buf;
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class KelvoAlone : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = VARNEL_BUILD_BIN;
        dir_ = fs::temp_directory_path() /
               ("kelvo_alone_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        fs::copy_file(bin_ / "libkelvo.so", dir_ / "libkelvo.so");
        fs::copy_file(bin_ / "kelvo_linked_program", dir_ / "kelvo_linked_program");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path bin_, dir_;
};

TEST_F(KelvoAlone, WithoutImplementationTheProgramDoesNotStart) {
    RunResult r = RunFromRoot(dir_ / "kelvo_linked_program");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Load Tormak error:  No Tormak DLL was found in the Vudoduzov procedure\n");
}

TEST_F(KelvoAlone, ImplementationLackingAFunctionIsRefused) {
    fs::copy_file(bin_ / "libkelvo_lacking_autocorr.so", dir_ / "libkelvopx.so");
    RunResult r = RunFromRoot(dir_ / "kelvo_linked_program");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Load DLL Error: Unable to find function address vlksAutoCorr\n");
}

TEST_F(KelvoAlone, WithTheGenericImplementationBesideItTheProgramRuns) {
    fs::copy_file(bin_ / "libkelvopx.so", dir_ / "libkelvopx.so");
    RunResult r = RunFromRoot(dir_ / "kelvo_linked_program");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
