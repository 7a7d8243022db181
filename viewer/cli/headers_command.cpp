// `varnel headers`: every header block of a file, field by field where the loader's
// decoders know it and as its bytes otherwise, as the viewer's header window shows them
// (HeaderRecords).
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/cli.h"
#include "cli/record_json.h"
#include "fields/quoted_path.h"
#include "loader/header_records.h"

namespace varnel::cli {
namespace {

struct HeadersOptions {
    BatchOptions batch;
    bool json = false;
    // Empty means every trace of the record.
    std::string traces;  // "A-B" or "A"
};

// Shows records one after another, as text or collected into one JSON object.
class RecordPrinter {
  public:
    // With json false, records are printed as they are added; with json true, they are collected
    // until Finish.
    explicit RecordPrinter(bool json) : json_(json) {}

    // Every record in the list gets the same trace number; 0 marks file-level blocks, which get no
    // "trace" key in JSON.
    void Add(const std::vector<ShownRecord>& records, std::int32_t trace = 0) {
        for (const ShownRecord& r : records) Add(r, trace);
    }

    // The command prints one line a record (JSON Lines).
    void Finish(const std::string& path) {
        // In text mode Add has already printed everything, so Finish prints nothing more.
        if (json_) std::cout << JsonText(path, -1) << '\n';
    }

