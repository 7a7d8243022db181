// READFILE: the walk over a record's header part. One positioned read per header block, in
// file order; general header block 1 decides the record's layout, which walks the rest
// (record_layout.h). Every count read from the file is checked against the file's size
// before it sizes a read or an allocation, so a hostile header costs a message, not memory.
#include "loader/header_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "fields/text_rules.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "segd/segd_decoders.h"

namespace varnel {

// Reads the block at pos_ and moves past it; a short read rejects with the size needed to finish
// the block.
bool HeaderWalk::ReadBlock(std::uint8_t (&block)[kHeaderBlockBytes], const std::string& what) {
    if (in_.ReadAt(pos_, block, kHeaderBlockBytes) != kHeaderBlockBytes)
        return Reject(FileEndsMessage(in_.Size(), "inside " + what, pos_ + kHeaderBlockBytes));
    pos_ += kHeaderBlockBytes;
    return true;
}

// Counts of zero or less do nothing. Comparing with Size - pos_ keeps a huge count from
// overflowing, and a rejected skip leaves pos_ unmoved.
bool HeaderWalk::Skip(std::int64_t bytes, const std::string& what) {
    if (bytes <= 0) return true;
    if (bytes > in_.Size() - pos_)
        return Reject(FileEndsMessage(in_.Size(), "inside " + what, pos_ + bytes));
    pos_ += bytes;
    return true;
}

bool HeaderWalk::GeneralHeader1() {
    std::uint8_t b[kHeaderBlockBytes];
    if (!ReadBlock(b, "general header block 1")) return false;
    // kGh1UnlistedRecordType only warns; every other status goes through Status, which may reject.
    const std::int32_t status = DecodeGeneralHeader1(b, h_.Gh1);
    const std::string text(FieldText(h_.Gh1.ErrorText));
    if (status == kGh1UnlistedRecordType) {
        // Nodal and other recorders write record types beyond 2 and 8; the traces are
        // still readable, so the notice is a warning here.
        Warn(text);
    } else if (!Status(status, h_.Gh1)) {
        return false;
    }
    if (status == kGh1Vqc88File)
        return Reject("A VQC-88 file has no sample interval or traces to display");
    file_.SampleInterval = static_cast<float>(TextValue(h_.Gh1.SampleRateText));
    // Written as !(x > 0) so that the NaN from an unreadable field is rejected as well.
    if (!(file_.SampleInterval > 0) || !std::isfinite(file_.SampleInterval))
        return Reject("General header block 1 gives no sample interval");
    return true;
}

bool HeaderWalk::ChannelSets(std::int64_t count, bool countKinds) {
    // Dividing instead of multiplying keeps a huge count from overflowing: the count must fit as
    // whole blocks in what is left.
    if (count > (in_.Size() - pos_) / kHeaderBlockBytes)
        return Reject("The headers announce " + std::to_string(count) +
                      " channel set descriptors, more than the file holds");
    h_.ChannelSets.assign(static_cast<std::size_t>(count), SCANTYPEREC{});
    std::int64_t traces = 0, seis = 0, aux = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        std::uint8_t b[kHeaderBlockBytes];
        if (!ReadBlock(b, "channel set descriptor " + std::to_string(i + 1))) return false;
        SCANTYPEREC& rec = h_.ChannelSets[static_cast<std::size_t>(i)];
        if (!Status(DecodeScanTypeHeader(b, rec), rec)) return false;
        // HeaderCount makes NaN or negative counts 0, so such a descriptor adds no traces.
        const std::int64_t channels = HeaderCount(TextValue(rec.ChannelCount));
        const double type = TextValue(rec.ChannelType);
        traces += channels;
        if (countKinds) {
            // Type 1 counts as seismic and type 9 as auxiliary; other types count only toward the
            // total.
            if (type == 1) seis += channels;
            if (type == 9) aux += channels;
            // Only the first 63 sets get a bit, which keeps the shift below 64. Each bit is set or
            // cleared, so a listed set's bit never keeps an earlier value.
            if (i < 63) {
                const std::uint64_t bit = std::uint64_t{1} << i;
                file_.SeisChannelSets =
                    type == 1 ? (file_.SeisChannelSets | bit) : (file_.SeisChannelSets & ~bit);
            }
        }
    }
    // Every trace needs at least its trace header, so a count beyond that is hostile.
    if (traces > in_.Size() / kTraceHeaderBytes || traces >= INT32_MAX)
        return Reject("The channel set descriptors announce " + std::to_string(traces) +
                      " traces, more than the file could hold");
    file_.TraceCount = static_cast<std::int32_t>(traces);
    file_.SeisTraceCount = static_cast<std::int32_t>(seis);
    file_.AuxTraceCount = static_cast<std::int32_t>(aux);
    return true;
}

