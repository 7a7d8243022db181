// Reading and writing Varnel2.def. Like the record, nothing here blocks on a FIFO or a
// device, and a file is replaced whole or not at all.
#include "display/gain_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "display/colour_maps.h"
#include "display/display_modes.h"
#include "display/gain_modes.h"
#include "fields/file_replacement.h"
#include "fields/quoted_path.h"
#include "fields/text_rules.h"

namespace varnel {

namespace {

// A file of a few lines: anything longer is not ours, and is not read on.
constexpr std::size_t kLargestFile = 64 * 1024;

// One "name = value" line: the field it sets and whether a value can be used.
struct Entry {
    // Matched exactly against the trimmed text before the first '='.
    std::string_view Name;
    // False refuses the value and leaves the field as it was, its default or an earlier accepted
    // value.
    bool (*Set)(GainSettings& g, float value);
    float (*Get)(const GainSettings& g);
};

bool IsFinite(float v) { return std::isfinite(v); }

// The order here is the order GainSettingsText writes. Each setter's `check && (field = v, true)`
// assigns only when the check passes.
constexpr Entry kEntries[] = {
    {"gain_mode",
     [](GainSettings& g, float v) {
         // Only a mode without a flag in the record belongs here (0: none).
         const bool known = v == 0 || (GainModeOf(static_cast<std::int32_t>(v)).Code == v &&
                                       !GainModeOf(static_cast<std::int32_t>(v)).Flag);
         // For example, 4 (sliding AGC) is taken, 1 (fixed, which has a record flag) is refused,
         // and 2.5 is refused because it casts to 2 but does not equal Code 2.
         if (known) g.GainMode = static_cast<std::int32_t>(v);
         return known;
     },
     [](const GainSettings& g) { return static_cast<float>(g.GainMode); }},
    {"sliding_agc_gain_db",
     [](GainSettings& g, float v) { return IsFinite(v) && (g.SlidingAgcGainDb = v, true); },
     [](const GainSettings& g) { return g.SlidingAgcGainDb; }},
    {"percentile_gain_db",
     [](GainSettings& g, float v) { return IsFinite(v) && (g.PercentileGainDb = v, true); },
     [](const GainSettings& g) { return g.PercentileGainDb; }},
    {"agc_window_ms",
     [](GainSettings& g, float v) { return UsableAgcWindow(v) && (g.AgcWindowMs = v, true); },
     [](const GainSettings& g) { return g.AgcWindowMs; }},
    {"percentile",
     [](GainSettings& g, float v) { return UsablePercentile(v) && (g.Percentile = v, true); },
     [](const GainSettings& g) { return g.Percentile; }},
    {"display_mode",
     [](GainSettings& g, float v) {
         // Only a mode without a flag in the record belongs here (0: none).
         const DisplayModeRow& row = DisplayModeOf(static_cast<std::int32_t>(v));
         // The same rule as gain_mode, applied to the display-mode rows.
         const bool known = v == 0 || (row.Code == v && !row.Flag);
         if (known) g.DisplayMode = static_cast<std::int32_t>(v);
         return known;
     },
     [](const GainSettings& g) { return static_cast<float>(g.DisplayMode); }},
    {"colour_map",
     [](GainSettings& g, float v) {
         // There is no special case for 0: v must equal the code of the row ColourMapOf returns.
         const bool known = ColourMapOf(static_cast<std::int32_t>(v)).Code == v;
         if (known) g.ColourMap = static_cast<std::int32_t>(v);
         return known;
     },
     [](const GainSettings& g) { return static_cast<float>(g.ColourMap); }},
    {"overlay_wiggle",
     [](GainSettings& g, float v) {
         // Only exactly 0 or 1; for example, 0.5 is refused.
         const bool known = v == 0 || v == 1;
         if (known) g.OverlayWiggle = v == 1;
         return known;
     },
     [](const GainSettings& g) { return g.OverlayWiggle ? 1.0f : 0.0f; }},
};

// isspace takes the char as unsigned char, because a negative char would be undefined input for
// it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A number the whole of `text` spells, or NaN.
float Number(std::string_view text) {
    // Copied because strtof needs a nul-terminated string.
    const std::string t(Trimmed(text));
    if (t.empty()) return NAN;
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    // Trailing text such as "1.5x" gives NaN. strtof's "nan" and "inf" pass here and are left to
    // each setter's check, which refuses NaN in every entry.
    return *end == '\0' ? v : NAN;
}

// The file's bytes, or why they cannot be read ("" and `missing` for no file).
std::string ReadText(const std::string& path, std::string& text, bool& missing) {
    missing = false;
    struct stat st {};
    // A missing file returns "" with empty text, so the caller parses nothing and keeps the
    // defaults without a note. Any other stat error returns its message.
    if (::stat(path.c_str(), &st) != 0) {
        missing = errno == ENOENT;
        return missing ? "" : std::strerror(errno);
    }
    // Checked before open, so a FIFO or device at the path is not opened.
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    // If the path becomes something else after stat, O_NONBLOCK keeps open and read from waiting,
    // and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    char buffer[4096];
    std::string why;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The check comes after the append, so text can run up to one buffer past the limit. The
        // caller then discards it all because `why` is set.
        if (text.size() > kLargestFile) {
            why = "it is larger than a settings file can be";
            break;
        }
    }
    ::close(fd);
    return why;
}

}  // namespace

