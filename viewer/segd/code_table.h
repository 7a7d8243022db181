// Code tables (format codes, manufacturers, recorder codes, keywords) are data: arrays of
// CodeEntry searched by FindCode. Keys are either the code's text or its numeric value.
#pragma once

#include <cstddef>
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

}  // namespace varnel
