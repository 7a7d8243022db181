// Code tables (format codes, manufacturers, recorder codes, keywords) are data: arrays of
// CodeEntry searched by FindCode. Keys are either the code's text or its numeric value.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnel {

template <typename Key>
struct CodeEntry {
    Key code;
    std::string_view text;
};

// The text listed for `code`, or null when the table does not list it.
template <typename Key, std::size_t N, typename K>
const std::string_view* FindCode(const CodeEntry<Key> (&table)[N], const K& code) {
    for (const auto& e : table)
        if (e.code == code) return &e.text;
    return nullptr;
}

// The first entry that `matches` accepts, or null: for tables whose entries are found by
// more than equality (keywords found within a text).
template <typename Key, std::size_t N, typename Match>
const CodeEntry<Key>* FindEntry(const CodeEntry<Key> (&table)[N], Match matches) {
    for (const auto& e : table)
        if (matches(e)) return &e;
    return nullptr;
}

// A decoded number as the key of a numeric code table: its whole part, or -1 (a key no
// table lists) when it is not finite or out of range, as TextValue can give for texts
// like "1E99".
inline std::int64_t CodeNumber(double value) {
    if (!std::isfinite(value) || value < 0 || value >= 9.0e18) return -1;
    return static_cast<std::int64_t>(value);
}

}  // namespace varnel
