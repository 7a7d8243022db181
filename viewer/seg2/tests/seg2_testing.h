// Descriptor blocks built from keyword strings for the SEG-2 decoder tests (marked records
// and field checks come from the recorder tests' helpers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fields/tests/record_testing.h"

namespace seg2test {

// How a writer lays out a descriptor block's strings.
struct Layout {
    bool bigEndian = false;
    std::string terminator = std::string(1, '\0');  // empty: revision 0 style, none
    bool fileDescriptor = false;                    // identifier 3A55 and trace pointers, else 4422
    std::uint16_t pointerBytes = 0;
};

// A descriptor block: a 32-byte fixed part (a file descriptor's trace pointers after it),
// then each string as its 2-byte length, its text and the terminator, then the 0 length
// that ends the list and zero padding.
inline std::vector<std::uint8_t> LaidOutBlock(std::initializer_list<std::string_view> strings,
                                              const Layout& layout) {
    // Trace pointers that no string may be read from.
    std::vector<std::uint8_t> b(32 + (layout.fileDescriptor ? layout.pointerBytes : 0), 0xEE);
    const auto put16 = [&](std::size_t at, std::size_t v) {
        const auto lo = static_cast<std::uint8_t>(v), hi = static_cast<std::uint8_t>(v >> 8);
        b[at] = layout.bigEndian ? hi : lo;
        b[at + 1] = layout.bigEndian ? lo : hi;
    };
    std::fill(b.begin(), b.begin() + 32, 0);
    put16(0, layout.fileDescriptor ? 0x3A55 : 0x4422);
    if (layout.fileDescriptor) put16(4, layout.pointerBytes);
    for (std::string_view s : strings) {
        const std::size_t at = b.size();
        b.resize(at + 2);
        put16(at, s.size() + layout.terminator.size() + 2);
        b.insert(b.end(), s.begin(), s.end());
        b.insert(b.end(), layout.terminator.begin(), layout.terminator.end());
    }
    b.resize(b.size() + 6, 0);
    return b;
}

// A trace descriptor block with NUL-terminated strings.
inline std::vector<std::uint8_t> DescriptorBlock(std::initializer_list<std::string_view> strings,
                                                 bool bigEndian = false) {
    return LaidOutBlock(strings, Layout{.bigEndian = bigEndian});
}

}  // namespace seg2test
