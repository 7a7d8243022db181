// Reading the fields of a recorder header block by their 1-based byte positions, field
// tables that fill a record from a block, and writing a code field's table text. Shared by
// the Sercel, I/O System Two and VQC-88 decoders.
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

// How a table row's bytes become text.
enum class BytesAs : std::uint8_t { kUnsigned, kHex, kInt16 };

// One row of a block decoder's table: a field of record type Rec (its place and width) and
// the block bytes first..last, 1-based and inclusive, that fill it.
template <typename Rec>
struct BlockField {
    std::size_t offset;
    std::size_t width;
    int first;
    int last;
    BytesAs as = BytesAs::kUnsigned;
};

// The row of field `f` of record type `Rec`: bytes first..last, read as an unsigned count
// unless a BytesAs name (kHex, kInt16) follows.
#define VARNEL_BLOCK_FIELD(Rec, f, first, last, ...)                                               \
    ::varnel::BlockField<Rec> {                                                                    \
        offsetof(Rec, f), sizeof(Rec::f), first, last __VA_OPT__(, ::varnel::BytesAs::__VA_ARGS__) \
    }

// Whether every row reads inside a block of `size` bytes (an Int16 row reads two bytes).
template <typename Rec, std::size_t N>
constexpr bool RowsWithin(const BlockField<Rec> (&rows)[N], int size) {
    for (const auto& f : rows) {
        if (f.first < 1 || f.last < f.first || f.last > size) return false;
        if (f.as == BytesAs::kInt16 && f.last != f.first + 1) return false;
    }
    return true;
}

// A row's text as its bytes give it.
template <typename Rec>
std::string RowText(const HeaderBytes& h, const BlockField<Rec>& f) {
    switch (f.as) {
        case BytesAs::kHex:
            return h.Hex(f.first, f.last);
        case BytesAs::kInt16:
            return Int16Text(h.At(f.first));
        case BytesAs::kUnsigned:
            break;
    }
    return h.U(f.first, f.last);
}

// Fills the record's fields from the block, row by row.
template <typename Rec, std::size_t N>
void DecodeRows(const HeaderBytes& h, const BlockField<Rec> (&rows)[N], Rec& rec) {
    char* base = reinterpret_cast<char*>(&rec);
    for (const auto& f : rows) SetField(base + f.offset, f.width, RowText(h, f));
}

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
