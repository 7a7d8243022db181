/*
 * Turns decoded header records into named text rows and keeps what is needed to show any trace's
 * headers later. Open either walks the headers itself with READFILE and PlanTraces, or takes a
 * LoadedFile's decoded headers and trace geometry once the file size still matches. Either way it
 * builds a State, and Show has the record's layout produce the file-level records before the state
 * is stored. TraceRecords then reads one trace's header bytes from the file that stays open and
 * has the layout decode them. ShowBytes gives hex rows for bytes no decoder covers.
 */
#include "loader/header_records.h"

#include <algorithm>
#include <cstring>

#include "fields/header_block.h"
#include "loader/loaded_file.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"

namespace varnel {

std::string ShownText(std::string_view field) {
    std::size_t n = field.size();
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    std::string text(field.substr(0, n));
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '.';
    return text;
}

ShownRecord ShowRecord(std::string label, const char* type, const void* rec,
                       std::span<const RecordFieldInfo> fields) {
    // Offset -1 and no bytes mark a decoded record, unlike ShowBytes.
    ShownRecord r{std::move(label), type, {}, -1, {}};
    r.Fields.reserve(fields.size());
    for (const RecordFieldInfo& f : fields)
        r.Fields.push_back({std::string(f.name), ShownText(FieldBytes(rec, f)), {}});
    return r;
}

std::string ShownValue(const ShownField& field) {
    return field.Note.empty() ? field.Value : field.Value + " (" + field.Note + ")";
}

ShownRecord ShowBytes(std::string label, std::int64_t offset, std::vector<std::uint8_t> bytes) {
    constexpr std::size_t kRow = 16;
    constexpr char kHex[] = "0123456789abcdef";
    ShownRecord r{std::move(label), kShownBytesType, {}, offset, std::move(bytes)};
    r.Fields.reserve((r.Bytes.size() + kRow - 1) / kRow);
    for (std::size_t at = 0; at < r.Bytes.size(); at += kRow) {
        std::string hex, text;
        for (std::size_t i = at; i < at + kRow; ++i) {
            // A blank between bytes and two after the eighth; 20 bytes give a full row at 0 and a
            // 4-byte row at 16.
            if (i > at) hex += i == at + kRow / 2 ? "  " : " ";
            if (i < r.Bytes.size()) {
                const std::uint8_t b = r.Bytes[i];
                hex += kHex[b >> 4];
                hex += kHex[b & 15];
                text += b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
            } else {
                hex += "  ";  // a short last row keeps the text column in place
            }
        }
        // The row name is the offset within the bytes; the record's Offset holds the file
        // position.
        r.Fields.push_back({std::to_string(at), hex + "  |" + text + "|", {}});
    }
    return r;
}

namespace {

// Drops what a load would show: the header window shows records, not message boxes.
struct QuietSink : LoadSink {};

}  // namespace

// What the trace records are read from: the record's layout, its headers and where its
// traces lie, whether walked here or taken from the loader.
struct HeaderRecords::State {
    RecordFile File;
    const RecordLayout* Layout = nullptr;
    RecordHeaders Headers;
    TraceGeometry Traces;
    std::int32_t TraceCount = 0;  // 0 when the trace geometry is unusable
    std::int32_t ExtensionBlocks = 0;
};

HeaderRecords::HeaderRecords() = default;
HeaderRecords::~HeaderRecords() = default;

// Clears all that an earlier Open left, so a failed Open shows no records, count or reason from
// another file.
void HeaderRecords::Reset() {
    s_.reset();
    fileRecords_.clear();
    rejected_ = false;
    traceError_.clear();
}

void HeaderRecords::Show(std::unique_ptr<State> s) {
    // The layout must be set; the file records are built before s_ takes the state.
    s->Layout->ShowFileHeaders(s->Headers, s->File, fileRecords_);
    s_ = std::move(s);
}

bool HeaderRecords::Open(const std::string& path, std::string& error) {
    Reset();
    auto s = std::make_unique<State>();
    if (!s->File.Open(path, error)) return false;
    QuietSink sink;
    LoadedFile walked;
    // READFILE gives a negative position on rejection. A failed File.Open returns before this
    // point, with rejected_ false.
    const std::int64_t position = READFILE(s->File, walked, s->Headers, sink, error);
    rejected_ = position < 0;
    if (rejected_) return false;
    // A failed plan leaves TraceCount 0 and the reason in traceError_, but the file's headers are
    // still shown.
    if (PlanTraces(s->File, walked, s->Headers, position, sink, traceError_, s->Traces))
        s->TraceCount = walked.TraceCount;
    s->Layout = &walked.Layout();
    s->ExtensionBlocks = walked.TraceExtensionBlocks;
    Show(std::move(s));
    return true;
}

bool HeaderRecords::Open(const std::string& path, const LoadedFile& loaded, std::string& error) {
    // Without a finished load, the file is walked as by the other Open.
    if (!loaded.FileLoaded) return Open(path, error);
    Reset();
    auto s = std::make_unique<State>();
    if (!s->File.Open(path, error)) return false;
    // The size is the only check that the file still matches the loaded headers.
    if (s->File.Size() != loaded.Headers.FileSize) {
        error = "the file has changed since it was loaded";
        return false;
    }
    s->Layout = &loaded.Layout();
    s->Headers = loaded.Headers;
    s->Traces = loaded.Traces;
    s->TraceCount = loaded.TraceCount;
    s->ExtensionBlocks = loaded.TraceExtensionBlocks;
    Show(std::move(s));
    return true;
}

// 0 before a successful Open, so TraceRecords refuses every t then.
std::int32_t HeaderRecords::TraceCount() const { return s_ ? s_->TraceCount : 0; }

std::vector<ShownRecord> HeaderRecords::TraceRecords(std::int32_t t) const {
    std::vector<ShownRecord> out;
    if (t < 1 || t > TraceCount()) return out;
    const State& s = *s_;
    // At least the fixed trace header is read, even if the planned head is shorter.
    const std::int64_t headBytes = std::max<std::int64_t>(s.Traces.Head(t), kTraceHeaderBytes);
    std::vector<std::uint8_t> head(static_cast<std::size_t>(headBytes), 0);
    const std::int64_t at = s.Traces.Start(t);
    // A short read gives no records, never partial ones.
    if (s.File.ReadAt(at, head.data(), head.size()) != head.size()) return out;
    // Traces whose headers give different extension counts each show their own.
    const auto blocks =
        s.Traces.Heads.empty()
            ? s.ExtensionBlocks
            : static_cast<std::int32_t>((headBytes - kTraceHeaderBytes) / kHeaderBlockBytes);
    // blocks is the file-wide count when no per-trace heads were planned; otherwise it is the
    // whole header blocks in this trace's head past the fixed header.
    s.Layout->ShowTraceHeaders(t, head, blocks, out);
    for (ShownRecord& r : out)
        if (r.Type == kShownBytesType) r.Offset += at;
    return out;
}

}  // namespace varnel