// Both bounds are inclusive.
bool UsableAgcWindow(float ms) { return ms >= kShortestAgcWindowMs && ms <= kLongestAgcWindowMs; }
bool UsablePercentile(float p) { return p > 0 && p <= 100; }

std::string GainSettingsPath(const std::string& settingsPath) {
    // The file sits in the same directory as the settings file. A path with no directory gives
    // just "Varnel2.def".
    return (std::filesystem::path(settingsPath).parent_path() / "Varnel2.def").string();
}

GainSettings ReadGainSettings(const std::string& path, std::string* note) {
    GainSettings g;
    std::string text;
    bool missing = false;
    // Any read error means all defaults plus a note.
    if (const std::string why = ReadText(path, text, missing); !why.empty()) {
        if (note) *note = "Settings file " + QuotedPath(path) + " ignored (" + why + "); using defaults";
        return g;
    }
    std::string refused;
    std::string_view rest = text;
    // A '\r' before '\n' is trimmed away as whitespace. Blank lines, '#' lines and lines without
    // '=' are skipped, and unknown names are ignored without a note. With duplicate names, the
    // last accepted value wins, and each refused copy is listed again.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trimmed(rest.substr(0, end));
        // A last line without '\n' is still read.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
        const std::string_view name = Trimmed(line.substr(0, eq));
        // The value is everything after the first '=', so "percentile = 1 = 2" spells no number
        // and is refused.
        for (const Entry& e : kEntries)
            if (e.Name == name && !e.Set(g, Number(line.substr(eq + 1))))
                refused += (refused.empty() ? "" : ", ") + std::string(name);
    }
    // `note` is touched only when something was refused.
    if (note && !refused.empty())
        *note = "Settings file " + QuotedPath(path) + ": unusable " + refused + " (the default is used)";
    return g;
}

std::string GainSettingsText(const GainSettings& g) {
    std::string text = "# Varnel gain and display settings (beside Varnel.def)\n";
    // Every entry is written, defaults included, so reading this text back sets every field.
    for (const Entry& e : kEntries)
        text += std::string(e.Name) + " = " + NumberText(e.Get(g), kSingleDigits) + "\n";
    return text;
}

std::string WriteGainSettings(const std::string& path, const GainSettings& g) {
    auto failed = [&](const std::string& why) {
        return "Cannot write the settings file " + QuotedPath(path) + ": " + why;
    };
    std::error_code ec;
    const std::filesystem::path given(path);
    // An error is kept in ec and not reported here; a directory that could not be made shows up
    // later through FileReplacement.
    if (given.has_parent_path()) std::filesystem::create_directories(given.parent_path(), ec);
    // A FIFO or a device in its place is left alone: writing it could block or act.
    struct stat st {};
    // A stat failure, such as no file yet, goes on; only an existing non-regular file is refused.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return failed("it is not a regular file; it is left as it is");
    FileReplacement out(path);
    const std::string text = GainSettingsText(g);
    if (out.Problem().empty()) out.Write(text.data(), text.size());
    // An empty string from Commit means success; any other text is returned as the error.
    if (const std::string& why = out.Commit(); !why.empty()) return failed(why);
    return "";
}

}  // namespace varnel
