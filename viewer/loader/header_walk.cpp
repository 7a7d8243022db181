// READFILE: the walk over a record's header part. One positioned read per header block, in
// file order; the layout, the trace geometry and the header sizes follow from the decoded
// counts. Every count read from the file is checked against the file's size before it
// sizes a read or an allocation, so a hostile header costs a message, not memory.
#include <cmath>
#include <cstring>
#include <string>

#include "recorders/io_system_two.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "fields/record_field.h"
#include "loader/record_file.h"
#include "segd/segd_decoders.h"
#include "fields/text_rules.h"
#include "varnel/iosystem2.h"

namespace varnel {
namespace {

constexpr std::int64_t kBlockBytes = 32;
constexpr char kExtHeaderP1Message[] = "Error decoding Ext Header P1";

class HeaderWalk {
  public:
    HeaderWalk(RecordFile& in, LoadedFile& file, RecordHeaders& headers, LoadSink& sink,
               std::string& error)
        : in_(in), file_(file), h_(headers), sink_(sink), error_(error) {}

    bool Run();
    std::int64_t Position() const { return pos_; }

  private:
    bool ReadBlock(std::uint8_t (&block)[kBlockBytes], const std::string& what);
    bool Skip(std::int64_t bytes, const std::string& what);
    // A decoder's status: a non-zero one is shown; a negative one rejects the file.
    template <typename Rec>
    bool Status(std::int32_t status, const Rec& rec) {
        if (status == 0) return true;
        const std::string text(FieldText(rec.ErrorText));
        if (status < 0) return Reject(text);
        Warn(text);
        return true;
    }
    bool Reject(const std::string& reason) {
        error_ = reason;
        sink_.Message(reason);
        return false;
    }
    void Warn(const std::string& text) { LoadWarning(file_, sink_, text); }

    bool GeneralHeader1();
    bool ExtendedLengthHeaders();  // layouts 0 and 77
    bool IoSystemTwoHeaders();     // layout 1
    bool ChannelSets(std::int64_t count, bool countKinds);
    bool SampleFormat();
    bool Geometry();

