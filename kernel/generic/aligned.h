// Cache-line (64-byte) aligned blocks for the kernel's tables and scratch buffers.
#pragma once

#include <cstddef>

namespace kelvo {

// A block of at least len bytes starting on a 64-byte boundary, or null when the memory
// cannot be had. The raw allocation's address is kept just before the returned address.
void* AlignedAlloc(std::size_t len);

// Releases a block from AlignedAlloc; null is ignored.
void AlignedFree(void* block);

// Test hook: when set, an allocation for which it returns true fails as if memory were out.
using AllocFailFilter = bool (*)(std::size_t len);
void SetAllocFailFilter(AllocFailFilter filter);

}  // namespace kelvo
