// `varnel headers`: every header record the loader's decoders make of a file, field by
// field, from the field-name tables kept beside the record types.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "recorders/io_system_two.h"
#include "recorders/io_system_two_record_fields.h"
#include "recorders/sercel408_blocks.h"
#include "recorders/sercel408_record_fields.h"
#include "segd/record_field.h"
#include "segd/record_file.h"
#include "segd/segd_decoders.h"
#include "segd/segd_record_fields.h"
#include "segd/text_rules.h"
#include "varnel/sercel.h"

namespace varnel::cli {
namespace {

constexpr std::int64_t kBlockBytes = 32;
constexpr std::int64_t kSercelHeaderBytes = 1024;

struct HeadersOptions {
    std::string file;
    bool json = false;
    std::string traces;  // "A-B" or "A"
};

// Shows records one after another, as text or collected into one JSON object.
class RecordPrinter {
  public:
    explicit RecordPrinter(bool json) : json_(json) {}

    void Add(const std::string& label, const char* type, const void* rec,
             std::span<const RecordFieldInfo> fields, std::int32_t trace = 0) {
        if (json_) {
            nlohmann::ordered_json r;
            if (trace > 0) r["trace"] = trace;
            r["record"] = type;
            r["label"] = label;
            nlohmann::ordered_json& values = r["fields"] = nlohmann::ordered_json::object();
            for (const RecordFieldInfo& f : fields)
                values[std::string(f.name)] = ShownText(FieldBytes(rec, f));
            records_.push_back(std::move(r));
            return;
        }
        std::size_t width = 0;
        for (const RecordFieldInfo& f : fields) width = std::max(width, f.name.size());
        std::cout << label << " (" << type << ")\n";
        for (const RecordFieldInfo& f : fields)
            std::cout << "  " << f.name << std::string(width - f.name.size() + 2, ' ')
                      << ShownText(FieldBytes(rec, f)) << '\n';
    }

    void Finish(const std::string& path) {
        if (!json_) return;
        nlohmann::ordered_json j;
        j["file"] = path;
        j["records"] = std::move(records_);
        std::cout << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << '\n';
    }

  private:
    bool json_;
    nlohmann::ordered_json records_ = nlohmann::ordered_json::array();
};

// Reads `n` bytes at `offset`, zero-padded to `size` (a decoder's fixed block size).
std::vector<std::uint8_t> ReadPadded(const RecordFile& in, std::int64_t offset, std::int64_t n,
                                     std::int64_t size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(n, size)), 0);
    in.ReadAt(offset, bytes.data(), static_cast<std::size_t>(n));
    return bytes;
}

void ParseRange(const std::string& text, std::int32_t count, std::int32_t& first,
                std::int32_t& last) {
    first = 1;
    last = count;
    if (text.empty()) return;
    const std::size_t dash = text.find('-');
    const auto number = [&](const std::string& s) {
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9)
            Fail("--traces wants A-B or A, trace numbers from 1 to " + std::to_string(count), 2);
        return static_cast<std::int32_t>(std::stol(s));
    };
    first = number(text.substr(0, dash));
    last = dash == std::string::npos ? first : number(text.substr(dash + 1));
    if (first < 1 || last > count || first > last)
        Fail("--traces " + text + " is outside the record's traces 1-" + std::to_string(count), 2);
}

void GeneralAndChannelSets(RecordPrinter& out, const RecordHeaders& h, bool standard) {
    out.Add("General header block 1", "GH1REC", &h.Gh1, kGH1Fields);
    if (standard) out.Add("General header block 2", "GH2REC", &h.Gh2, kGH2Fields);
    for (std::size_t k = 0; k < h.Gh3.size(); ++k)
        out.Add("General header block " + std::to_string(k + 3), "GH3REC", &h.Gh3[k], kGH3Fields);
    for (std::size_t i = 0; i < h.ChannelSets.size(); ++i)
        out.Add("Channel set descriptor " + std::to_string(i + 1), "SCANTYPEREC", &h.ChannelSets[i],
                kScanTypeFields);
}

void SercelHeaders(RecordPrinter& out, const RecordFile& in, const RecordHeaders& h, bool maker13) {
    if (maker13 && h.ExtendedHeaderBytes == kSercelHeaderBytes) {
        const auto bytes =
            ReadPadded(in, h.ExtendedHeaderOffset, h.ExtendedHeaderBytes, kSercelHeaderBytes);
        auto rec = std::make_unique<EXT408REC>();
        std::memset(rec.get(), ' ', sizeof *rec);
        SEGDDECODE408EXTENDEDHEADER(bytes.data(), rec.get());
        out.Add("Extended header", "EXT408REC", rec.get(), kExt408Fields);
    }
    if (h.ExternalHeaderBytes > 0) {
        const std::int64_t n = std::min(h.ExternalHeaderBytes, kSercelHeaderBytes);
        const auto bytes = ReadPadded(in, h.ExternalHeaderOffset, n, kSercelHeaderBytes);
        auto rec = std::make_unique<EXTERNAL408REC>();
        std::memset(rec.get(), ' ', sizeof *rec);
        SEGDDECODE408EXTERNALHEADER(bytes.data(), rec.get());
        out.Add("External header (" + std::to_string(h.ExternalHeaderBytes) + " bytes)",
                "EXTERNAL408REC", rec.get(), kExternal408Fields);
    }
}

