// Helpers for the decoded-header record tests: records pre-filled with a marker byte, so a
// field the decoder must not reach is seen to keep what the caller passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace segd_test {

inline constexpr char kMarker = '#';

template <typename Rec>
Rec Marked() {
    Rec rec;
    std::memset(&rec, kMarker, sizeof rec);
    return rec;
}

template <typename Rec>
std::string Bytes(const Rec& rec) {
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// A field's full width, padding included.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, N);
}

inline std::string Pad(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

inline std::string Marks(std::size_t n) { return std::string(n, kMarker); }

// A header block of `size` bytes with the given 1-based positions set.
inline std::vector<std::uint8_t> Block(
    std::size_t size, std::initializer_list<std::pair<int, std::uint8_t>> bytes = {}) {
    std::vector<std::uint8_t> b(size, 0);
    for (auto [pos, v] : bytes) b.at(static_cast<std::size_t>(pos - 1)) = v;
    return b;
}

}  // namespace segd_test
