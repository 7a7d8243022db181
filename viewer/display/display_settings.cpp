#include "display/display_settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "display/display_modes.h"
#include "display/gain_modes.h"
#include "fields/record_field.h"

namespace varnel {

DisplaySettings DefaultDisplaySettings() {
    DisplaySettings s;
    std::memset(&s, 0, sizeof s);
    SetField(s.TracesPerInchText, "10");
    SetField(s.InchesPerSecText, "3");
    s.VaPlusOn = 1;
    s.ColourTo = 255;
    SetField(s.ClipText, "1");
    SetField(s.LastDataFolder, "");
    // A fixed gain suits only records in millivolts; a record in raw counts drawn with it
    // is solid ink, so a fresh install scales each trace by its peak.
    s.NormalisedOn = 1;
    s.FixedGainDb = 24;
    s.NormalisedGainDb = 6;
    s.GainA = 1;
    s.GainB = 2;
    s.GainC = 20;
    s.Reserved344 = 1;
    s.AgcGainDb = 12;
    SetField(s.LastImageFolder, "");
    s.ImageFormat[3] = 1;  // JPG
    s.LowCutF1 = 5;
    s.LowCutF2 = 12;
    s.HighCutF3 = 100;
    s.HighCutF4 = 150;
    s.LowCutOn = 1;
    s.HighCutOn = 1;
    return s;
}

std::string SettingsPath() {
    if (const char* p = std::getenv("VARNEL_SETTINGS"); p && *p) return p;
    std::filesystem::path dir;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        dir = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        dir = std::filesystem::path(h) / ".config";
    } else {
        dir = ".";
    }
    return (dir / "varnel" / "Varnel.def").string();
}

namespace {

bool IsFlag(std::int32_t v) { return v == 0 || v == 1; }

}  // namespace

// A record another program or a damaged disk wrote: flags that are not 0/1, not exactly one
// choice per radio group, numbers that are not finite, colours beyond 24 bits.
const char* ImplausibleSettings(const DisplaySettings& s) {
    const std::int32_t flags[] = {s.GradientOn, s.RemoveMean, s.FilterOn,
                                  s.LowCutOn,   s.HighCutOn,  s.SortOn};
    for (auto f : flags)
        if (!IsFlag(f)) return "a switch holds a value other than 0 or 1";
    // The modes' flags: each a switch, exactly one set per group.
    int displayModes = 0, gainModes = 0;
    for (const DisplayModeRow& m : kDisplayModes) {
        if (!m.Flag) continue;  // kept beside the record
        if (!IsFlag(s.*m.Flag)) return "a switch holds a value other than 0 or 1";
        displayModes += s.*m.Flag;
    }
    for (const GainModeRow& m : kGainModes) {
        if (!m.Flag) continue;  // kept beside the record
        if (!IsFlag(s.*m.Flag)) return "a switch holds a value other than 0 or 1";
        gainModes += s.*m.Flag;
    }
    if (displayModes != 1) return "no single display mode";
    if (gainModes != 1) return "no single gain mode";
    const float numbers[] = {s.GainDb,   s.FixedGainDb, s.NormalisedGainDb, s.GainA,
                             s.GainB,    s.GainC,       s.AgcGainDb,        s.LowCutF1,
                             s.LowCutF2, s.HighCutF3,   s.HighCutF4};
    for (auto v : numbers)
        if (!std::isfinite(v)) return "a number is not finite";
    if ((s.ColourFrom & ~0xFFFFFF) || (s.ColourTo & ~0xFFFFFF)) return "a colour is out of range";
    return nullptr;
}

}  // namespace varnel
