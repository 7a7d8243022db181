// Reading the fields of a recorder header block by their 1-based byte positions, and
// writing a code field's table text. Shared by the Sercel and VQC-88 decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/code_table.h"
#include "fields/field_convert.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"

namespace varnel {

// A header block seen through 1-based, inclusive byte positions.
class HeaderBytes {
  public:
    explicit HeaderBytes(const std::uint8_t* bytes) : p_(bytes) {}

    const std::uint8_t* At(int first) const { return p_ + (first - 1); }
    std::uint8_t Byte(int pos) const { return p_[pos - 1]; }
    static std::size_t Count(int first, int last) {
        return static_cast<std::size_t>(last - first + 1);
    }

    std::string U(int first, int last) const { return UnsignedText(At(first), Count(first, last)); }
    std::string Hex(int first, int last) const { return HexText(At(first), Count(first, last)); }
    std::string F4(int first) const { return SingleText(At(first)); }
    std::string F8(int first) const { return DoubleText(At(first)); }
    // The bytes one character each, unchanged (NUL and control bytes included).
    std::string Txt(int first, int last) const {
        return std::string(reinterpret_cast<const char*>(At(first)), Count(first, last));
    }

  private:
    const std::uint8_t* p_;
};

// Writes the table's text for `code` into `text`; on a miss writes `missText` and
// returns false so that the caller can record its check's status and message.
template <typename Key, std::size_t N, typename K, std::size_t W>
bool LookupInto(const CodeEntry<Key> (&table)[N], const K& code, char (&text)[W],
                std::string_view missText) {
    const std::string_view* found = FindCode(table, code);
    SetField(text, found ? *found : missText);
    return found != nullptr;
}

// A code field's text as the tables compare it: leading and trailing blanks removed.
template <std::size_t N>
std::string_view CodeText(const char (&field)[N]) {
    return TrimBlanks(std::string_view(field, N));
}

}  // namespace varnel
