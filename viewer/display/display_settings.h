// The settings record "Varnel.def": 668 bytes, little-endian, read at start-up and written at
// exit. Text fields are fixed-width, blank-padded, without terminator.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace varnel {

#pragma pack(push, 1)
struct DisplaySettings {
    char TracesPerInchText[4];  // "Traces/Inch X" box
    char InchesPerSecText[4];   // "Inches/Sec Y" box
    std::int32_t WiggleOn;
    std::int32_t VaPlusOn;
    std::int32_t VaMinusOn;
    std::int32_t VaBothOn;
    std::int32_t GradientOn;
    std::int32_t ColourFrom;  // 0x00BBGGRR
    std::int32_t ColourTo;
    char ClipText[4];
    char LastDataFolder[256];
    std::int32_t RemoveMean;
    std::int32_t Reserved300;
    float GainDb;
    std::int32_t FixedGainOn;
    std::int32_t NormalisedOn;
    float FixedGainDb;
    float NormalisedGainDb;
    std::int32_t AgcOn;
    float GainA;
    float GainB;
    float GainC;
    std::int32_t Reserved340;
    std::int32_t Reserved344;
    float AgcGainDb;
    char LastImageFolder[256];
    std::int32_t ImageFormat[7];  // BMP, EMF, GIF, JPG, PNG, TIF, WMF
    std::int32_t FilterOn;
    float LowCutF1;
    float LowCutF2;
    float HighCutF3;
    float HighCutF4;
    std::int32_t LowCutOn;
    std::int32_t HighCutOn;
    std::int32_t SortOn;
};
#pragma pack(pop)
static_assert(sizeof(DisplaySettings) == 668, "the settings file holds 668 bytes");
static_assert(std::endian::native == std::endian::little, "the settings record is little-endian");

DisplaySettings DefaultDisplaySettings();

// Where the settings live: $VARNEL_SETTINGS, else $XDG_CONFIG_HOME/varnel/Varnel.def, else
// ~/.config/varnel/Varnel.def.
std::string SettingsPath();

// Why a settings record cannot be used (a switch other than 0/1, not one choice per radio
// group, a number that is not finite, a colour beyond 24 bits), or nullptr when it can.
const char* ImplausibleSettings(const DisplaySettings& s);

// Reads the settings; a missing, unreadable, short or implausible file, or anything but a
// regular file (a folder, a FIFO, a device, which are never opened for reading in a way
// that could block), gives the defaults, and `note` (when given) says why for anything but
// a missing file.
DisplaySettings ReadDisplaySettings(const std::string& path, std::string* note = nullptr);

// The rename a save ends with; tests put a failing one in its place.
using RenameFunction = int (*)(const char* from, const char* to);

// Writes the 668 bytes into a new, uniquely named file beside the settings file, then renames
// it over the settings file, creating the folder. A symbolic link is written through to the
// file it names. A file that ReadDisplaySettings would refuse, that is not a regular file,
// or that is read-only is left as it is. Returns an empty text on success, else what went
// wrong ("Cannot write the settings file PATH: reason").
std::string WriteDisplaySettings(const std::string& path, const DisplaySettings& s,
                                 RenameFunction renameFile = ::rename);

}  // namespace varnel
