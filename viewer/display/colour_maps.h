// The colour maps of the density display: each is one row of kColourMaps (its code, its name
// on the command line and in the window's list, whether it shows the sign) and its anchor
// colours, evenly spaced from one end of the map to the other. Nothing else names a map.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "display/canvas.h"

namespace varnel {

enum ColourMapCode : std::int32_t {
    kGreyMap = 0,
    kRedWhiteBlueMap = 1,
    kViridisMap = 2,
};

struct ColourMapRow {
    std::int32_t Code;
    std::string_view Name;     // `varnel render --colormap`
    std::string_view Aliases;  // further names it takes there, blank-separated
    std::string_view Caption;  // its entry in the window's list
    // A signed map runs from -clip (first anchor) through 0 (middle) to +clip (last
    // anchor); an unsigned one from 0 to clip in |amplitude| (envelopes, energy).
    bool Signed;
    std::span<const Argb> Anchors;  // at least two, opaque
};

// Negative white, positive black, as a variable-area fill.
inline constexpr Argb kGreyAnchors[] = {0xFFFFFFFF, 0xFF000000};
// Negative blue, zero white, positive red.
inline constexpr Argb kRedWhiteBlueAnchors[] = {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000};
// A perceptually uniform sequential map: the published viridis colours at every eighth of
// its range (dark violet through blue and green to yellow), interpolated linearly between.
inline constexpr Argb kViridisAnchors[] = {0xFF440154, 0xFF472D7B, 0xFF3B528B,
                                           0xFF2C728E, 0xFF21918C, 0xFF28AE80,
                                           0xFF5EC962, 0xFFADDC30, 0xFFFDE725};

inline constexpr ColourMapRow kColourMaps[] = {
    {kGreyMap, "grey", "gray greyscale grayscale", "Grey", true, kGreyAnchors},
    {kRedWhiteBlueMap, "red-white-blue", "rwb seismic", "Red-white-blue", true,
     kRedWhiteBlueAnchors},
    {kViridisMap, "viridis", "envelope", "Viridis (|amplitude|)", false, kViridisAnchors},
};

inline constexpr std::int32_t kDefaultColourMap = kRedWhiteBlueMap;

// The row of `code`; the default map's row for a code no row has.
const ColourMapRow& ColourMapOf(std::int32_t code);

// The map as a table of kColourSteps colours, index 0 the map's low end.
inline constexpr int kColourSteps = 257;  // odd: 0 falls on the middle entry
using ColourTable = std::array<Argb, kColourSteps>;
const ColourTable& ColourTableOf(std::int32_t code);

// The colour of a value in clip units (1: the clip; beyond it the end colour, NaN as 0).
Argb MapColour(const ColourTable& table, bool isSigned, float value);

}  // namespace varnel
