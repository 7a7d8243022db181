// The keyword strings of a SEG-2 descriptor block, walked by their length chain. Each
// string opens with its 2-byte length (in the file's byte order, counted from the length's
// first byte to the next string's), then its text; a length of 0 ends the list. Most
// writers end the text with the file's string terminator, revision 0 writers often give
// none: the chain finds the strings either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel {

// Where a descriptor block's strings begin and how its numbers are ordered, as its
// identifier shows: a file descriptor (3A55) has them after its trace pointers, a trace
// descriptor (4422) at byte 32. Empty for any other identifier or a block too short to say.
struct Seg2StringArea {
    std::size_t start;
    bool littleEndian;
};
std::optional<Seg2StringArea> FindStringArea(std::string_view block);

// How a walk along the chain ended.
enum class ChainEnd : std::uint8_t {
    kEndMark,   // a length of 0
    kBlockEnd,  // fewer than two bytes left for the next length
    kBroken,    // a length of 1, or a string that runs past the block
};

struct ChainWalk {
    ChainEnd end;
    std::size_t at;       // where the walk stopped
    std::size_t strings;  // how many strings it passed
};

// Calls each(text) for every string of the chain that lies wholly inside the block, its
// text cut at the first terminator (and at the first NUL, which no value holds).
template <typename Each>
ChainWalk WalkStrings(std::string_view block, Seg2StringArea area, std::string_view terminator,
                      Each each);

// A string's text: the bytes after its length, up to the terminator or a NUL.
std::string_view StringText(std::string_view bytes, std::string_view terminator);

// A 2-byte length at `at` of the block.
inline std::size_t LengthAt(std::string_view block, std::size_t at, bool littleEndian) {
    const auto lo = static_cast<unsigned char>(block[littleEndian ? at : at + 1]);
    const auto hi = static_cast<unsigned char>(block[littleEndian ? at + 1 : at]);
    return static_cast<std::size_t>(lo | (hi << 8));
}

template <typename Each>
ChainWalk WalkStrings(std::string_view block, Seg2StringArea area, std::string_view terminator,
                      Each each) {
    std::size_t at = area.start;
    std::size_t strings = 0;
    while (true) {
        if (at > block.size() || block.size() - at < 2) return {ChainEnd::kBlockEnd, at, strings};
        const std::size_t length = LengthAt(block, at, area.littleEndian);
        if (length == 0) return {ChainEnd::kEndMark, at, strings};
        if (length < 2 || length > block.size() - at) return {ChainEnd::kBroken, at, strings};
        each(StringText(block.substr(at + 2, length - 2), terminator));
        at += length;
        ++strings;
    }
}

}  // namespace varnel
