// Numbers in the settings' narrow text boxes ("Traces/Inch X", "Inches/Sec Y" and "Clip"
// keep four characters): a spelling that fits, or the nearest one that does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace varnel {

// The shortest text of at most `width` characters that TextValue reads back as the same
// single-precision value (".005" for 0.005, "12E3" for 12000, "1E-4"), or nothing.
std::optional<std::string> ShortNumberText(double value, std::size_t width);

// The text of at most `width` characters nearest to `value` (fewest digits dropped);
// empty when not even one digit fits.
std::string NearestShortNumberText(double value, std::size_t width);

}  // namespace varnel
