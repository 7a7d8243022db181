// The common SEG-D layout: the rules every layout starts from (RecordLayout's defaults) and
// the layout itself, which takes every record no other layout claims.
//
// General header block 1 says FFF for its record length, which block 2 holds in
// milliseconds; the traces carry extension blocks, the first holding the receiver line and
// point, and the samples stand in the file's units.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "fields/field_convert.h"
#include "fields/header_block.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/header_walk.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "loader/trace_fetch.h"
#include "recorders/sercel408_blocks.h"
#include "recorders/sercel408_record_fields.h"
#include "segd/sample_convert.h"
#include "segd/segd_decoders.h"
#include "segd/segd_record_fields.h"
#include "varnel/sercel.h"

namespace varnel {
namespace {

// The 408 extended and external header decoders read this many bytes.
constexpr std::int64_t k408HeaderBytes = 1024;

// An extension block's record, blank before decoding, then shown.
template <typename Rec, typename Decode>
void ShowExtensionBlock(std::vector<ShownRecord>& out, const std::uint8_t* block, int n,
                        Decode decode, std::span<const RecordFieldInfo> fields, const char* type,
                        std::int32_t t) {
    Rec rec;
    std::memset(&rec, ' ', sizeof rec);
    decode(block, rec);
    out.push_back(ShowRecord("Trace " + std::to_string(t) + " extension block " + std::to_string(n),
                             type, &rec, fields));
}

// Block 7's SampleToMv: the decoder puts its default in place of a 0 in the file, which the
// views say rather than show the default as read.
void NoteSampleToMvDefault(const std::uint8_t* block7, ShownRecord& shown) {
    const std::string held = SingleText(block7 + 8);  // bytes 9-12, as the decoder reads them
    if (TextValue(held) != 0) return;
    for (ShownField& f : shown.Fields)
        if (f.Name == "SampleToMv") f.Note = "default: the file holds " + held;
}

class CommonSegd final : public RecordLayout {
  public:
    std::string_view Name() const override { return "common SEG-D"; }
    std::int32_t Number() const override { return 0; }
    bool Recognises(const GH1REC&) const override { return true; }
};

}  // namespace

// ---- The header walk ------------------------------------------------------------------------

bool RecordLayout::WalkHeaders(HeaderWalk& walk) const {
    RecordHeaders& h = walk.Headers();
    std::uint8_t b[kHeaderBlockBytes];
    if (!walk.ReadBlock(b, "general header block 2")) return false;
    if (!walk.Status(DecodeGeneralHeader2(b, h.Gh2), h.Gh2)) return false;

    const auto additional = HeaderCount(TextValue(h.Gh1.AdditionalBlocks));
    for (std::int64_t k = 2; k <= additional; ++k) {
        if (!walk.ReadBlock(b, "general header block " + std::to_string(k + 1))) return false;
        GH3REC& rec = h.Gh3.emplace_back();
        if (!walk.Status(DecodeGeneralHeader3(b, rec), rec)) return false;
    }

    // Block 2's extended count is binary, like the extended header counts beside it: its
    // hex digits read as decimal would turn 100 channel sets (0064) into 64.
    const std::int64_t sets =
        FieldText(h.Gh1.ChannelSetsPerScanType) == "FF"
            ? HeaderCount(TextValue("&h" + std::string(FieldText(h.Gh2.ExtChannelSetsHex))))
            : HeaderCount(TextValue(h.Gh1.ChannelSetsPerScanType));
    if (!walk.ChannelSets(sets, true)) return false;

    const auto blocks = [](const char(&gh1)[2], const char(&gh2)[4]) {
        if (FieldText(gh1) == "FF")
            return HeaderCount(TextValue("&h" + std::string(FieldText(gh2))));
        return HeaderCount(TextValue(gh1));
    };
    h.ExtendedHeaderOffset = walk.Position();
    h.ExtendedHeaderBytes =
        kHeaderBlockBytes * blocks(h.Gh1.ExtendedHeaderBlocks, h.Gh2.ExtHeaderBlocksHex);
    if (!walk.Skip(h.ExtendedHeaderBytes, "the extended header")) return false;
    h.ExternalHeaderOffset = walk.Position();
    h.ExternalHeaderBytes =
        kHeaderBlockBytes * blocks(h.Gh1.ExternalHeaderBlocks, h.Gh2.ExtExternalBlocksHex);
    return walk.Skip(h.ExternalHeaderBytes, "the external header");
}

double RecordLayout::SamplesPerTrace(const RecordHeaders& h, float sampleIntervalMs) const {
    return std::nearbyint(TextValue(h.Gh2.ExtRecordLength) / sampleIntervalMs + 1) - 1;
}

double RecordLayout::RecordLengthMs(const RecordHeaders& h, float) const {
    return TextValue(h.Gh2.ExtRecordLength);
}

// ---- The traces -----------------------------------------------------------------------------

float RecordLayout::SeismicSampleDivisor(const std::uint8_t*, std::int32_t) const { return 1; }

void RecordLayout::FetchTrace(TraceFetch& fetch, std::int32_t t, const std::uint8_t* p,
                              std::size_t count) const {
    LoadedFile& file = fetch.File();
    TRACEINFO& info = fetch.Info(t);
    DEMUXTRACEREC th{};
    DecodeDemuxTraceHeader(p, th);
    const double set = TextValue(th.ChannelSet);
    info.HeaderTraceNumber = HeaderInt32(TextValue(th.TraceNumber));
    info.ChannelSet = HeaderInt32(set);

    float divisor = 1;
    const std::int32_t blocks = fetch.ExtensionBlocks(t);
    if (blocks > 0) {
        const std::uint8_t* b = p + kTraceHeaderBytes;
        TRACEEXT408B1REC b1{};
        Decode408Block1(b, b1);
        // From the bytes, not the decoded text: a number too wide for its text field is
        // shown there as '*', which would read back as 0.
        info.LineNumber =
            static_cast<float>(IsExtendedMarker(b) ? ExtendedReceiverNumber(b + 10) : Signed24(b));
        info.PointNumber = static_cast<float>(
            IsExtendedMarker(b + 3) ? ExtendedReceiverNumber(b + 15) : Signed24(b + 3));
        std::string sensor(FieldText(b1.SensorTypeCode));
        std::erase(sensor, ' ');
        SetField(info.SensorText, sensor);
        if (count > 0) divisor = SeismicSampleDivisor(b, blocks);  // none when headers only
    }

    const bool seismic =
        set >= 1 && set <= 63 && ((file.SeisChannelSets >> (static_cast<int>(set) - 1)) & 1) != 0;
    SetField(info.Kind, seismic ? "Seis" : "Aux");

    // The loader takes the peak, removes the mean when asked and measures the trace for QC
    // once the samples are in their column (trace_fetch.h).
    fetch.Convert(p + fetch.HeadBytes(t), count, fetch.Column(t), !seismic, divisor);
    info.ChannelNumber = t;
}

bool RecordLayout::ReadTraces(RecordFile&, LoadedFile&, const RecordHeaders&, const LoadOptions&,
                              LoadSink& sink, std::string& error) const {
    return Reject(sink, error, "The record's layout reads no traces of its own");
}

// ---- The page -------------------------------------------------------------------------------

std::array<std::string, 3> RecordLayout::TraceLabels(const LoadedFile& file, std::int32_t t) const {
    const TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
    return {NumberText(info.ChannelNumber, kDoubleDigits),
            NumberText(info.PointNumber, kSingleDigits),
            NumberText(info.LineNumber, kSingleDigits)};
}

// ---- The header window ----------------------------------------------------------------------

void RecordLayout::ShowGeneralHeaders(const RecordHeaders& h, bool withBlock2,
                                      std::vector<ShownRecord>& out) {
    out.push_back(ShowRecord("General header block 1", "GH1REC", &h.Gh1, kGH1Fields));
    if (withBlock2)
        out.push_back(ShowRecord("General header block 2", "GH2REC", &h.Gh2, kGH2Fields));
    for (std::size_t k = 0; k < h.Gh3.size(); ++k)
        out.push_back(ShowRecord("General header block " + std::to_string(k + 3), "GH3REC",
                                 &h.Gh3[k], kGH3Fields));
    for (std::size_t i = 0; i < h.ChannelSets.size(); ++i)
        out.push_back(ShowRecord("Channel set descriptor " + std::to_string(i + 1), "SCANTYPEREC",
                                 &h.ChannelSets[i], kScanTypeFields));
}

std::vector<std::uint8_t> RecordLayout::HeaderBytes(const RecordFile& in, std::int64_t offset,
                                                    std::int64_t bytes) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(k408HeaderBytes), 0);
    in.ReadAt(offset, out.data(), static_cast<std::size_t>(std::min(bytes, k408HeaderBytes)));
    return out;
}

