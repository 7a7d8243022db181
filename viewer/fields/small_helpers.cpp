// File, colour and text helpers exported for other programs; none needs a GUI.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "fields/record_field.h"
#include "varnel/helpers.h"

namespace {

// One colour channel of the HLS model, x in degrees.
double HlsChannel(double m1, double m2, double x) {
    // fmod keeps the sign of x, so h - 120 = -90 gives -90, then 270 after adding 360.
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    // The channel rises from m1 to m2 over 0 to 60 degrees, stays at m2 to 180, falls back by 240
    // and stays at m1 after that.
    if (x < 60) return m1 + (m2 - m1) * x / 60;
    if (x < 180) return m2;
    if (x < 240) return m1 + (m2 - m1) * (240 - x) / 60;
    return m1;
}

int32_t Byte(double v) {
    // A channel of 0 to 1 becomes 0 to 255, with anything outside clamped.
    const long b = std::lround(v * 255);
    return static_cast<int32_t>(b < 0 ? 0 : b > 255 ? 255 : b);
}

}  // namespace

extern "C" {

int32_t PATHFROM(const char* path, char* out, int32_t outSize) {
    const std::string_view p = path ? path : "";
    // Both slash kinds separate. The trailing one is kept, so "a/b\c.sgy" gives "a/b\". A bare
    // name gives empty text.
    const auto cut = p.find_last_of("/\\");
    return varnel::CopyOut(cut == std::string_view::npos ? "" : p.substr(0, cut + 1), out, outSize);
}

int32_t HLSTORGB(const int32_t* hue, const int32_t* luminance, const int32_t* saturation) {
    // The inputs use a 0 to 240 scale: a hue of 120 is 180 degrees. A null pointer counts as 0.
    const double h = (hue ? *hue : 0) * 360.0 / 240.0;
    const double l = (luminance ? *luminance : 0) / 240.0;
    const double s = (saturation ? *saturation : 0) / 240.0;
    double r = l, g = l, b = l;
    if (s != 0) {
        const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
        const double m1 = 2 * l - m2;
        r = HlsChannel(m1, m2, h + 120);
        g = HlsChannel(m1, m2, h);
        b = HlsChannel(m1, m2, h - 120);
    }
    // Red is the low byte, then green, then blue, so pure red is 255.
    return Byte(r) | (Byte(g) << 8) | (Byte(b) << 16);
}

float CHOOSESTEP(const float* first, const float* second) {
    static constexpr float kSteps[] = {0.01f, 0.1f, 1,    2,     5,     10,    20,   25,  30,
                                       40,    50,   75,   100,   150,   200,   400,  500, 1000,
                                       2000,  3000, 5000, 10000, 0.02f, 0.05f, 0.2f, 0.5f};
    const double range = static_cast<double>(second ? *second : 0) - (first ? *first : 0);
    float best = kSteps[0];
    double bestDistance = INFINITY;
    for (const float step : kSteps) {
        // Picks the step that splits the range into about ten parts. For 0 to 95, step 10 is 0.5
        // away and step 20 is 5.25 away, so 10 wins. Only a strictly smaller distance replaces
        // best, so the table order settles ties.
        const double distance = std::fabs(range / step - 10);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = step;
        }
    }
    return best;
}

int32_t PADOUT(char* text, int32_t textSize, const int32_t* width) {
    if (!text || textSize <= 0) return 0;
    // strnlen stops at textSize, so a buffer without a NUL is read no further.
    std::string_view t(text, strnlen(text, static_cast<std::size_t>(textSize)));
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // Only what fits the buffer is kept, so the text is padded no further: a width of 2^31
    // must not cost 2 GB.
    const std::size_t room = static_cast<std::size_t>(textSize) - 1;
    std::string padded(t);
    // The trimmed text is padded or cut to width. A null or non-positive width leaves empty text.
    padded.resize(width && *width > 0 ? std::min(static_cast<std::size_t>(*width), room) : 0, ' ');
    varnel::CopyOut(padded, text, textSize);
    // Measured after CopyOut, so it is what the buffer holds: at most textSize-1.
    return static_cast<int32_t>(strlen(text));
}

int32_t FILELEN(const char* path) {
    struct stat st {};
    if (!path || stat(path, &st) != 0) return -1;
    // Only the low 32 bits of the size are kept, read as a signed value.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(st.st_size)));
}

}  // extern "C"
