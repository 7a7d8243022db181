#include "loader/header_records.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "recorders/io_system_two.h"
#include "recorders/io_system_two_record_fields.h"
#include "recorders/sercel408_blocks.h"
#include "recorders/sercel408_record_fields.h"
#include "loader/loader.h"
#include "fields/record_field.h"
#include "loader/record_file.h"
#include "segd/segd_decoders.h"
#include "segd/segd_record_fields.h"
#include "fields/text_rules.h"
#include "varnel/sercel.h"

namespace varnel {

std::string ShownText(std::string_view field) {
    std::size_t n = field.size();
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    std::string text(field.substr(0, n));
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '.';
    return text;
}

namespace {

constexpr std::int64_t kBlockBytes = 32;
constexpr std::int64_t kSercelHeaderBytes = 1024;

ShownRecord Record(std::string label, const char* type, const void* rec,
                   std::span<const RecordFieldInfo> fields) {
    ShownRecord r{std::move(label), type, {}};
    r.Fields.reserve(fields.size());
    for (const RecordFieldInfo& f : fields)
        r.Fields.push_back({std::string(f.name), ShownText(FieldBytes(rec, f))});
    return r;
}

// Drops what a load would show: the header window shows records, not message boxes.
struct QuietSink : LoadSink {};

template <typename Rec, typename Decode>
void ExtensionBlock(std::vector<ShownRecord>& out, const std::uint8_t* block, int n, Decode decode,
                    std::span<const RecordFieldInfo> fields, const char* type, std::int32_t t) {
    Rec rec;
    std::memset(&rec, ' ', sizeof rec);
    decode(block, rec);
    out.push_back(Record("Trace " + std::to_string(t) + " extension block " + std::to_string(n),
                         type, &rec, fields));
}

}  // namespace

struct HeaderRecords::State {
    RecordFile File;
    LoadedFile Geometry;
    RecordHeaders Headers;
    TraceGeometry Traces;
    bool TracesUsable = false;
};

HeaderRecords::HeaderRecords() = default;
HeaderRecords::~HeaderRecords() = default;

bool HeaderRecords::Open(const std::string& path, std::string& error) {
    s_.reset();
    fileRecords_.clear();
    rejected_ = false;
    traceError_.clear();
    auto s = std::make_unique<State>();
    if (!s->File.Open(path, error)) return false;
    QuietSink sink;
    const std::int64_t position = READFILE(s->File, s->Geometry, s->Headers, sink, error);
    rejected_ = position < 0;
    if (rejected_) return false;
    s->TracesUsable =
        PlanTraces(s->File, s->Geometry, s->Headers, position, sink, traceError_, s->Traces);

    const RecordHeaders& h = s->Headers;
    const LoadedFile& f = s->Geometry;
    fileRecords_.push_back(Record("General header block 1", "GH1REC", &h.Gh1, kGH1Fields));
    if (f.HeaderLayout != 1)
        fileRecords_.push_back(Record("General header block 2", "GH2REC", &h.Gh2, kGH2Fields));
    for (std::size_t k = 0; k < h.Gh3.size(); ++k)
        fileRecords_.push_back(Record("General header block " + std::to_string(k + 3), "GH3REC",
                                      &h.Gh3[k], kGH3Fields));
    for (std::size_t i = 0; i < h.ChannelSets.size(); ++i)
        fileRecords_.push_back(Record("Channel set descriptor " + std::to_string(i + 1),
                                      "SCANTYPEREC", &h.ChannelSets[i], kScanTypeFields));

    if (f.HeaderLayout == 1) {
        std::uint8_t b[kBlockBytes];
        if (s->File.ReadAt(h.ExtendedHeaderOffset, b, kBlockBytes) == kBlockBytes) {
            IO2GENEXTREC general{};
            DecodeIo2GeneralExtended(Io2Block(b, kBlockBytes), general);
            fileRecords_.push_back(Record("I/O System Two general extended header", "IO2GENEXTREC",
                                          &general, kIo2GeneralExtendedFields));
            // One byte of the block: at most 255, each read where the file has it.
            const auto lines = static_cast<std::int64_t>(TextValue(general.LineDescriptionCount));
            for (std::int64_t i = 0; i < lines; ++i) {
                if (s->File.ReadAt(h.ExtendedHeaderOffset + kBlockBytes * (i + 1), b,
                                   kBlockBytes) != kBlockBytes)
                    break;
                IO2LINEDESCREC line{};
                DecodeIo2LineDescription(Io2Block(b, kBlockBytes), line);
                fileRecords_.push_back(Record("Line description block " + std::to_string(i + 1),
                                              "IO2LINEDESCREC", &line, kIo2LineDescriptionFields));
            }
        }
    } else {
        auto padded = [&](std::int64_t offset, std::int64_t n) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kSercelHeaderBytes), 0);
            s->File.ReadAt(offset, bytes.data(),
                           static_cast<std::size_t>(std::min(n, kSercelHeaderBytes)));
            return bytes;
        };
        if (f.ManufacturerNumber == 13 && h.ExtendedHeaderBytes == kSercelHeaderBytes) {
            const auto bytes = padded(h.ExtendedHeaderOffset, h.ExtendedHeaderBytes);
            auto rec = std::make_unique<EXT408REC>();
            std::memset(rec.get(), ' ', sizeof *rec);
            SEGDDECODE408EXTENDEDHEADER(bytes.data(), rec.get());
            fileRecords_.push_back(
                Record("Extended header", "EXT408REC", rec.get(), kExt408Fields));
        }
        if (h.ExternalHeaderBytes > 0) {
            const auto bytes = padded(h.ExternalHeaderOffset, h.ExternalHeaderBytes);
            auto rec = std::make_unique<EXTERNAL408REC>();
            std::memset(rec.get(), ' ', sizeof *rec);
            SEGDDECODE408EXTERNALHEADER(bytes.data(), rec.get());
            fileRecords_.push_back(
                Record("External header (" + std::to_string(h.ExternalHeaderBytes) + " bytes)",
                       "EXTERNAL408REC", rec.get(), kExternal408Fields));
        }
    }
    s_ = std::move(s);
    return true;
}