    RecordFile& in_;
    LoadedFile& file_;
    RecordHeaders& h_;
    LoadSink& sink_;
    std::string& error_;
    std::int64_t pos_ = 0;  // 0-based; the 1-based position is pos_ + 1
    double samples_ = 0;    // samples per trace before the maker's adjustment
};

bool HeaderWalk::ReadBlock(std::uint8_t (&block)[kBlockBytes], const std::string& what) {
    if (in_.ReadAt(pos_, block, kBlockBytes) != kBlockBytes)
        return Reject(FileEndsMessage(in_.Size(), "inside " + what, pos_ + kBlockBytes));
    pos_ += kBlockBytes;
    return true;
}

bool HeaderWalk::Skip(std::int64_t bytes, const std::string& what) {
    if (bytes <= 0) return true;
    if (bytes > in_.Size() - pos_)
        return Reject(FileEndsMessage(in_.Size(), "inside " + what, pos_ + bytes));
    pos_ += bytes;
    return true;
}

bool HeaderWalk::GeneralHeader1() {
    std::uint8_t b[kBlockBytes];
    if (!ReadBlock(b, "general header block 1")) return false;
    const std::int32_t status = DecodeGeneralHeader1(b, h_.Gh1);
    const std::string text(FieldText(h_.Gh1.ErrorText));
    if (status == kRecordTypeStatus) {
        // Nodal and other recorders write record types beyond 2 and 8; the traces are
        // still readable, so the notice is a warning here.
        Warn(text);
    } else if (!Status(status, h_.Gh1)) {
        return false;
    }
    if (status == kVqc88Status)
        return Reject("A VQC-88 file has no sample interval or traces to display");
    file_.SampleInterval = static_cast<float>(TextValue(h_.Gh1.SampleRateText));
    if (!(file_.SampleInterval > 0) || !std::isfinite(file_.SampleInterval))
        return Reject("General header block 1 gives no sample interval");
    return true;
}

bool HeaderWalk::ChannelSets(std::int64_t count, bool countKinds) {
    if (count > (in_.Size() - pos_) / kBlockBytes)
        return Reject("The headers announce " + std::to_string(count) +
                      " channel set descriptors, more than the file holds");
    h_.ChannelSets.assign(static_cast<std::size_t>(count), SCANTYPEREC{});
    std::int64_t traces = 0, seis = 0, aux = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        std::uint8_t b[kBlockBytes];
        if (!ReadBlock(b, "channel set descriptor " + std::to_string(i + 1))) return false;
        SCANTYPEREC& rec = h_.ChannelSets[static_cast<std::size_t>(i)];
        if (!Status(DecodeScanTypeHeader(b, rec), rec)) return false;
        const std::int64_t channels = HeaderCount(TextValue(rec.ChannelCount));
        const double type = TextValue(rec.ChannelType);
        traces += channels;
        if (countKinds) {
            if (type == 1) seis += channels;
            if (type == 9) aux += channels;
            if (i < 63) {
                const std::uint64_t bit = std::uint64_t{1} << i;
                file_.SeisChannelSets =
                    type == 1 ? (file_.SeisChannelSets | bit) : (file_.SeisChannelSets & ~bit);
            }
        }
    }
    // Every trace needs at least its 20-byte header, so a count beyond that is hostile.
    if (traces > in_.Size() / 20 || traces >= INT32_MAX)
        return Reject("The channel set descriptors announce " + std::to_string(traces) +
                      " traces, more than the file could hold");
    file_.TraceCount = static_cast<std::int32_t>(traces);
    file_.SeisTraceCount = static_cast<std::int32_t>(seis);
    file_.AuxTraceCount = static_cast<std::int32_t>(aux);
    return true;
}

bool HeaderWalk::ExtendedLengthHeaders() {
    std::uint8_t b[kBlockBytes];
    if (!ReadBlock(b, "general header block 2")) return false;
    if (!Status(DecodeGeneralHeader2(b, h_.Gh2), h_.Gh2)) return false;

    const bool maker77 = FieldText(h_.Gh1.ManufacturerCode) == "77";
    if (maker77) {
        // These recorders keep the samples per trace as decimal digits in bytes 15-17.
        samples_ = TextValue(h_.Gh2.ExtRecordLengthHex) + 1;
    } else {
        samples_ = std::nearbyint(TextValue(h_.Gh2.ExtRecordLength) / file_.SampleInterval + 1);
    }

    const auto additional = HeaderCount(TextValue(h_.Gh1.AdditionalBlocks));
    for (std::int64_t k = 2; k <= additional; ++k) {
        if (!ReadBlock(b, "general header block " + std::to_string(k + 1))) return false;
        GH3REC& rec = h_.Gh3.emplace_back();
        if (!Status(DecodeGeneralHeader3(b, rec), rec)) return false;
    }

    // Block 2's extended count is binary, like the extended header counts beside it: its
    // hex digits read as decimal would turn 100 channel sets (0064) into 64.
    const std::int64_t sets =
        FieldText(h_.Gh1.ChannelSetsPerScanType) == "FF"
            ? HeaderCount(TextValue("&h" + std::string(FieldText(h_.Gh2.ExtChannelSetsHex))))
            : HeaderCount(TextValue(h_.Gh1.ChannelSetsPerScanType));
    if (!ChannelSets(sets, true)) return false;

    const auto blocks = [](const char(&gh1)[2], const char(&gh2)[4]) {
        if (FieldText(gh1) == "FF")
            return HeaderCount(TextValue("&h" + std::string(FieldText(gh2))));
        return HeaderCount(TextValue(gh1));
    };
    h_.ExtendedHeaderOffset = pos_;
    h_.ExtendedHeaderBytes =
        kBlockBytes * blocks(h_.Gh1.ExtendedHeaderBlocks, h_.Gh2.ExtHeaderBlocksHex);
    if (!Skip(h_.ExtendedHeaderBytes, "the extended header")) return false;
    h_.ExternalHeaderOffset = pos_;
    h_.ExternalHeaderBytes =
        kBlockBytes * blocks(h_.Gh1.ExternalHeaderBlocks, h_.Gh2.ExtExternalBlocksHex);
    if (!Skip(h_.ExternalHeaderBytes, "the external header")) return false;

    const std::string_view maker = FieldText(h_.Gh1.ManufacturerCode);
    file_.HeaderLayout = maker == "77" || maker == "42" ? 77 : 0;
    return true;
}

bool HeaderWalk::IoSystemTwoHeaders() {
    // The record length counts tenths of 1.024 s.
    samples_ = std::nearbyint(1000 * (TextValue(h_.Gh1.RecordLength) * 1.024 / 10) /
                              file_.SampleInterval) +
               1;
    if (!ChannelSets(HeaderCount(TextValue(h_.Gh1.ChannelSetsPerScanType)), false)) return false;

    std::uint8_t b[kBlockBytes];
    h_.ExtendedHeaderOffset = pos_;
    if (!ReadBlock(b, "the I/O System Two extended header")) return false;
    IO2GENEXTREC general{};
    const std::int32_t status = DecodeIo2GeneralExtended(Io2Block(b, kBlockBytes), general);
    if (status < 0) return Reject(kExtHeaderP1Message);
    if (status > 0) Warn(kExtHeaderP1Message);
    const std::int64_t lines = HeaderCount(TextValue(general.LineDescriptionCount));
    for (std::int64_t i = 0; i < lines; ++i) {
        if (!ReadBlock(b, "line description block " + std::to_string(i + 1))) return false;
        IO2LINEDESCREC line{};
        DecodeIo2LineDescription(Io2Block(b, kBlockBytes), line);
    }
    if (!Skip(kBlockBytes * HeaderCount(TextValue(general.FollowingBlockCountA)),
              "the extended header"))
        return false;
    if (!Skip(kBlockBytes * HeaderCount(TextValue(general.FollowingBlockCountB)),
              "the extended header"))
        return false;
    h_.ExtendedHeaderBytes = pos_ - h_.ExtendedHeaderOffset;

    h_.ExternalHeaderOffset = pos_;
    h_.ExternalHeaderBytes = kBlockBytes * HeaderCount(TextValue(h_.Gh1.ExternalHeaderBlocks));
    if (!Skip(h_.ExternalHeaderBytes, "the external header")) return false;
    file_.HeaderLayout = 1;
    return true;
}

bool HeaderWalk::SampleFormat() {
    const std::string_view code = FieldText(h_.Gh1.FormatCode);
    file_.FormatCode = static_cast<std::int32_t>(HeaderCount(TextValue(code)));
    h_.Format = SampleFormatOf(code);
    h_.BytesPerSample = h_.Format == SampleFormat::kInt24 ? 3 : 4;
    if (h_.Format == SampleFormat::kOther)
        Warn("Samples of format " + std::string(code) + " (" +
             std::string(TrimBlanks(FieldText(h_.Gh1.FormatText))) +
             ") are read as 32-bit IEEE floats");
    return true;
}

bool HeaderWalk::Geometry() {
    file_.FileNumberText = std::string(h_.Gh1.FileNumber, sizeof h_.Gh1.FileNumber);
    file_.ManufacturerNumber =
        static_cast<std::int32_t>(HeaderCount(TextValue(h_.Gh1.ManufacturerCode)));
    if (file_.ManufacturerNumber != 13) samples_ -= 1;
    if (!(samples_ >= 1)) return Reject("The general headers give no samples per trace");
    // One trace's samples must fit in what is left of the file.
    if (samples_ > static_cast<double>(in_.Size() - pos_) / h_.BytesPerSample ||
        samples_ >= INT32_MAX)
        return Reject("The general headers give " + NumberText(samples_) +
                      " samples per trace, more than the file could hold");
    file_.SamplesPerTrace = static_cast<std::int32_t>(samples_);
    if (file_.TraceCount <= 0) return Reject("The channel set descriptors announce no traces");
    return true;
}

bool HeaderWalk::Run() {
    h_.FileSize = in_.Size();
    if (!GeneralHeader1()) return false;
    const bool extended = FieldText(h_.Gh1.RecordLength) == "FFF";
    if (!(extended ? ExtendedLengthHeaders() : IoSystemTwoHeaders())) return false;
    if (!SampleFormat()) return false;
    if (!Geometry()) return false;
    h_.FirstTraceOffset = pos_;
    return true;
}

}  // namespace

std::int64_t HeaderCount(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= static_cast<double>(kHugeCount)) return kHugeCount;
    return static_cast<std::int64_t>(value);
}

std::string FileEndsMessage(std::int64_t fileSize, const std::string& where, std::int64_t needed) {
    return "The file ends " + where + ": it has " + std::to_string(fileSize) + " bytes, " +
           std::to_string(needed) + " are needed";
}

void LoadWarning(LoadedFile& file, LoadSink& sink, const std::string& text) {
    file.Warnings.push_back(text);
    sink.Message(text);
}

SampleFormat SampleFormatOf(std::string_view code) {
    if (code == "8058") return SampleFormat::kIeee;
    if (code == "8036") return SampleFormat::kInt24;
    if (code == "8038") return SampleFormat::kInt32;
    return SampleFormat::kOther;
}

std::int64_t READFILE(RecordFile& in, LoadedFile& file, RecordHeaders& headers, LoadSink& sink,
                      std::string& error) {
    HeaderWalk walk(in, file, headers, sink, error);
    if (!walk.Run()) return -1;
    return walk.Position() + 1;
}

}  // namespace varnel
