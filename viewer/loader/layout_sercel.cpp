// The Sercel 408/428 layout: the common SEG-D layout as Sercel recorders write it. The
// record length counts both its ends (a sample at 0 and one at the length), the extended
// header is Sercel's own 1024 bytes, and each trace carries seven extension blocks, the
// seventh giving the factor that turns seismic samples into millivolts.
#include <cmath>
#include <cstring>
#include <memory>

#include "fields/header_block.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "recorders/sercel408_blocks.h"
#include "recorders/sercel408_record_fields.h"
#include "segd/segd_codes.h"
#include "varnel/sercel.h"

namespace varnel {
namespace {

constexpr std::int32_t kSercelExtensionBlocks = 7;
constexpr std::int64_t kSercelExtendedHeaderBytes = 1024;

class Sercel final : public RecordLayout {
  public:
    std::string_view Name() const override { return "Sercel 408/428"; }
    std::int32_t Number() const override { return 0; }
    bool Recognises(const GH1REC& gh1) const override {
        return FieldText(gh1.RecordLength) == "FFF" && ManufacturerOf(gh1) == kSercelManufacturer;
    }

    double SamplesPerTrace(const RecordHeaders& h, float sampleIntervalMs) const override {
        return std::nearbyint(TextValue(h.Gh2.ExtRecordLength) / sampleIntervalMs + 1);
    }

  protected:
    float SeismicSampleDivisor(const std::uint8_t* blocks, std::int32_t count) const override {
        if (count != kSercelExtensionBlocks) return 1;
        TRACEEXT408B7REC b7{};
        Decode408Block7(blocks + kHeaderBlockBytes * (kSercelExtensionBlocks - 1), b7);
        const float scale = Sercel408SampleScale(b7);
        return scale == 0 ? 1 : scale;
    }

    void ShowExtendedHeader(const RecordHeaders& h, const RecordFile& in,
                            std::vector<ShownRecord>& out) const override {
        if (h.ExtendedHeaderBytes != kSercelExtendedHeaderBytes)
            return RecordLayout::ShowExtendedHeader(h, in, out);
        const auto bytes = HeaderBytes(in, h.ExtendedHeaderOffset, h.ExtendedHeaderBytes);
        auto rec = std::make_unique<EXT408REC>();
        std::memset(rec.get(), ' ', sizeof *rec);
        SEGDDECODE408EXTENDEDHEADER(bytes.data(), rec.get());
        out.push_back(ShowRecord("Extended header", "EXT408REC", rec.get(), kExt408Fields));
    }

    std::int32_t ShownExtensionBlocks() const override { return kSercelExtensionBlocks; }
};

}  // namespace

const RecordLayout& SercelLayout() {
    static const Sercel layout;
    return layout;
}

}  // namespace varnel