std::int32_t HeaderRecords::TraceCount() const {
    return s_ && s_->TracesUsable ? s_->Geometry.TraceCount : 0;
}

std::vector<ShownRecord> HeaderRecords::TraceRecords(std::int32_t t) const {
    std::vector<ShownRecord> out;
    if (t < 1 || t > TraceCount()) return out;
    const State& s = *s_;
    const LoadedFile& f = s.Geometry;
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::max<std::int64_t>(s.Traces.HeadBytes, 20)), 0);
    const std::int64_t at = s.Traces.FirstTraceOffset + (t - 1) * s.Traces.TraceBytes;
    if (s.File.ReadAt(at, head.data(), head.size()) != head.size()) return out;

    const std::string label = "Trace " + std::to_string(t) + " header";
    if (f.HeaderLayout != 0) {
        IO2DEMUXTRACEREC rec{};
        DecodeIo2DemuxTrace(Io2TraceHeader(head.data(), 20), rec);
        out.push_back(Record(label, "IO2DEMUXTRACEREC", &rec, kIo2DemuxTraceFields));
        return out;
    }
    DEMUXTRACEREC rec{};
    DecodeDemuxTraceHeader(head.data(), rec);
    out.push_back(Record(label, "DEMUXTRACEREC", &rec, kDemuxTraceFields));
    // Blocks 2 to 7 are Sercel's own; block 1 is the standard receiver block.
    const int blocks =
        std::min<std::int64_t>({f.TraceExtensionBlocks, f.ManufacturerNumber == 13 ? 7 : 1,
                                (s.Traces.HeadBytes - 20) / 32});
    const std::uint8_t* b = head.data() + 20;
    // clang-format off
    if (blocks >= 1) ExtensionBlock<TRACEEXT408B1REC>(out, b, 1, Decode408Block1, kTraceExt408Block1Fields, "TRACEEXT408B1REC", t);
    if (blocks >= 2) ExtensionBlock<TRACEEXT408B2REC>(out, b + 32, 2, Decode408Block2, kTraceExt408Block2Fields, "TRACEEXT408B2REC", t);
    if (blocks >= 3) ExtensionBlock<TRACEEXT408B3REC>(out, b + 64, 3, Decode408Block3, kTraceExt408Block3Fields, "TRACEEXT408B3REC", t);
    if (blocks >= 4) ExtensionBlock<TRACEEXT408B4REC>(out, b + 96, 4, Decode408Block4, kTraceExt408Block4Fields, "TRACEEXT408B4REC", t);
    if (blocks >= 5) ExtensionBlock<TRACEEXT408B5REC>(out, b + 128, 5, Decode408Block5, kTraceExt408Block5Fields, "TRACEEXT408B5REC", t);
    if (blocks >= 6) ExtensionBlock<TRACEEXT408B6REC>(out, b + 160, 6, Decode408Block6, kTraceExt408Block6Fields, "TRACEEXT408B6REC", t);
    if (blocks >= 7) ExtensionBlock<TRACEEXT408B7REC>(out, b + 192, 7, Decode408Block7, kTraceExt408Block7Fields, "TRACEEXT408B7REC", t);
    // clang-format on
    return out;
}

}  // namespace varnel