void RecordLayout::ShowFileBytes(std::string label, const RecordFile& in, std::int64_t offset,
                                 std::int64_t bytes, std::vector<ShownRecord>& out) {
    if (bytes <= 0) return;
    // The walk has checked that the file holds them; a file cut since shows what is left.
    std::vector<std::uint8_t> b(static_cast<std::size_t>(bytes));
    b.resize(in.ReadAt(offset, b.data(), b.size()));
    out.push_back(ShowBytes(std::move(label), offset, std::move(b)));
}

void RecordLayout::ShowExtendedHeader(const RecordHeaders& h, const RecordFile& in,
                                      std::vector<ShownRecord>& out) const {
    ShowFileBytes("Extended header", in, h.ExtendedHeaderOffset, h.ExtendedHeaderBytes, out);
}

void RecordLayout::ShowFileHeaders(const RecordHeaders& h, const RecordFile& in,
                                   std::vector<ShownRecord>& out) const {
    ShowGeneralHeaders(h, true, out);
    ShowExtendedHeader(h, in, out);
    if (h.ExternalHeaderBytes > 0) {
        const auto bytes = HeaderBytes(in, h.ExternalHeaderOffset, h.ExternalHeaderBytes);
        auto rec = std::make_unique<EXTERNAL408REC>();
        std::memset(rec.get(), ' ', sizeof *rec);
        SEGDDECODE408EXTERNALHEADER(bytes.data(), rec.get());
        // A shorter header was padded with zeros for the decoder: blank what is not in the file.
        if (h.ExternalHeaderBytes < k408HeaderBytes) {
            const auto n = static_cast<std::size_t>(h.ExternalHeaderBytes);
            std::memset(rec->ExternalHex + 2 * n, ' ', sizeof rec->ExternalHex - 2 * n);
            std::memset(rec->ExternalText + n, ' ', sizeof rec->ExternalText - n);
        }
        out.push_back(
            ShowRecord("External header (" + std::to_string(h.ExternalHeaderBytes) + " bytes)",
                       "EXTERNAL408REC", rec.get(), kExternal408Fields));
        // The decoder reads the first 1024 bytes; the rest stands as it is.
        ShowFileBytes("External header from byte " + std::to_string(k408HeaderBytes + 1), in,
                      h.ExternalHeaderOffset + k408HeaderBytes,
                      h.ExternalHeaderBytes - k408HeaderBytes, out);
    }
}

