// Builders of the transform tables cached per thread and order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "context.h"

namespace kelvo {

// cos and sin of 2 pi k / len, reduced to the first eighth of the circle so that
// mirrored entries agree exactly; computed in extended precision.
void UnitRoot(std::uint64_t k, std::uint64_t len, double& c, double& s);

// A new aligned table of the kind for the order, or null when memory is out.
void* BuildTable(TableKind kind, int order);

// Bit-reversal pair table: a count followed by that many (i, r(i)) pairs with i < r(i).
struct BitRevPairs {
    std::uint64_t count;
    std::uint32_t pairs[1][2];  // really count entries
};

}  // namespace kelvo
