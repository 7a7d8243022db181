/*
 * Tests the fixed-layout settings record: the defaults and field offsets in its raw bytes, and a
 * write and read round trip through a 668-byte file. It also checks that a short or contradictory
 * file is refused in favour of the defaults with a note. Finally it covers the message for a
 * failed write and the choice of settings path from environment variables.
 */
#include "display/display_settings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace varnel;

namespace {

std::string TempPath(const char* name) {
    return (std::filesystem::path(testing::TempDir()) / "varnel-settings" / name).string();
}

void WriteBytes(const std::string& path, const void* data, std::size_t n) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the next read.
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), n);
}

}  // namespace

TEST(DisplaySettings, DefaultsSitAtTheirOffsets) {
    const DisplaySettings s = DefaultDisplaySettings();
    const auto* b = reinterpret_cast<const unsigned char*>(&s);
    // The record starts with space-padded text fields, checked as raw characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 4), "10  ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 36), 4), "1   ");
    EXPECT_EQ(offsetof(DisplaySettings, RemoveMean), 296u);
    EXPECT_EQ(offsetof(DisplaySettings, GainDb), 304u);
    EXPECT_EQ(offsetof(DisplaySettings, AgcGainDb), 348u);
    EXPECT_EQ(offsetof(DisplaySettings, ImageFormat), 608u);
    EXPECT_EQ(offsetof(DisplaySettings, FilterOn), 636u);
    EXPECT_EQ(offsetof(DisplaySettings, SortOn), 664u);
    EXPECT_EQ(s.ColourTo, 255);
    EXPECT_EQ(s.ImageFormat[3], 1);
    EXPECT_FLOAT_EQ(s.HighCutF4, 150);
    EXPECT_EQ(b[40], ' ');
}

TEST(DisplaySettings, RoundTripAndBadFiles) {
    const std::string path = TempPath("Varnel.def");
    std::filesystem::remove(path);  // a refused file from an earlier run would be kept
    DisplaySettings s = DefaultDisplaySettings();
    s.GainDb = -12;
    s.SortOn = 1;
    ASSERT_EQ(WriteDisplaySettings(path, s), "");
    // The file holds exactly the record's bytes, no header.
    EXPECT_EQ(std::filesystem::file_size(path), 668u);
    std::string note;
    const DisplaySettings r = ReadDisplaySettings(path, &note);
    // memcmp covers the whole byte image, padding included, so the read must restore every byte
    // written.
    EXPECT_EQ(std::memcmp(&r, &s, sizeof s), 0);
    EXPECT_EQ(note, "");

    // A 100-byte file falls back to the defaults (GainDb 0), and the note says how many of the
    // expected 668 bytes were found.
    WriteBytes(path, &s, 100);  // short
    EXPECT_EQ(ReadDisplaySettings(path, &note).GainDb, 0);
    EXPECT_NE(note.find("100 of 668"), std::string::npos);

    DisplaySettings bad = s;
    // Setting a second display-mode flag makes the record contradictory, so it is replaced by the
    // defaults, where WiggleOn is 0.
    bad.WiggleOn = 1;  // two display modes
    WriteBytes(path, &bad, sizeof bad);
    note.clear();
    EXPECT_EQ(ReadDisplaySettings(path, &note).WiggleOn, 0);
    EXPECT_NE(note, "");

    note.clear();
    // A fresh install scales by each trace's peak: a fixed gain suits only millivolts.
    EXPECT_EQ(ReadDisplaySettings(TempPath("missing.def"), &note).NormalisedOn, 1);
    EXPECT_EQ(ReadDisplaySettings(TempPath("missing.def"), &note).FixedGainOn, 0);
    EXPECT_EQ(note, "");  // a missing file is the normal first start
}

TEST(DisplaySettings, FailedWriteIsReported) {
    const std::string err =
        WriteDisplaySettings("/proc/varnel/Varnel.def", DefaultDisplaySettings());
    EXPECT_NE(err.find("Cannot write the settings file"), std::string::npos);
}

TEST(DisplaySettings, PathFollowsTheEnvironment) {
    // VARNEL_SETTINGS is taken as the whole path; each variable is unset again because the
    // environment outlives the test.
    setenv("VARNEL_SETTINGS", "/tmp/x.def", 1);
    EXPECT_EQ(SettingsPath(), "/tmp/x.def");
    unsetenv("VARNEL_SETTINGS");
    // Without VARNEL_SETTINGS, XDG_CONFIG_HOME supplies the directory and varnel/Varnel.def is
    // appended.
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SettingsPath(), "/cfg/varnel/Varnel.def");
    unsetenv("XDG_CONFIG_HOME");
}
