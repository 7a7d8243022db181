// Helpers for the decoded-header record tests: header fixtures addressed by 1-based byte
// positions, records pre-filled with a marker byte (so a field the decoder must not reach
// is seen to keep what the caller passed in), and field comparisons.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rectest {

constexpr char kMarker = '~';

// A record whose every byte is the marker, to show which fields a decoder leaves alone.
template <typename Rec>
Rec Marked() {
    Rec rec;
    std::memset(&rec, kMarker, sizeof rec);
    return rec;
}

// A record's bytes, all of them.
template <typename Rec>
std::string Bytes(const Rec& rec) {
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// `n` marker bytes: what a stretch of a record the decoder leaves alone holds.
inline std::string Marks(std::size_t n) { return std::string(n, kMarker); }

// A field's full contents, padding included.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, N);
}

// What a field holding `text` looks like: the text followed by blanks to the width.
inline std::string Padded(std::string_view text, std::size_t width) {
    EXPECT_LE(text.size(), width) << text;
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

#define EXPECT_FIELD(field, text) \
    EXPECT_EQ(rectest::Field(field), rectest::Padded(text, sizeof(field)))
#define EXPECT_UNTOUCHED(field) \
    EXPECT_EQ(rectest::Field(field), std::string(sizeof(field), rectest::kMarker))

// A zero-filled header block written at 1-based byte positions.
class Block {
  public:
    explicit Block(std::size_t size) : bytes_(size, 0) {}
    // With the given 1-based positions set.
    Block(std::size_t size, std::initializer_list<std::pair<int, std::uint8_t>> bytes)
        : bytes_(size, 0) {
        for (auto [pos, v] : bytes) U8(pos, v);
    }

    Block& U8(int pos, std::uint8_t v) {
        bytes_.at(pos - 1) = v;
        return *this;
    }
    Block& Bytes(int pos, std::initializer_list<std::uint8_t> values) {
        for (std::uint8_t v : values) U8(pos++, v);
        return *this;
    }
    Block& U32(int pos, std::uint32_t v) {
        return Bytes(pos, {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    }
    Block& U24(int pos, std::uint32_t v) {
        return Bytes(pos, {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                           static_cast<std::uint8_t>(v)});
    }
    Block& F32(int pos, float v) { return U32(pos, std::bit_cast<std::uint32_t>(v)); }
    Block& F64(int pos, double v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        U32(pos, static_cast<std::uint32_t>(u >> 32));
        return U32(pos + 4, static_cast<std::uint32_t>(u));
    }
    Block& Text(int pos, std::string_view text) {
        for (char c : text) U8(pos++, static_cast<std::uint8_t>(c));
        return *this;
    }

    const std::uint8_t* data() const { return bytes_.data(); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace rectest
