// Writing into decoded-header records and returning text through the C interface.
// Every decoder writes its fields through SetField (SetNumberField for numbers that must
// never be shown cut) and its status through SetStatus, so the left-aligned, blank-padded,
// cut-to-width rule lives only here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace varnel {

// One field of a decoded-header record by name, for showing a record field by field.
struct RecordFieldInfo {
    std::string_view name;
    std::size_t offset;
    std::size_t width;
};

// The RecordFieldInfo of field `f` of record type `Rec`.
#define VARNEL_FIELD_INFO(Rec, f) \
    ::varnel::RecordFieldInfo { #f, offsetof(Rec, f), sizeof(Rec::f) }

// Whether a field table covers its record of `size` bytes in order, without gaps.
template <std::size_t N>
constexpr bool TilesRecord(const RecordFieldInfo (&fields)[N], std::size_t size) {
    std::size_t at = 0;
    for (const auto& f : fields) {
        if (f.offset != at) return false;
        at += f.width;
    }
    return at == size;
}

// A field's full width as stored in a record (padding included), by its table entry.
inline std::string_view FieldBytes(const void* record, const RecordFieldInfo& f) {
    return std::string_view(static_cast<const char*>(record) + f.offset, f.width);
}

// Writes text into a fixed-width field: left-aligned, padded with blanks, cut to width.
inline void SetField(char* field, std::size_t width, std::string_view text) {
    const std::size_t n = text.size() < width ? text.size() : width;
    if (n > 0) std::memcpy(field, text.data(), n);  // an empty view may have no data
    std::memset(field + n, ' ', width - n);
}

template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
    SetField(field, N, text);
}

// The mark of a number too wide for its field: the field filled with it.
inline constexpr char kNoRoomMark = '*';

// Writes a number's text as SetField does when it fits; a number too wide for its field
// fills the field with kNoRoomMark instead, as a cut number would show digits that are not
// the value (16777215 in six characters would read 167772).
inline void SetNumberField(char* field, std::size_t width, std::string_view text) {
    if (text.size() <= width)
        SetField(field, width, text);
    else
        std::memset(field, kNoRoomMark, width);
}

template <std::size_t N>
void SetNumberField(char (&field)[N], std::string_view text) {
    SetNumberField(field, N, text);
}

// A field's text with trailing blanks and NULs removed (leading blanks kept).
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    std::size_t n = N;
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    return std::string_view(field, n);
}

// Records a decoder's non-zero status and its message in the record's ErrorText.
template <typename Rec>
std::int32_t SetStatus(Rec& rec, std::int32_t status, std::string_view message) {
    SetField(rec.ErrorText, message);
    return status;
}

// Copies a text result into a caller's buffer as snprintf would: at most outSize-1
// characters and a NUL; the full length is returned.
inline std::int32_t CopyOut(std::string_view text, char* out, std::int32_t outSize) {
    if (out && outSize > 0) {
        const std::size_t room = static_cast<std::size_t>(outSize) - 1;
        const std::size_t n = text.size() < room ? text.size() : room;
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return static_cast<std::int32_t>(text.size());
}

}  // namespace varnel
