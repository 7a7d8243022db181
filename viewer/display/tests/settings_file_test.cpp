// The settings file against what else may stand at its path or beside it: links, FIFOs,
// folders, devices, read-only and refused files, and a save that fails half-way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "display/display_settings.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a path that cannot be opened gives an empty string.
std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is flushed and closed at the end of this statement, so the bytes are on disk
// before the caller goes on.
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Gives the record's in-memory bytes, so a saved file can be compared with a record byte for byte.
std::string AsBytes(const DisplaySettings& s) {
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// Sorting makes the listing independent of the order the directory is read in, so it can be
// compared with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test runs in a fresh private folder that TearDown removes along with anything the test left
// in it. saved_ differs from the defaults in GainDb and SortOn, so a file holding it is known to
// come from the save under test and not from an earlier default save.
class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the template must be a
        // writable string, and folder_ is taken from it only after the call.
        std::string tmpl = (fs::path(testing::TempDir()) / "varnel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl;
        saved_ = DefaultDisplaySettings();
        saved_.GainDb = -6;
        saved_.SortOn = 1;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path At(const char* name) const { return folder_ / name; }
    std::string Settings() const { return At("Varnel.def").string(); }

    fs::path folder_;
    DisplaySettings saved_;
};

}  // namespace

TEST_F(SettingsFile, TheSaveNeverOpensAPreparedTemporaryName) {
    // Anyone who can write the folder may have left a link where a fixed temporary name
    // would be; the save must not write through it.
    Put(At("victim"), "precious");
    fs::create_symlink(At("victim"), At("Varnel.def.tmp"));
    // The save must succeed in spite of the link. The link itself is still listed afterwards,
    // while no other temporary name may remain.
    ASSERT_EQ(WriteDisplaySettings(Settings(), saved_), "");
    EXPECT_EQ(Contents(At("victim")), "precious");
    EXPECT_EQ(Contents(Settings()), AsBytes(saved_));
    // Nothing is left beside it.
    EXPECT_EQ(Names(folder_), (std::vector<std::string>{"Varnel.def", "Varnel.def.tmp", "victim"}));
}

// The mode set between the two saves must survive the second one, even though the save replaces
// the file.
TEST_F(SettingsFile, AReplacedFileKeepsItsPermissions) {
    ASSERT_EQ(WriteDisplaySettings(Settings(), DefaultDisplaySettings()), "");
    fs::permissions(Settings(), fs::perms(0640));
    ASSERT_EQ(WriteDisplaySettings(Settings(), saved_), "");
    EXPECT_EQ(fs::status(Settings()).permissions(), fs::perms(0640));
    EXPECT_EQ(Contents(Settings()), AsBytes(saved_));
}

