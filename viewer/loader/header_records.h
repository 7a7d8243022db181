// The decoded header records of a SEG-D record as text, field by field, for the viewer's
// header window and `varnel headers`: the general headers, channel set descriptors and the
// extended and external headers of the file, and the trace header and extension blocks of
// any one trace. The field names come from the tables kept beside the record types. Bytes
// of the header part or of a trace header that no decoder here knows are shown as they are,
// offset and hex rows, so that nothing in the headers is hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fields/record_field.h"

namespace varnel {

struct LoadedFile;

// A decoded field's text for showing: trailing blanks and NULs removed, other bytes outside
// printable ASCII shown as '.'.
std::string ShownText(std::string_view field);

struct ShownField {
    std::string Name;
    std::string Value;  // trailing blanks removed, unprintable bytes shown as '.'
    // Why the value is not the file's own, empty when it is: "default: the file holds 0".
    std::string Note;
};

// The record type of bytes shown as they are.
inline constexpr char kShownBytesType[] = "bytes";

struct ShownRecord {
    std::string Label;  // "General header block 1", "Trace 12 extension block 7", ...
    std::string Type;   // the record type, "GH1REC", ..., or kShownBytesType
    // A decoded record's fields; for bytes shown as they are, one row per 16 bytes: the
    // offset in the block (decimal, from 0) and the bytes in hex and as printable ASCII.
    std::vector<ShownField> Fields;
    // Bytes shown as they are: where they start in the file, and the bytes themselves.
    std::int64_t Offset = -1;
    std::vector<std::uint8_t> Bytes;
};

// A field's value with its note, as the text views show it: "0.0002697 (default: ...)".
std::string ShownValue(const ShownField& field);

// `bytes` from file offset `offset`, shown as they are (Type kShownBytesType).
ShownRecord ShowBytes(std::string label, std::int64_t offset, std::vector<std::uint8_t> bytes);

// A decoded record shown field by field, its fields named by `fields`.
ShownRecord ShowRecord(std::string label, const char* type, const void* rec,
                       std::span<const RecordFieldInfo> fields);

class HeaderRecords {
  public:
    HeaderRecords();
    ~HeaderRecords();
    HeaderRecords(const HeaderRecords&) = delete;
    HeaderRecords& operator=(const HeaderRecords&) = delete;

    // Reads the header part of the record at `path`. False, with a one-line reason in
    // `error`, when the file cannot be opened or its headers cannot be used. The file stays
    // open for the trace records.
    bool Open(const std::string& path, std::string& error);
    // The same for a record the loader has read from `path`: its decoded headers are used
    // as they are, and the file is read again only for the extended, external and trace
    // headers. False, with the reason in `error`, when the file cannot be opened or is no
    // longer the size it was when loaded.
    bool Open(const std::string& path, const LoadedFile& loaded, std::string& error);
    // After a failed Open: true when the file was read but its headers were rejected,
    // false when the file itself could not be opened.
    bool Rejected() const { return rejected_; }

    const std::vector<ShownRecord>& FileRecords() const { return fileRecords_; }
    // The traces whose headers can be read (0 when the trace geometry is unusable).
    std::int32_t TraceCount() const;
    // Why the traces cannot be read, when an opened record's TraceCount() is 0 for that.
    const std::string& TraceError() const { return traceError_; }
    // The header and extension blocks of trace `t` in file order (1-based); empty when
    // there is no such trace or it cannot be read.
    std::vector<ShownRecord> TraceRecords(std::int32_t t) const;

  private:
    struct State;
    void Reset();
    void Show(std::unique_ptr<State> s);

    std::unique_ptr<State> s_;
    std::vector<ShownRecord> fileRecords_;
    bool rejected_ = false;
    std::string traceError_;
};

}  // namespace varnel
