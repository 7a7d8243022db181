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

// Bit-reversal pair table: a 64-bit count followed by that many (i, r(i)) pairs of 32-bit
// indices with i < r(i).
inline std::uint64_t BitRevCount(const void* table) {
    return *static_cast<const std::uint64_t*>(table);
}
inline std::uint32_t* BitRevPairs(void* table) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint64_t*>(table) + 1);
}

}  // namespace kelvo