void RecordLayout::ShowTraceHeaders(std::int32_t t, std::span<const std::uint8_t> head,
                                    std::int32_t extensionBlocks,
                                    std::vector<ShownRecord>& out) const {
    DEMUXTRACEREC rec{};
    DecodeDemuxTraceHeader(head.data(), rec);
    out.push_back(ShowRecord("Trace " + std::to_string(t) + " header", "DEMUXTRACEREC", &rec,
                             kDemuxTraceFields));
    const auto inFile =
        static_cast<std::int64_t>(head.size() - kTraceHeaderBytes) / kHeaderBlockBytes;
    const auto blocks = std::min<std::int64_t>({extensionBlocks, ShownExtensionBlocks(), inFile});
    const std::uint8_t* b = head.data() + kTraceHeaderBytes;
    const auto at = [b](int n) { return b + kHeaderBlockBytes * (n - 1); };
    // clang-format off
    if (blocks >= 1) ShowExtensionBlock<TRACEEXT408B1REC>(out, at(1), 1, Decode408Block1, kTraceExt408Block1Fields, "TRACEEXT408B1REC", t);
    if (blocks >= 2) ShowExtensionBlock<TRACEEXT408B2REC>(out, at(2), 2, Decode408Block2, kTraceExt408Block2Fields, "TRACEEXT408B2REC", t);
    if (blocks >= 3) ShowExtensionBlock<TRACEEXT408B3REC>(out, at(3), 3, Decode408Block3, kTraceExt408Block3Fields, "TRACEEXT408B3REC", t);
    if (blocks >= 4) ShowExtensionBlock<TRACEEXT408B4REC>(out, at(4), 4, Decode408Block4, kTraceExt408Block4Fields, "TRACEEXT408B4REC", t);
    if (blocks >= 5) ShowExtensionBlock<TRACEEXT408B5REC>(out, at(5), 5, Decode408Block5, kTraceExt408Block5Fields, "TRACEEXT408B5REC", t);
    if (blocks >= 6) ShowExtensionBlock<TRACEEXT408B6REC>(out, at(6), 6, Decode408Block6, kTraceExt408Block6Fields, "TRACEEXT408B6REC", t);
    if (blocks >= 7) ShowExtensionBlock<TRACEEXT408B7REC>(out, at(7), 7, Decode408Block7, kTraceExt408Block7Fields, "TRACEEXT408B7REC", t);
    // clang-format on
    if (blocks >= 7) NoteSampleToMvDefault(at(7), out.back());
    // The blocks this layout does not decode, as they are.
    const auto present = std::min<std::int64_t>(extensionBlocks, inFile);
    for (auto n = std::max<std::int64_t>(blocks, 0) + 1; n <= present; ++n) {
        const auto* block = at(static_cast<int>(n));
        out.push_back(
            ShowBytes("Trace " + std::to_string(t) + " extension block " + std::to_string(n),
                      block - head.data(), {block, block + kHeaderBlockBytes}));
    }
}

const RecordLayout& CommonSegdLayout() {
    static const CommonSegd layout;
    return layout;
}

}  // namespace varnel