// Each case writes content the read refuses and checks the note's reason. The later save must then
// fail, repeat that same reason and leave the refused bytes unchanged, so a file the user could
// not load is not lost.
TEST_F(SettingsFile, AFileRefusedAtStartIsNotOverwrittenAtExit) {
    DisplaySettings twoModes = DefaultDisplaySettings();
    twoModes.WiggleOn = 1;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a short file", std::string(100, 'x'), "100 of 668 bytes"},
        {"an empty file", "", "0 of 668 bytes"},
        {"an implausible record", AsBytes(twoModes), "no single display mode"},
        {"a seismic record", std::string(4096, '\xFF'), "other than 0 or 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(Settings(), c.bytes);
        std::string note;
        ReadDisplaySettings(Settings(), &note);
        EXPECT_NE(note.find(c.reason), std::string::npos) << note;
        const std::string err = WriteDisplaySettings(Settings(), saved_);
        EXPECT_NE(err.find("Cannot write the settings file"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(Contents(Settings()), c.bytes);
    }
}

// Each case puts something other than a regular file at the settings path. The read must fall back
// to the default record without reporting a byte count, and the save must refuse with the same
// reason and leave the node as it was.
TEST_F(SettingsFile, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
    struct Case {
        const char* what;
        fs::file_type type;
        const char* reason;
    };
    std::vector<Case> cases = {{"a folder", fs::file_type::directory, "it is a folder"},
                               {"a FIFO", fs::file_type::fifo, "not a regular file"}};
    // A device node of our own (the null device's numbers), where the system lets us make one.
    if (::mknod(At("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"a device", fs::file_type::character, "not a regular file"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Settings());
        if (c.type == fs::file_type::directory) fs::create_directory(Settings());
        if (c.type == fs::file_type::fifo) {
            ASSERT_EQ(::mkfifo(Settings().c_str(), 0600), 0);
        }
        if (c.type == fs::file_type::character) fs::rename(At("device"), Settings());
        // A FIFO with no writer would hold open() for ever: the read runs aside, and is let
        // go by opening the FIFO's other end should it wait.
        auto read = std::async(std::launch::async, [&] {
            std::string note;
            const DisplaySettings r = ReadDisplaySettings(Settings(), &note);
            EXPECT_EQ(AsBytes(r), AsBytes(DefaultDisplaySettings()));
            return note;
        });
        // Opening the write end only succeeds while a reader is waiting, so it frees a read
        // blocked in open(); O_NONBLOCK keeps this call from hanging in turn.
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "reading the settings blocks";
            ::close(::open(Settings().c_str(), O_WRONLY | O_NONBLOCK));
        }
        const std::string note = read.get();
        EXPECT_NE(note.find(c.reason), std::string::npos) << note;
        // A byte count in the note would mean the node had been read as a short record.
        EXPECT_EQ(note.find("668 bytes"), std::string::npos) << note;

        const std::string err = WriteDisplaySettings(Settings(), saved_);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // symlink_status looks at the path itself, so the test checks that the node kept its own
        // type and was not replaced by a file.
        EXPECT_EQ(fs::symlink_status(Settings()).type(), c.type);
    }
}

// A relative link target is resolved from the link's own folder, so real.def in the test folder is
// written while the link remains.
TEST_F(SettingsFile, ALinkIsWrittenThroughAndStaysALink) {
    ASSERT_EQ(WriteDisplaySettings(At("real.def").string(), DefaultDisplaySettings()), "");
    fs::create_symlink("real.def", Settings());  // relative, as a user would make it
    ASSERT_EQ(WriteDisplaySettings(Settings(), saved_), "");
    EXPECT_TRUE(fs::is_symlink(Settings()));
    EXPECT_EQ(Contents(At("real.def")), AsBytes(saved_));

    // A link to a file not made yet makes that file.
    fs::remove(Settings());
    // The target does not exist yet; the save creates it through the absolute link.
    fs::create_symlink(At("later.def"), Settings());
    ASSERT_EQ(WriteDisplaySettings(Settings(), saved_), "");
    EXPECT_TRUE(fs::is_symlink(Settings()));
    EXPECT_EQ(Contents(At("later.def")), AsBytes(saved_));

    // A link to a file that is refused leaves both alone.
    Put(At("notes.txt"), "my notes");
    fs::remove(Settings());
    // notes.txt is not a settings record, so the save refuses it as it would refuse the file
    // itself.
    fs::create_symlink(At("notes.txt"), Settings());
    EXPECT_NE(WriteDisplaySettings(Settings(), saved_), "");
    EXPECT_TRUE(fs::is_symlink(Settings()));
    EXPECT_EQ(Contents(At("notes.txt")), "my notes");
}

// The save must report the file as read-only instead of working around the missing write
// permission, and must leave both the bytes and the mode 0444 as they were.
TEST_F(SettingsFile, AReadOnlyFileIsKeptAndTheSaveSaysSo) {
    ASSERT_EQ(WriteDisplaySettings(Settings(), DefaultDisplaySettings()), "");
    fs::permissions(Settings(), fs::perms(0444));
    const std::string err = WriteDisplaySettings(Settings(), saved_);
    EXPECT_NE(err.find("read-only"), std::string::npos) << err;
    EXPECT_EQ(Contents(Settings()), AsBytes(DefaultDisplaySettings()));
    EXPECT_EQ(fs::status(Settings()).permissions(), fs::perms(0444));
}

// The third argument stands in for the rename step; this one fails with EXDEV. The message must
// carry that errno's text and not the text of a later, successful call. The temporary file must be
// gone, leaving only the old settings.
TEST_F(SettingsFile, AFailedRenameGivesItsOwnReasonAndLeavesNothingBehind) {
    ASSERT_EQ(WriteDisplaySettings(Settings(), DefaultDisplaySettings()), "");
    const std::string err = WriteDisplaySettings(Settings(), saved_, [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    });
    EXPECT_NE(err.find(std::strerror(EXDEV)), std::string::npos) << err;
    EXPECT_EQ(err.find("Success"), std::string::npos) << err;
    EXPECT_EQ(Contents(Settings()), AsBytes(DefaultDisplaySettings()));
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"Varnel.def"});
}

// A line break in the settings file's name cannot split the one-line messages.
TEST_F(SettingsFile, MessagesQuoteThePathOnOneLine) {
    // A newline in the path must reach each message as the two characters backslash and n, so
    // every note and error stays on one line.
    const std::string odd = At("Var\nnel.def").string();
    Put(odd, "short");
    std::string note;
    ReadDisplaySettings(odd, &note);
    EXPECT_NE(note.find("ignored"), std::string::npos) << note;
    const std::string err = WriteDisplaySettings(odd, saved_);
    for (const std::string& text : {note, err}) {
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        EXPECT_NE(text.find("Var\\nnel.def"), std::string::npos) << text;
    }
}