bool HeaderWalk::SampleFormat() {
    const std::string_view code = FieldText(h_.Gh1.FormatCode);
    file_.FormatCode = static_cast<std::int32_t>(HeaderCount(TextValue(code)));
    h_.Format = SampleFormatOf(code);
    // Only the 24-bit integer format takes 3 bytes a sample; every other format, unknown ones
    // included, takes 4.
    h_.BytesPerSample = h_.Format == SampleFormat::kInt24 ? 3 : 4;
    if (h_.Format == SampleFormat::kOther)
        Warn("Samples of format " + std::string(code) + " (" +
             std::string(TrimBlanks(FieldText(h_.Gh1.FormatText))) +
             ") are read as 32-bit IEEE floats");
    return true;
}

bool HeaderWalk::Geometry(const RecordLayout& layout) {
    // The whole field is kept, padding included.
    file_.FileNumberText = std::string(h_.Gh1.FileNumber, sizeof h_.Gh1.FileNumber);
    file_.ManufacturerNumber = static_cast<std::int32_t>(ManufacturerOf(h_.Gh1));
    const double samples = layout.SamplesPerTrace(h_, file_.SampleInterval);
    // !(samples >= 1) rejects NaN as well.
    if (!(samples >= 1)) return Reject("The general headers give no samples per trace");
    // One trace's samples must fit in what is left of the file.
    if (samples > static_cast<double>(in_.Size() - pos_) / h_.BytesPerSample ||
        samples >= INT32_MAX)
        return Reject("The general headers give " + NumberText(samples) +
                      " samples per trace, more than the file could hold");
    file_.SamplesPerTrace = static_cast<std::int32_t>(samples);
    if (file_.TraceCount <= 0) return Reject("The channel set descriptors announce no traces");
    return true;
}

bool HeaderWalk::Run() {
    h_.FileSize = in_.Size();
    // A record that is not SEG-D (SEG-2) is known by its first bytes; its layout walks it all.
    if (const RecordLayout* own = FindFileLayout(in_)) {
        file_.SetLayout(*own);
        if (!own->WalkHeaders(*this)) return false;
        h_.FirstTraceOffset = pos_;
        return true;
    }
    if (!GeneralHeader1()) return false;
    // The layout is set on file_ before it walks. Format and geometry come after, since
    // SamplesPerTrace reads what the walk decoded.
    const RecordLayout& layout = FindRecordLayout(h_.Gh1);
    file_.SetLayout(layout);
    if (!layout.WalkHeaders(*this)) return false;
    if (!SampleFormat()) return false;
    if (!Geometry(layout)) return false;
    // Where the walk stopped is where the first trace begins.
    h_.FirstTraceOffset = pos_;
    return true;
}

// NaN or values of zero or less give 0, and values at kHugeCount or above give kHugeCount; others
// are truncated, so 12.9 gives 12.
std::int64_t HeaderCount(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= static_cast<double>(kHugeCount)) return kHugeCount;
    return static_cast<std::int64_t>(value);
}

// The same count, capped at INT32_MAX.
std::int32_t HeaderInt32(double value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(HeaderCount(value), INT32_MAX));
}

std::string FileEndsMessage(std::int64_t fileSize, const std::string& where, std::int64_t needed) {
    return "The file ends " + where + ": it has " + std::to_string(fileSize) + " bytes, " +
           std::to_string(needed) + " are needed";
}

// Sets error and passes the same reason to the sink; returning false lets a caller return
// Reject(...) directly.
bool Reject(LoadSink& sink, std::string& error, const std::string& reason) {
    error = reason;
    sink.Message(reason);
    return false;
}

void LoadWarning(LoadedFile& file, LoadSink& sink, const std::string& text) {
    file.Warnings.push_back(text);
    sink.Message(text);
}

// Exact codes only: a code spelled any other way, blanks included, is kOther.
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
    // The end of the walk plus one, so success is never 0 or negative and -1 always means
    // rejection.
    return walk.Position() + 1;
}

}  // namespace varnel
