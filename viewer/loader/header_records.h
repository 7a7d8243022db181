// The decoded header records of a SEG-D record as text, field by field, for the viewer's
// header window and `varnel headers`: the general headers, channel set descriptors and the
// extended and external headers of the file, and the trace header and extension blocks of
// any one trace. The field names come from the tables kept beside the record types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// A decoded field's text for showing: trailing blanks and NULs removed, other bytes outside
// printable ASCII shown as '.'.
std::string ShownText(std::string_view field);

struct ShownField {
    std::string Name;
    std::string Value;  // trailing blanks removed, unprintable bytes shown as '.'
};

struct ShownRecord {
    std::string Label;  // "General header block 1", "Trace 12 extension block 7", ...
    std::string Type;   // the record type, "GH1REC", ...
    std::vector<ShownField> Fields;
};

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
    std::unique_ptr<State> s_;
    std::vector<ShownRecord> fileRecords_;
    bool rejected_ = false;
    std::string traceError_;
};

}  // namespace varnel
