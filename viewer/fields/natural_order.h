// Names in the order people count them: "shot9" before "shot10".
#pragma once

#include <string_view>

namespace varnel {

// Runs of digits compare as numbers (leading zeros aside, fewer zeros first), everything
// else byte by byte; names equal that way compare as plain strings, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace varnel
