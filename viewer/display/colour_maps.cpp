/*
 * Builds the density display's colour tables from the anchor rows of kColourMaps and looks colours
 * up in them. Each map's 257-entry table is made once, on first use, by interpolating its anchors
 * channel by channel. Lookups resolve a code to its row and then to that row's table by its
 * position in kColourMaps.
 */
#include "display/colour_maps.h"

#include <cmath>

namespace varnel {

namespace {

std::uint32_t Channel(Argb c, int shift) { return (c >> shift) & 0xFFu; }

// The colour a fraction `f` (0..1) along the anchors, each channel interpolated linearly.
Argb Along(std::span<const Argb> anchors, double f) {
    // With three anchors and f 0.75, at is 1.5, i is 1 and w is 0.5. With f 1, i is clamped to the
    // last pair and w is 1, which gives the last anchor exactly; this needs at least two anchors.
    const double at = f * static_cast<double>(anchors.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(at), anchors.size() - 2);
    const double w = at - static_cast<double>(i);
    // The alpha is always set opaque; only red, green and blue are interpolated.
    Argb out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const double a = Channel(anchors[i], shift), b = Channel(anchors[i + 1], shift);
        out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * w)) << shift;
    }
    return out;
}

ColourTable MakeTable(const ColourMapRow& row) {
    ColourTable table{};
    for (int k = 0; k < kColourSteps; ++k)
        table[static_cast<std::size_t>(k)] = Along(row.Anchors, k / double(kColourSteps - 1));
    return table;
}

}  // namespace

const ColourMapRow& ColourMapOf(std::int32_t code) {
    for (const ColourMapRow& m : kColourMaps)
        if (m.Code == code) return m;
    for (const ColourMapRow& m : kColourMaps)
        if (m.Code == kDefaultColourMap) return m;
    return kColourMaps[0];
}

const ColourTable& ColourTableOf(std::int32_t code) {
    // The tables are built on the first call, and the function-local static gives them one-time
    // initialisation.
    static const auto tables = [] {
        std::array<ColourTable, std::size(kColourMaps)> t{};
        for (std::size_t i = 0; i < std::size(kColourMaps); ++i) t[i] = MakeTable(kColourMaps[i]);
        return t;
    }();
    const ColourMapRow& row = ColourMapOf(code);
    // The pointer difference is valid because every return of ColourMapOf is a row of kColourMaps.
    return tables[static_cast<std::size_t>(&row - kColourMaps)];
}

Argb MapColour(const ColourTable& table, bool isSigned, float value) {
    if (std::isnan(value)) value = 0;
    // Signed: -1 .. 1 onto the whole table, 0 on its middle; unsigned: |value| 0 .. 1.
    float f = isSigned ? (value + 1.0f) * 0.5f : std::fabs(value);
    // Out-of-range values clamp to the end colours. A signed value of -2 gives entry 0, and 0
    // gives 0.5, which rounds to the middle entry 128.
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    return table[static_cast<std::size_t>(std::lround(f * (kColourSteps - 1)))];
}

}  // namespace varnel
