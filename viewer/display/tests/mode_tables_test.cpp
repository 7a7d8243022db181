// The display-mode and gain-mode tables: every row reachable by its code, its name and its
// settings flag, and the Open command's check of the boxes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/colour_maps.h"
#include "display/display_modes.h"
#include "display/gain.h"
#include "display/gain_modes.h"
#include "display/mode_names.h"
#include "display/page_redraw.h"

namespace varnel {
namespace {

// Codes, names, aliases, controls and flags each name one row; a row's flag alone makes a
// settings record the reader accepts, and reads back as that row.
template <typename Row, std::size_t N, typename SettingsMode, typename SetFlags>
void CheckTable(const Row (&rows)[N], SettingsMode settingsMode, SetFlags setFlags) {
    std::set<std::int32_t> codes;
    std::set<int> controls;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Name));
        EXPECT_TRUE(codes.insert(row.Code).second);
        EXPECT_TRUE(controls.insert(row.Control).second);
        EXPECT_EQ(RowNamed(rows, row.Name), &row);
        DisplaySettings s = DefaultDisplaySettings();
        setFlags(s, row.Code);
        EXPECT_EQ(ImplausibleSettings(s), nullptr);
        EXPECT_EQ(settingsMode(s), row.Code);
    }
}

TEST(ModeTables, EveryRowByCodeNameAndFlag) {
    // Modes without a flag in the record read back through the settings beside it.
    GainSettings more;
    CheckTable(
        kDisplayModes, [&](const DisplaySettings& s) { return SettingsDisplayMode(s, more); },
        [&](DisplaySettings& s, std::int32_t code) { SetDisplayModeFlags(s, more, code); });
    CheckTable(
        kGainModes, [&](const DisplaySettings& s) { return SettingsGainMode(s, more); },
        [&](DisplaySettings& s, std::int32_t code) { SetGainModeFlags(s, more, code); });
    EXPECT_EQ(DisplayModeOf(99).Code, kDefaultDisplayMode);
    EXPECT_EQ(GainModeOf(99).Code, kDefaultGainMode);
    // Two rows' flags at once are no single mode.
    DisplaySettings s = DefaultDisplaySettings();
    s.*kDisplayModes[0].Flag = s.*kDisplayModes[1].Flag = 1;
    EXPECT_STREQ(ImplausibleSettings(s), "no single display mode");
    // The density display leaves the stand-in in the record, for a viewer that knows only it.
    s = DefaultDisplaySettings();
    SetDisplayModeFlags(s, more, kDensity);
    EXPECT_EQ(SettingsDisplayMode(s), kDisplayStandIn);
    EXPECT_EQ(SettingsDisplayMode(s, more), kDensity);
    // Such a viewer chose wiggle since: the record wins.
    SetDisplayModeFlags(s, kWiggle);
    EXPECT_EQ(SettingsDisplayMode(s, more), kWiggle);
}

TEST(ModeTables, NamesOnTheCommandLine) {
    const struct {
        const char* name;
        std::int32_t code;
    } displays[] = {{"WIGGLE", kWiggle}, {"va+", kVaPlus},    {"Va-", kVaMinus},
                    {"both", kVaBoth},   {"vaboth", kVaBoth}, {"va-both", kVaBoth}};
    for (const auto& c : displays) {
        ASSERT_NE(RowNamed(kDisplayModes, c.name), nullptr) << c.name;
        EXPECT_EQ(RowNamed(kDisplayModes, c.name)->Code, c.code) << c.name;
    }
    for (const char* name : {"normalized", "Peak", "normalised"})
        EXPECT_EQ(RowNamed(kGainModes, name)->Code, kNormalisedPeak) << name;
    for (const char* unknown : {"dots", "", "va", "both vaboth", "peak "})
        EXPECT_EQ(RowNamed(kDisplayModes, unknown), nullptr) << unknown;
    EXPECT_EQ(RowNames(kDisplayModes, ", ", " or "), "wiggle, va+, va-, va-both or density");
    EXPECT_EQ(RowNamed(kDisplayModes, "Colour")->Code, kDensity);
    EXPECT_EQ(RowNames(kColourMaps, ", ", " or "), "grey, red-white-blue or viridis");
    EXPECT_EQ(RowNames(kGainModes, ", ", ", "), "fixed, normalised, agc, sliding-agc, percentile");
}

TEST(OpenCheck, BoxesBeforeTheFileIsAskedFor) {
    const struct {
        const char *tpi, *ips, *clip;
        RedrawStatus status;
        const char* shownClip;
    } cases[] = {
        {"10", "3", "4.9", RedrawStatus::Drawn, "4.9"},
        {"10", "3", "5", RedrawStatus::Drawn, "1"},
        {"0", "3", "9", RedrawStatus::BadTracesPerInch, "1"},
        {"1E99", "3", "1", RedrawStatus::BadTracesPerInch, "1"},  // beyond a float
        {"10", "-3", "1", RedrawStatus::BadInchesPerSec, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tpi) + " " + c.ips + " " + c.clip);
        DisplaySettings s = DefaultDisplaySettings();
        DisplayControls controls;
        controls.TracesPerInch = c.tpi;
        controls.InchesPerSec = c.ips;
        controls.Clip = c.clip;
        EXPECT_EQ(CheckOpenBoxes(s, controls), c.status);
        EXPECT_EQ(controls.Clip, c.shownClip);
        EXPECT_EQ(std::string(s.ClipText, 4).substr(0, controls.Clip.size()), controls.Clip);
    }
}

}  // namespace
}  // namespace varnel
