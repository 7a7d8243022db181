/*
 * Tests FileReplacement, which writes a file's new bytes so that the old file stays as it was
 * until Commit, and leaves nothing extra in the folder. Each test works in a fresh folder under
 * the temp directory: SetUp makes it and TearDown removes it. After each write the tests check the
 * contents, the permission bits and how many entries the folder holds. Failures come from the
 * filetest helpers (a file size limit, a read-only folder) and from a link to /dev/full. Commit's
 * reasons are matched word for word.
 */
#include "fields/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fields/tests/file_testing.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using filetest::Contents;
using filetest::Entries;
using filetest::Put;

class FileReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at once out of each other's folders;
        // remove_all first clears anything already under that name.
        dir_ = fs::temp_directory_path() / ("varnel-replace-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Commit's result is returned as is: empty on success, the reason otherwise; the tests expect
    // a failed Write to show up there.
    static std::string Write(const std::string& path, const std::string& bytes) {
        FileReplacement out(path);
        out.Write(bytes.data(), bytes.size());
        return out.Commit();
    }

    fs::path dir_;
};

// Keeps the permission bits along with setuid, setgid and sticky; a failed stat leaves st zeroed
// and gives 0.
int Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<int>(st.st_mode & 07777);
}

TEST_F(FileReplacementTest, WritesANewFileWithTheUmasksPermissionsAndNothingElse) {
    // With umask 027 a new file gets 0666 & ~027 = 0640; the old mask goes back right after the
    // write.
    const mode_t old = ::umask(027);
    EXPECT_EQ(Write(Path("a.png"), "picture"), "");
    ::umask(old);
    EXPECT_EQ(Contents(Path("a.png")), "picture");
    EXPECT_EQ(Mode(Path("a.png")), 0640);
    EXPECT_EQ(Entries(dir_.string()), 1u);
}

TEST_F(FileReplacementTest, ReplacesAFileKeepingItsPermissions) {
    Put(Path("a.png"), "old picture");
    ::chmod(Path("a.png").c_str(), 0604);
    {
        FileReplacement out(Path("a.png"));
        EXPECT_TRUE(out.ReplacesFile());
        ASSERT_TRUE(out.Write("new", 3));
        // Going back with Seek(0) and writing one byte turns "new" into "New".
        ASSERT_TRUE(out.Seek(0));
        ASSERT_TRUE(out.Write("N", 1));  // formats that go back to fill in a field
        EXPECT_EQ(Contents(Path("a.png")), "old picture");  // untouched until the end
        EXPECT_EQ(out.Commit(), "");
    }
    EXPECT_EQ(Contents(Path("a.png")), "New");
    // The replaced file keeps its own 0604, not a mode from the umask.
    EXPECT_EQ(Mode(Path("a.png")), 0604);
    // One entry: no working file is left beside the replaced one.
    EXPECT_EQ(Entries(dir_.string()), 1u);
}

TEST_F(FileReplacementTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    Put(Path("a.png"), "good old picture");
    {
        // 60 bytes fit under the 64-byte limit; 60 more would reach 120, so the second write
        // fails.
        const filetest::FileSizeLimit full(64);
        FileReplacement out(Path("a.png"));
        EXPECT_TRUE(out.Write(std::string(60, 'x').data(), 60));
        EXPECT_FALSE(out.Write(std::string(60, 'y').data(), 60));
        EXPECT_FALSE(out.Write("z", 1));  // nothing more after a failure
        // The reason is the system's text for the failed write, and Problem() still gives it after
        // Commit.
        EXPECT_EQ(out.Commit(), "File too large");
        EXPECT_EQ(out.Problem(), "File too large");
    }
    EXPECT_EQ(Contents(Path("a.png")), "good old picture");
    EXPECT_EQ(Entries(dir_.string()), 1u);
    // Abandoned without Commit: the same.
    { FileReplacement(Path("a.png")).Write("half", 4); }
    EXPECT_EQ(Contents(Path("a.png")), "good old picture");
    EXPECT_EQ(Entries(dir_.string()), 1u);
}

TEST_F(FileReplacementTest, LinksStayLinksAndDevicesAreWrittenInPlace) {
    Put(Path("real.png"), "old");
    fs::create_symlink(Path("real.png"), Path("link.png"));
    // Writing through a link changes the target's contents and leaves the link a link.
    EXPECT_EQ(Write(Path("link.png"), "new"), "");
    EXPECT_TRUE(fs::is_symlink(Path("link.png")));
    EXPECT_EQ(Contents(Path("real.png")), "new");
    // A full device: the reason is the device's, and the device is still there.
    fs::create_symlink("/dev/full", Path("full.png"));
    // /dev/full refuses every write with ENOSPC; the device is written in place, so the failure
    // leaves it where it was.
    EXPECT_EQ(Write(Path("full.png"), "bytes"), "No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // real.png, link.png and full.png, and no leftovers.
    EXPECT_EQ(Entries(dir_.string()), 3u);
}

TEST_F(FileReplacementTest, WhatCannotTakeTheFileIsNamedAndKept) {
    const std::string missing = Path("no such");
    EXPECT_EQ(Write(missing + "/a.png", "x"), "the folder '" + missing + "' does not exist");
    fs::create_directories(Path("sub"));
    EXPECT_EQ(Write(Path("sub"), "x"), "it is a folder");
    Put(Path("kept.png"), "kept");
    ::chmod(Path("kept.png").c_str(), 0444);
    // A 0444 file is refused, and its contents stay as they were.
    EXPECT_EQ(Write(Path("kept.png"), "x"), "the file is read-only");
    EXPECT_EQ(Contents(Path("kept.png")), "kept");
    const std::string locked = Path("locked");
    {
        // As root, ReadOnlyFolder acts as nobody so that the 0555 mode applies.
        const filetest::ReadOnlyFolder readOnly(locked);
        EXPECT_EQ(Write(locked + "/a.png", "x"),
                  "the folder " + locked + " is not writable (Permission denied)");
    }
    EXPECT_FALSE(fs::exists(locked + "/a.png"));
}

}  // namespace
}  // namespace varnel
