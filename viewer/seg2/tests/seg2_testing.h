// Descriptor blocks built from keyword strings for the SEG-2 decoder tests (marked records
// and field checks come from the recorder tests' helpers).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "fields/tests/record_testing.h"

namespace seg2test {

// A descriptor block as a SEG-2 writer lays it out: a 32-byte fixed part, then each
// string as its 2-byte length, its text and a NUL terminator, then zero padding.
inline std::vector<std::uint8_t> DescriptorBlock(std::initializer_list<std::string_view> strings,
                                                 bool bigEndian = false) {
    std::vector<std::uint8_t> b(32, 0);
    b[0] = bigEndian ? 0x44 : 0x22;
    b[1] = bigEndian ? 0x22 : 0x44;
    for (std::string_view s : strings) {
        const std::size_t n = s.size() + 3;
        const std::uint8_t lo = static_cast<std::uint8_t>(n),
                           hi = static_cast<std::uint8_t>(n >> 8);
        b.push_back(bigEndian ? hi : lo);
        b.push_back(bigEndian ? lo : hi);
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    b.resize(b.size() + 6, 0);
    return b;
}

}  // namespace seg2test
