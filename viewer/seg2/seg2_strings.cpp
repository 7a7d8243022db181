#include "seg2/seg2_strings.h"

namespace varnel {

namespace {

// The fixed part of both descriptor blocks; a file descriptor's trace pointers follow it.
constexpr std::size_t kFixedBytes = 32;

bool Starts(std::string_view block, unsigned char first, unsigned char second) {
    return static_cast<unsigned char>(block[0]) == first &&
           static_cast<unsigned char>(block[1]) == second;
}

}  // namespace

std::optional<Seg2StringArea> FindStringArea(std::string_view block) {
    if (block.size() < 6) return std::nullopt;
    // The identifiers as a little-endian and a big-endian file store them.
    if (Starts(block, 0x22, 0x44)) return Seg2StringArea{kFixedBytes, true};
    if (Starts(block, 0x44, 0x22)) return Seg2StringArea{kFixedBytes, false};
    const bool little = Starts(block, 0x55, 0x3A);
    if (!little && !Starts(block, 0x3A, 0x55)) return std::nullopt;
    return Seg2StringArea{kFixedBytes + LengthAt(block, 4, little), little};
}

std::string_view StringText(std::string_view bytes, std::string_view terminator) {
    if (!terminator.empty()) bytes = bytes.substr(0, bytes.find(terminator));
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace varnel