    // The collected records as one JSON object (once: the records move into it), indented
    // by `indent` (-1: on one line).
    std::string JsonText(const std::string& path, int indent = 2) {
        // ordered_json keeps keys in insertion order, so "file" comes before "records" in the
        // output.
        nlohmann::ordered_json j;
        j["file"] = path;
        j["records"] = std::move(records_);
        // The replace handler writes U+FFFD for invalid UTF-8 in labels or values instead of
        // throwing, so a record with odd header text still prints.
        return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

  private:
    void Add(const ShownRecord& rec, std::int32_t trace) {
        if (json_) {
            nlohmann::ordered_json r;
            if (trace > 0) r["trace"] = trace;
            r["record"] = rec.Type;
            r["label"] = rec.Label;
            // An undecoded block has no fields: only its file offset and its bytes as hex.
            if (rec.Type == kShownBytesType) {
                r["offset"] = rec.Offset;
                r["bytes"] = Hex(rec.Bytes);
                records_.push_back(std::move(r));
                return;
            }
            // values is a reference into r, so assigning through it fills r directly; notes is
            // built apart and added only when some field has a note.
            nlohmann::ordered_json& values = r["fields"] = nlohmann::ordered_json::object();
            nlohmann::ordered_json notes = nlohmann::ordered_json::object();
            for (const ShownField& f : rec.Fields) {
                values[f.Name] = f.Value;
                if (!f.Note.empty()) notes[f.Name] = f.Note;
            }
            if (!notes.empty()) r["notes"] = std::move(notes);
            records_.push_back(std::move(r));
            return;
        }
        // The longest field name sets the column width for this block's rows.
        std::size_t width = 0;
        for (const ShownField& f : rec.Fields) width = std::max(width, f.Name.size());
        const bool bytes = rec.Type == kShownBytesType;
        if (bytes)
            std::cout << rec.Label << " (" << rec.Bytes.size() << " bytes at file offset "
                      << rec.Offset << ", not decoded)\n";
        else
            std::cout << rec.Label << " (" << rec.Type << ")\n";
        // Byte offsets line up on the right, field names on the left.
        for (const ShownField& f : rec.Fields) {
            // width is the largest name length, so this subtraction cannot wrap; for example,
            // width 9 and name "Offset" give 3 spaces.
            const std::string pad(width - f.Name.size(), ' ');
            // Byte rows put the padding before the name (right-aligned), decoded rows after it
            // (left-aligned).
            std::cout << "  " << (bytes ? pad + f.Name : f.Name + pad) << "  " << ShownValue(f)
                      << '\n';
        }
    }

    // Two lowercase digits per byte, high nibble first: 0xA7 becomes "a7".
    static std::string Hex(const std::vector<std::uint8_t>& bytes) {
        constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(2 * bytes.size());
        for (const std::uint8_t b : bytes) {
            hex += kDigits[b >> 4];
            hex += kDigits[b & 15];
        }
        return hex;
    }

    bool json_;
    // Starts as an empty array, so a JSON record always has a "records" list even when nothing was
    // added.
    nlohmann::ordered_json records_ = nlohmann::ordered_json::array();
};

// Sets first and last to the traces to show; empty text means 1 to count. Any bad text fails with
// exit status 2.
void ParseRange(const std::string& text, std::int32_t count, std::int32_t& first,
                std::int32_t& last) {
    first = 1;
    last = count;
    if (text.empty()) return;
    const std::size_t dash = text.find('-');
    const auto number = [&](const std::string& s) {
        // Only digits, and at most 9 of them, so std::stol cannot overflow and the value fits
        // int32; "0012" is accepted as 12.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9)
            Fail("--traces wants A-B or A, trace numbers from 1 to " + std::to_string(count), 2);
        return static_cast<std::int32_t>(std::stol(s));
    };
    // "5-9" gives first 5, last 9. "7" has no dash, so substr takes the whole text and last equals
    // first. "-9" and "3-" fail on an empty part.
    first = number(text.substr(0, dash));
    last = dash == std::string::npos ? first : number(text.substr(dash + 1));
    // The range is checked only after both numbers parse: "0", "9-5" and numbers above count are
    // rejected here.
    if (first < 1 || last > count || first > last)
        Fail("--traces " + text + " is outside the record's traces 1-" + std::to_string(count), 2);
}

void Run(const HeadersOptions& o, const std::string& file, int index, int fileCount) {
    HeaderRecords records;
    std::string error;
    // A record that Open rejected gets the "Cannot load file" prefix; any other error is said as
    // it stands.
    if (!records.Open(file, error))
        Fail(records.Rejected() ? "Cannot load file " + QuotedPath(file) + ": " + error : error);
    const std::int32_t count = records.TraceCount();
    std::int32_t first = 1, last = 0;
    // When count is 0, last stays 0, so the trace loop does not run and --traces is not checked at
    // all.
    if (count > 0) ParseRange(o.traces, count, first, last);

    // A new printer for each file, so each JSON line holds one file's records only.
    RecordPrinter out(o.json);
    // Text: each record's blocks under its name when there are many.
    if (!o.json && fileCount > 1)
        std::cout << (index > 1 ? "\n" : "") << "== " << QuotedPath(file) << " ==\n";
    out.Add(records.FileRecords());
    for (std::int32_t t = first; t <= last; ++t) {
        const std::vector<ShownRecord> trace = records.TraceRecords(t);
        if (trace.empty()) break;  // the file ends early
        out.Add(trace, t);
    }
    // Output is finished before the count check, so a record whose traces cannot be read still
    // shows its file-level blocks before it fails.
    out.Finish(file);
    if (count == 0) Fail("Cannot read the traces of " + file + ": " + records.TraceError());
}

}  // namespace

// The JSON of HeadersJsonText covers every trace and is indented. It works from an already loaded
// file, and on failure it returns false with error set instead of calling Fail.
bool HeadersJsonText(const std::string& path, const LoadedFile& loaded, std::string& text,
                     std::string& error) {
    HeaderRecords records;
    if (!records.Open(path, loaded, error)) return false;
    RecordPrinter out(true);
    out.Add(records.FileRecords());
    for (std::int32_t t = 1; t <= records.TraceCount(); ++t) {
        const std::vector<ShownRecord> trace = records.TraceRecords(t);
        if (trace.empty()) break;  // the file ends early
        out.Add(trace, t);
    }
    text = out.JsonText(path);
    return true;
}

CLI::App* AddHeadersCommand(CLI::App& app) {
    auto options = std::make_shared<HeadersOptions>();
    CLI::App* sub = app.add_subcommand(
        "headers",
        "Show every header block of a record: general headers, channel set "
        "descriptors, extended and external headers, and each trace's header and "
        "extension blocks, field by field where decoded, otherwise as offset, hex "
        "and text rows (JSON: file offset and hex bytes)");
    AddBatchOptions(*sub, options->batch, "SEG-D or SEG-2");
    sub->add_flag("--json", options->json,
                  "Print one JSON object per record, each on one line (JSON Lines)");
    sub->add_option("--traces", options->traces, "Only these traces: A-B or A (from 1)");
    sub->callback([options] {
        // RunBatch calls this once for each listed file; a Fail inside Run is counted, and the
        // batch moves on to the next file.
        RunBatch(options->batch, [&](const std::string& file, int index, int count) {
            Run(*options, file, index, count);
        });
    });
    return sub;
}

}  // namespace varnel::cli