void IoSystemTwoHeaders(RecordPrinter& out, const RecordFile& in, const RecordHeaders& h) {
    std::uint8_t b[kBlockBytes];
    if (in.ReadAt(h.ExtendedHeaderOffset, b, kBlockBytes) != kBlockBytes) return;
    IO2GENEXTREC general{};
    DecodeIo2GeneralExtended(Io2Block(b, kBlockBytes), general);
    out.Add("I/O System Two general extended header", "IO2GENEXTREC", &general,
            kIo2GeneralExtendedFields);
    const auto lines = static_cast<std::int64_t>(TextValue(general.LineDescriptionCount));
    for (std::int64_t i = 0; i < lines; ++i) {
        if (in.ReadAt(h.ExtendedHeaderOffset + kBlockBytes * (i + 1), b, kBlockBytes) !=
            kBlockBytes)
            return;
        IO2LINEDESCREC line{};
        DecodeIo2LineDescription(Io2Block(b, kBlockBytes), line);
        out.Add("Line description block " + std::to_string(i + 1), "IO2LINEDESCREC", &line,
                kIo2LineDescriptionFields);
    }
}

// Extension blocks 2 to 7 are Sercel's own; block 1 is the standard receiver block.
template <typename Rec, typename Decode>
void SercelBlock(RecordPrinter& out, const std::uint8_t* block, int n, Decode decode,
                 std::span<const RecordFieldInfo> fields, const char* type, std::int32_t t) {
    Rec rec;
    std::memset(&rec, ' ', sizeof rec);
    decode(block, rec);
    out.Add("Trace " + std::to_string(t) + " extension block " + std::to_string(n), type, &rec,
            fields, t);
}

void Trace(RecordPrinter& out, const std::uint8_t* p, const LoadedFile& f, std::int32_t t) {
    const std::string label = "Trace " + std::to_string(t) + " header";
    if (f.HeaderLayout != 0) {
        IO2DEMUXTRACEREC rec{};
        DecodeIo2DemuxTrace(Io2TraceHeader(p, 20), rec);
        out.Add(label, "IO2DEMUXTRACEREC", &rec, kIo2DemuxTraceFields, t);
        return;
    }
    DEMUXTRACEREC rec{};
    DecodeDemuxTraceHeader(p, rec);
    out.Add(label, "DEMUXTRACEREC", &rec, kDemuxTraceFields, t);
    const int blocks = std::min(f.TraceExtensionBlocks, f.ManufacturerNumber == 13 ? 7 : 1);
    const std::uint8_t* b = p + 20;
    // clang-format off
    if (blocks >= 1) SercelBlock<TRACEEXT408B1REC>(out, b, 1, Decode408Block1, kTraceExt408Block1Fields, "TRACEEXT408B1REC", t);
    if (blocks >= 2) SercelBlock<TRACEEXT408B2REC>(out, b + 32, 2, Decode408Block2, kTraceExt408Block2Fields, "TRACEEXT408B2REC", t);
    if (blocks >= 3) SercelBlock<TRACEEXT408B3REC>(out, b + 64, 3, Decode408Block3, kTraceExt408Block3Fields, "TRACEEXT408B3REC", t);
    if (blocks >= 4) SercelBlock<TRACEEXT408B4REC>(out, b + 96, 4, Decode408Block4, kTraceExt408Block4Fields, "TRACEEXT408B4REC", t);
    if (blocks >= 5) SercelBlock<TRACEEXT408B5REC>(out, b + 128, 5, Decode408Block5, kTraceExt408Block5Fields, "TRACEEXT408B5REC", t);
    if (blocks >= 6) SercelBlock<TRACEEXT408B6REC>(out, b + 160, 6, Decode408Block6, kTraceExt408Block6Fields, "TRACEEXT408B6REC", t);
    if (blocks >= 7) SercelBlock<TRACEEXT408B7REC>(out, b + 192, 7, Decode408Block7, kTraceExt408Block7Fields, "TRACEEXT408B7REC", t);
    // clang-format on
}

void Run(const HeadersOptions& o) {
    RecordFile in;
    std::string error;
    if (!in.Open(o.file, error)) Fail(error);
    LoadedFile f;
    RecordHeaders h;
    CollectingSink sink;
    std::int64_t position = READFILE(in, f, h, sink, error);
    if (position < 0) Fail("Cannot load file " + o.file + ": " + error);
    TraceGeometry g;
    const bool tracesUsable = PlanTraces(in, f, h, position, sink, error, g);
    std::int32_t first = 1, last = 0;
    if (tracesUsable) ParseRange(o.traces, f.TraceCount, first, last);

    RecordPrinter out(o.json);
    GeneralAndChannelSets(out, h, f.HeaderLayout != 1);
    if (f.HeaderLayout == 1)
        IoSystemTwoHeaders(out, in, h);
    else
        SercelHeaders(out, in, h, f.ManufacturerNumber == 13);
    std::vector<std::uint8_t> head(static_cast<std::size_t>(g.HeadBytes));
    for (std::int32_t t = first; t <= last; ++t) {
        const std::int64_t at = g.FirstTraceOffset + (t - 1) * g.TraceBytes;
        if (in.ReadAt(at, head.data(), head.size()) != head.size()) break;
        Trace(out, head.data(), f, t);
    }
    out.Finish(o.file);
    if (!tracesUsable) Fail("Cannot read the traces of " + o.file + ": " + error);
}

}  // namespace

CLI::App* AddHeadersCommand(CLI::App& app) {
    auto options = std::make_shared<HeadersOptions>();
    CLI::App* sub = app.add_subcommand(
        "headers",
        "Show every decoded header record of a record, field by field: general "
        "headers, channel set descriptors, extended and external headers, and each "
        "trace's header and extension blocks");
    sub->add_option("FILE", options->file, "SEG-D record")->required();
    sub->add_flag("--json", options->json, "Print one JSON object");
    sub->add_option("--traces", options->traces, "Only these traces: A-B or A (from 1)");
    sub->callback([options] { Run(*options); });
    return sub;
}

}  // namespace varnel::cli
