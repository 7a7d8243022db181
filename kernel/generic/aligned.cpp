/*
 * Hands out 64-byte aligned blocks carved from a larger malloc block, keeping the raw pointer in
 * the bytes just before the aligned address so AlignedFree can recover it. A test filter set by
 * SetAllocFailFilter can force failures.
 */
#include "aligned.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kelvo {

namespace {
constexpr std::size_t kAlign = 64;
// Room for the raw address before the aligned block.
constexpr std::size_t kHeader = sizeof(void*);
AllocFailFilter g_failFilter = nullptr;
}  // namespace

void SetAllocFailFilter(AllocFailFilter filter) { g_failFilter = filter; }

void* AlignedAlloc(std::size_t len) {
    // Keeps len + kAlign + kHeader from wrapping past SIZE_MAX.
    if (len > SIZE_MAX - (kAlign + kHeader)) return nullptr;
    if (g_failFilter != nullptr && g_failFilter(len)) return nullptr;
    void* raw = std::malloc(len + kAlign + kHeader);
    if (raw == nullptr) return nullptr;
    // Rounds up past the header to the next multiple of 64; e.g. with 8-byte pointers, raw 0x1008
    // gives 0x1040, whose header at 0x1038 lies inside the block.
    std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(raw) + kHeader + kAlign - 1) &
                        ~static_cast<std::uintptr_t>(kAlign - 1);
    std::memcpy(reinterpret_cast<void*>(at - kHeader), &raw, sizeof raw);
    return reinterpret_cast<void*>(at);
}

void AlignedFree(void* block) {
    if (block == nullptr) return;
    void* raw;
    std::memcpy(&raw, static_cast<char*>(block) - kHeader, sizeof raw);
    std::free(raw);
}

}  // namespace kelvo
