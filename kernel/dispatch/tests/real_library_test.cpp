// The real libkelvo.so in a folder of its own: a program linked against it lives on when no
// usable implementation library lies beside it, and is told why, with the loader's reason.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "binding.h"
#include "processor.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunIn(const fs::path& folder, const std::string& command) {
    RunResult r{-1, ""};
    FILE* pipe = popen(("cd '" + folder.string() + "' && " + command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) r.output += buf;
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

RunResult RunFromRoot(const fs::path& program) { return RunIn("/", "'" + program.string() + "'"); }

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

// Each case: what lies beside libkelvo as libkelvopx.so (nothing, an empty file, a library
// lacking a function), the message and the loader's own text for it.
TEST_F(KelvoAlone, WithoutAUsableImplementationTheHostLivesOnAndIsToldWhy) {
    struct Case {
        const char* implementation;  // copied as libkelvopx.so; null: none, "": empty file
        std::string message, loaderText;
    } cases[] = {
        {nullptr, "Load Tormak error:  No Tormak DLL was found in the Vudoduzov procedure\n",
         "libkelvopx.so: cannot open shared object file: No such file or directory"},
        {"", "Load Tormak error:  No Tormak DLL was found in the Vudoduzov procedure\n",
         "libkelvopx.so: file too short"},
        {"libkelvo_lacking_autocorr.so",
         "Load DLL Error: Unable to find function address vlksAutoCorr\n",
         "libkelvopx.so: undefined symbol: vlksAutoCorr"},
    };
    fs::copy_file(bin_ / "kelvo_without_kernel", dir_ / "kelvo_without_kernel");
    for (const Case& c : cases) {
        fs::remove(dir_ / "libkelvopx.so");
        if (c.implementation != nullptr && *c.implementation == 0)
            std::fclose(std::fopen((dir_ / "libkelvopx.so").c_str(), "w"));
        else if (c.implementation != nullptr)
            fs::copy_file(bin_ / c.implementation, dir_ / "libkelvopx.so");
        RunResult r = RunFromRoot(dir_ / "kelvo_without_kernel");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("status -6 -6 -6 untouched 1\n"), std::string::npos) << r.output;
        // Said on stderr when loaded, and given again by vlkLoadStatus: caption, text, the
        // file with the loader's text.
        const std::string told = c.message + (dir_ / c.loaderText).string() + "\n";
        const std::size_t first = r.output.find(told);
        ASSERT_NE(first, std::string::npos) << r.output;
        EXPECT_NE(r.output.find(told, first + 1), std::string::npos) << r.output;
    }
}

TEST_F(KelvoAlone, WithTheGenericImplementationBesideItTheProgramRuns) {
    fs::copy_file(bin_ / "libkelvopx.so", dir_ / "libkelvopx.so");
    RunResult r = RunFromRoot(dir_ / "kelvo_linked_program");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// A library planted in the current folder under the name of every implementation library
// (none but the generic one is shipped) is never loaded: kelvo looks only in its own folder
// and the system's library folders.
TEST_F(KelvoAlone, LibrariesPlantedInTheCurrentFolderAreNeverLoaded) {
    const fs::path planted = dir_ / "planted";
    fs::create_directories(planted);
    for (int i = 0; i < kelvo::dispatch::kLibraryCount; ++i)
        fs::copy_file(bin_ / "libkelvo_planted.so", planted / kelvo::dispatch::LibraryFile(i));
    // The marker works: the planted library, when loaded, leaves it. Loaded here, not
    // preloaded into another program, so a sanitizer build can run it too.
    const std::string marked = (planted / "libkelvop6.so").string();
    const fs::path here = fs::current_path();
    fs::current_path(planted);
    void* handle = ::dlopen(marked.c_str(), RTLD_NOW | RTLD_LOCAL);
    fs::current_path(here);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    ::dlclose(handle);
    ASSERT_TRUE(fs::exists(planted / "loaded-libkelvop6.so"));
    fs::remove(planted / "loaded-libkelvop6.so");

    RunResult r = RunIn(planted, "'" + (bin_ / "kelvo_linked_program").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const auto& entry : fs::directory_iterator(planted))
        EXPECT_NE(entry.path().filename().string().rfind("loaded-", 0), 0u) << entry.path();
}

}  // namespace
