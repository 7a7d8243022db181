// The I/O System Two layout: general header block 1 holds the record length itself (in
// tenths of 1.024 s) rather than FFF, no block 2 follows, and the extended header is the
// recorder's own: a general block, line description blocks and two further runs of blocks.
// Its traces carry no extension blocks.
#include <cmath>
#include <string>

#include "fields/header_block.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/header_walk.h"
#include "loader/load_steps.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "recorders/io_system_two.h"
#include "recorders/io_system_two_record_fields.h"
#include "segd/segd_codes.h"
#include "varnel/iosystem2.h"

namespace varnel {
namespace {

constexpr char kExtHeaderP1Message[] = "Error decoding Ext Header P1";

class IoSystemTwo final : public PlainTraceLayout {
  public:
    std::string_view Name() const override { return "I/O System Two"; }
    std::int32_t Number() const override { return 1; }
    bool Recognises(const GH1REC& gh1) const override {
        return FieldText(gh1.RecordLength) != "FFF";
    }

    bool WalkHeaders(HeaderWalk& walk) const override {
        RecordHeaders& h = walk.Headers();
        if (!walk.ChannelSets(HeaderCount(TextValue(h.Gh1.ChannelSetsPerScanType)), false))
            return false;

        std::uint8_t b[kHeaderBlockBytes];
        h.ExtendedHeaderOffset = walk.Position();
        if (!walk.ReadBlock(b, "the I/O System Two extended header")) return false;
        IO2GENEXTREC general{};
        const std::int32_t status = DecodeIo2GeneralExtended(Io2Block(b, kIo2BlockBytes), general);
        if (status < 0) return walk.Reject(kExtHeaderP1Message);
        if (status > 0) walk.Warn(kExtHeaderP1Message);
        const std::int64_t lines = HeaderCount(TextValue(general.LineDescriptionCount));
        for (std::int64_t i = 0; i < lines; ++i) {
            if (!walk.ReadBlock(b, "line description block " + std::to_string(i + 1))) return false;
            IO2LINEDESCREC line{};
            DecodeIo2LineDescription(Io2Block(b, kIo2BlockBytes), line);
        }
        if (!walk.Skip(kHeaderBlockBytes * HeaderCount(TextValue(general.FollowingBlockCountA)),
                       "the extended header"))
            return false;
        if (!walk.Skip(kHeaderBlockBytes * HeaderCount(TextValue(general.FollowingBlockCountB)),
                       "the extended header"))
            return false;
        h.ExtendedHeaderBytes = walk.Position() - h.ExtendedHeaderOffset;

        h.ExternalHeaderOffset = walk.Position();
        h.ExternalHeaderBytes =
            kHeaderBlockBytes * HeaderCount(TextValue(h.Gh1.ExternalHeaderBlocks));
        return walk.Skip(h.ExternalHeaderBytes, "the external header");
    }

    // The samples within the record length; a Sercel maker code keeps one more, the sample
    // at the record's end, as in Sercel's own layout.
    double SamplesPerTrace(const RecordHeaders& h, float sampleIntervalMs) const override {
        const double within =
            std::nearbyint(1000 * (TextValue(h.Gh1.RecordLength) * 1.024 / 10) / sampleIntervalMs);
        return ManufacturerOf(h.Gh1) == kSercelManufacturer ? within + 1 : within;
    }

    double RecordLengthMs(const RecordHeaders& h, float) const override {
        return TextValue(h.Gh1.RecordLength) * 102.4;
    }

    void ShowFileHeaders(const RecordHeaders& h, const RecordFile& in,
                         std::vector<ShownRecord>& out) const override {
        ShowGeneralHeaders(h, false, out);
        std::uint8_t b[kHeaderBlockBytes];
        if (in.ReadAt(h.ExtendedHeaderOffset, b, kHeaderBlockBytes) != kHeaderBlockBytes) return;
        IO2GENEXTREC general{};
        DecodeIo2GeneralExtended(Io2Block(b, kIo2BlockBytes), general);
        out.push_back(ShowRecord("I/O System Two general extended header", "IO2GENEXTREC", &general,
                                 kIo2GeneralExtendedFields));
        // One byte of the block: at most 255, each read where the file has it.
        const auto lines = static_cast<std::int64_t>(TextValue(general.LineDescriptionCount));
        std::int64_t shown = kHeaderBlockBytes;
        for (std::int64_t i = 0; i < lines; ++i) {
            if (in.ReadAt(h.ExtendedHeaderOffset + shown, b, kHeaderBlockBytes) !=
                kHeaderBlockBytes)
                break;
            IO2LINEDESCREC line{};
            DecodeIo2LineDescription(Io2Block(b, kIo2BlockBytes), line);
            out.push_back(ShowRecord("Line description block " + std::to_string(i + 1),
                                     "IO2LINEDESCREC", &line, kIo2LineDescriptionFields));
            shown += kHeaderBlockBytes;
        }
        // The two further runs of blocks and the external header, as they are.
        ShowFileBytes("Extended header from byte " + std::to_string(shown + 1), in,
                      h.ExtendedHeaderOffset + shown, h.ExtendedHeaderBytes - shown, out);
        ShowFileBytes("External header", in, h.ExternalHeaderOffset, h.ExternalHeaderBytes, out);
    }
};

}  // namespace

const RecordLayout& IoSystemTwoLayout() {
    static const IoSystemTwo layout;
    return layout;
}

}  // namespace varnel
