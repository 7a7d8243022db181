// The SEG-2 layout: a record known by its file descriptor block's identifier 3A55 (stored
// 55 3A by a little-endian writer, 3A 55 by a big-endian one). The file descriptor's trace
// pointer sub-block gives where each trace descriptor block lies; each descriptor gives its
// own size, sample count and sample format, and its samples follow it. Every count and
// pointer is checked against the file before it sizes a read or an allocation.
//
// The page shows one trace per pointer, in pointer order, as a seismic trace: its samples
// times DESCALING_FACTOR, its receiver location where a SEG-D record shows line and point.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/header_walk.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "loader/seg2_record.h"
#include "seg2/seg2_record_fields.h"
#include "seg2/seg2_samples.h"
#include "seg2/seg2_strings.h"
#include "segd/sample_convert.h"
#include "varnel/seg2.h"

namespace varnel {
namespace {

// The fixed part of both descriptor blocks.
constexpr std::int64_t kFixedBytes = 32;
// The file descriptor's strings are read from at most this much of the file: real ones
// take a few hundred bytes, and a hostile first pointer far into a huge file costs nothing.
constexpr std::int64_t kMostFileDescriptorBytes = std::int64_t{1} << 20;
// ReadTraces reports progress after every tenth trace (t = 10, 20, ...), not after each one.
constexpr std::int32_t kProgressEvery = 10;

std::string Num(std::int64_t n) { return std::to_string(n); }

// Reads an n-byte unsigned integer in the record's byte order. The bytes 34 12 give 0x1234 when
// little is true and 0x3412 when it is false. n is at most 4 here, so the 64-bit result never
// overflows.
std::uint64_t Unsigned(const std::uint8_t* p, int n, bool little) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[little ? n - 1 - i : i];
    return v;
}

// The samples of `format` that `bytes` hold whole.
std::int64_t SamplesIn(int format, std::int64_t bytes) {
    // Format 3 packs samples in 10-byte groups of 4. A partial group gives nothing below 4 bytes;
    // otherwise it gives one sample for each 2 bytes after its first 2, at most 3. For 24 bytes, 2
    // groups make 8 samples and the 4 left over add (4 - 2) / 2 = 1, so 9.
    if (format == 3) {
        const std::int64_t groups = bytes / 10, rest = bytes % 10;
        return groups * 4 + (rest >= 4 ? std::min<std::int64_t>((rest - 2) / 2, 3) : 0);
    }
    // Format 1 takes 2 bytes a sample and format 5 takes 8. Every other format, known or not,
    // takes 4.
    const std::int64_t each = format == 1 ? 2 : format == 5 ? 8 : 4;
    return bytes / each;
}

// The bytes that `samples` samples take. When Seg2SampleBytes gives no value, the answer is 0.
std::int64_t SampleBytes(int format, std::int64_t samples) {
    return static_cast<std::int64_t>(
        Seg2SampleBytes(format, static_cast<std::size_t>(samples)).value_or(0));
}

// A fixed-width field's text as shown, without its surrounding blanks.
template <std::size_t N>
std::string Trimmed(const char (&field)[N]) {
    return std::string(TrimBlanks(ShownText(FieldText(field))));
}

// A keyword's number, or `otherwise` when the keyword is not given or not a finite number.
template <std::size_t N>
double KeywordNumber(const char (&field)[N], double otherwise) {
    const std::string text = Trimmed(field);
    if (text.empty()) return otherwise;
    const double v = TextValue(text);
    // An infinite or NaN value counts as not given, so a bad keyword falls back the same way as a
    // missing one.
    return std::isfinite(v) ? v : otherwise;
}

// Three location fields as one text, blank-separated, without the missing ones.
std::string Location(const char* x, std::size_t width) {
    // x points at three fields of `width` characters laid one after another. Each is trimmed and
    // the blank ones are dropped, so fields '10', '' and '3' give '10 3', and three blank fields
    // give ''.
    std::string out;
    for (int i = 0; i < 3; ++i) {
        const std::string value(TrimBlanks(ShownText({x + i * width, width})));
        if (value.empty()) continue;
        out += (out.empty() ? "" : " ") + value;
    }
    return out;
}

// The walk over a SEG-2 record's descriptor blocks (the SEG-2 layout's WalkHeaders).
class Seg2Walk {
  public:
    // The file's size is taken once here, and every bound the walk checks is against this value.
    explicit Seg2Walk(HeaderWalk& walk) : walk_(walk), in_(walk.In()), size_(in_.Size()) {}
    bool Run();

  private:
    bool FileDescriptor();
    bool Trace(std::int32_t k, std::int64_t pointer);
    bool NoOverlaps();
    bool Geometry();

    HeaderWalk& walk_;
    const RecordFile& in_;
    const std::int64_t size_;
    // Built up as the walk goes and handed to the headers only at the end of Run, so a rejected
    // file leaves RecordHeaders::Seg2 unset.
    std::shared_ptr<Seg2Record> r_ = std::make_shared<Seg2Record>();
    // The trace pointers' raw bytes, 4 per announced trace, in the record's byte order. Their
    // count fixes how many traces Run walks.
    std::vector<std::uint8_t> pointers_;
};

// Reads the fixed 32 bytes at the file's start, then the pointers, then the file descriptor's
// strings. Bytes 4-5 give the pointer sub-block's size and bytes 6-7 the trace count, both in the
// byte order the decoder found. Each check that follows keeps the next read inside the file.
bool Seg2Walk::FileDescriptor() {
    std::uint8_t fixed[kFixedBytes];
    if (in_.ReadAt(0, fixed, kFixedBytes) != kFixedBytes)
        return walk_.Reject(
            FileEndsMessage(size_, "inside the SEG-2 file descriptor block", kFixedBytes));
    Seg2Record& r = *r_;
    std::memset(&r.Header, ' ', sizeof r.Header);
    if (DECODESEG2FILEHEADER(fixed, &r.Header) != 0)
        return walk_.Reject(std::string(TrimBlanks(FieldText(r.Header.ErrorText))));
    // A ByteOrderSign of '1' marks a little-endian record. The sign is passed to the trace header
    // decoder as it stands.
    r.LittleEndian = r.Header.ByteOrderSign[0] == '1';
    r.PointerBytes = static_cast<std::int64_t>(Unsigned(fixed + 4, 2, r.LittleEndian));
    const auto traces = static_cast<std::int64_t>(Unsigned(fixed + 6, 2, r.LittleEndian));
    if (traces == 0) return walk_.Reject("The SEG-2 file descriptor announces no traces");
    // Each pointer takes 4 bytes, so 3 traces need a sub-block of at least 12. The count comes
    // from 2 bytes, so 4 * traces stays small.
    if (4 * traces > r.PointerBytes)
        return walk_.Reject("The SEG-2 file descriptor announces " + Num(traces) +
                            " traces and a trace pointer sub-block of " + Num(r.PointerBytes) +
                            " bytes, room for " + Num(r.PointerBytes / 4) + " pointers");
    const std::int64_t pointersEnd = kFixedBytes + r.PointerBytes;
    if (pointersEnd > size_)
        return walk_.Reject(
            FileEndsMessage(size_, "inside the SEG-2 trace pointer sub-block", pointersEnd));
    // Every trace needs at least its descriptor's fixed part after the pointers.
    if (traces > (size_ - pointersEnd) / kFixedBytes)
        return walk_.Reject("The SEG-2 file descriptor announces " + Num(traces) +
                            " traces, more than the file could hold");
    // Only the 4 * traces bytes the pointers use are read, and they lie inside the file by the
    // checks above. Those checks also bound the count: a 1000-byte file with pointersEnd 100
    // admits at most 900 / 32 = 28 traces.
    pointers_.resize(static_cast<std::size_t>(4 * traces));
    in_.ReadAt(kFixedBytes, pointers_.data(), pointers_.size());

    // The string terminator, as long as its size says (0: revision 0 style, none).
    const auto termSize =
        std::min<std::int64_t>(HeaderCount(TextValue(r.Header.StringTermSize)), 2);
    // The terminator is cut to at most 2 bytes whatever its size field says. It is passed to both
    // descriptor decoders and kept for the header window.
    r.Terminator.assign(r.Header.StringTerminator, static_cast<std::size_t>(termSize));

    // The file descriptor block runs up to the first trace descriptor.
    std::int64_t first = size_;
    // The lowest pointer bounds the file descriptor: pointers 500 and 300 give 300.
    for (std::int64_t k = 0; k < traces; ++k)
        first = std::min(first, static_cast<std::int64_t>(
                                    Unsigned(pointers_.data() + 4 * k, 4, r.LittleEndian)));
    // A lowest pointer that falls inside the fixed part or the pointers (which Trace rejects
    // later) still reads the pointers. One far into the file reads at most 1 MiB past them, and
    // the next line keeps the read inside a shorter file.
    r.DescriptorBytes = std::clamp(first, pointersEnd, pointersEnd + kMostFileDescriptorBytes);
    r.DescriptorBytes = std::min(r.DescriptorBytes, size_);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(r.DescriptorBytes));
    in_.ReadAt(0, block.data(), block.size());
    std::memset(&r.Keywords, ' ', sizeof r.Keywords);
    const auto length = static_cast<std::int32_t>(block.size());
    // Unreadable strings only warn. The walk goes on with the keywords as the decoder left them,
    // all blank before it ran.
    if (DECODESEG2FILEDESCRIPTOR(block.data(), &length, nullptr, r.Terminator.data(),
                                 static_cast<std::int32_t>(r.Terminator.size()), &r.Keywords) != 0)
        walk_.Warn("The SEG-2 file descriptor's strings could not be read");
    return true;
}

// Checks trace k's pointer, reads its 32-byte fixed part and its whole descriptor block, and
// appends one Seg2Trace. The checks run in an order that keeps each read inside the file: the
// pointer lies past the pointers, before the end, with room for 32 bytes, and then the block's own
// size fits.
bool Seg2Walk::Trace(std::int32_t k, std::int64_t pointer) {
    Seg2Record& r = *r_;
    const std::int64_t pointersEnd = kFixedBytes + r.PointerBytes;
    const std::string trace = "Trace " + Num(k);
    if (pointer < pointersEnd)
        return walk_.Reject(trace + "'s pointer gives byte " + Num(pointer) +
                            ", inside the file descriptor's first " + Num(pointersEnd) + " bytes");
    if (pointer >= size_)
        return walk_.Reject(trace + "'s pointer gives byte " + Num(pointer) +
                            ", past the file's end (it has " + Num(size_) + " bytes)");
    const std::string inside = "inside trace " + Num(k) + "'s descriptor block";
    if (pointer > size_ - kFixedBytes)
        return walk_.Reject(FileEndsMessage(size_, inside, pointer + kFixedBytes));
    std::uint8_t fixed[kFixedBytes];
    in_.ReadAt(pointer, fixed, kFixedBytes);
    SEG2TRACEHEADERREC th;
    std::memset(&th, ' ', sizeof th);
    if (DECODESEG2TRACEHEADER(fixed, r.Header.ByteOrderSign, &th) != 0)
        return walk_.Reject(trace + "'s descriptor at byte " + Num(pointer) + ": " +
                            std::string(TrimBlanks(ShownText(FieldText(th.ErrorText)))));
    const bool little = r.LittleEndian;
    Seg2Trace& t = r.Traces.emplace_back();
    t.Offset = pointer;
    // Bytes 2-3 give the block's size, bytes 8-11 the sample count and byte 12 the sample format,
    // read in the file descriptor's byte order.
    t.BlockBytes = static_cast<std::int64_t>(Unsigned(fixed + 2, 2, little));
    const auto samples = static_cast<std::int64_t>(Unsigned(fixed + 8, 4, little));
    t.Format = fixed[12];
    if (t.BlockBytes < kFixedBytes)
        return walk_.Reject(trace + "'s descriptor block gives its size as " + Num(t.BlockBytes) +
                            " bytes, less than its fixed " + Num(kFixedBytes));
    if (t.BlockBytes > size_ - pointer)
        return walk_.Reject(FileEndsMessage(size_, inside, pointer + t.BlockBytes));
    const std::int64_t dataStart = pointer + t.BlockBytes;
    const std::int64_t need = SampleBytes(t.Format, samples);
    // A count whose bytes exceed the whole file is rejected outright, while one that only runs
    // past the file's end is kept with fewer samples present. The INT32_MAX bound keeps the
    // narrowing cast below exact.
    if (need > size_ || samples >= INT32_MAX)
        return walk_.Reject(trace + "'s descriptor gives " + Num(samples) +
                            " samples, more than the file could hold");
    t.Samples = static_cast<std::int32_t>(samples);
    t.Present = t.Samples;
    // With format 4, 100 samples need 400 bytes. If 250 bytes are left after the block, SamplesIn
    // gives 62 present, and the rest of the trace stays zero in ReadTraces.
    if (need > size_ - dataStart) {
        t.Present = static_cast<std::int32_t>(SamplesIn(t.Format, size_ - dataStart));
        walk_.Warn("The file ends inside trace " + Num(k) + ": " + Num(t.Present) + " of its " +
                   Num(samples) + " samples are there, the rest are shown as zeros");
    }

    // The whole block, fixed part included, goes to the strings decoder; BlockBytes was checked
    // against the file above.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(t.BlockBytes));
    in_.ReadAt(pointer, block.data(), block.size());
    SEG2TRACEDESCREC kw;
    std::memset(&kw, ' ', sizeof kw);
    const auto length = static_cast<std::int32_t>(block.size());
    if (DECODESEG2TRACEDESCRIPTOR(block.data(), &length, nullptr, r.Terminator.data(),
                                  static_cast<std::int32_t>(r.Terminator.size()), &kw) != 0)
        walk_.Warn(trace + "'s descriptor strings could not be read");
    // A channel that is missing, negative or not below INT32_MAX falls back to the trace's pointer
    // number k.
    const double channel = KeywordNumber(kw.ChannelNumber, k);
    t.Channel = channel >= 0 && channel < INT32_MAX ? static_cast<std::int32_t>(channel) : k;
    const double interval = KeywordNumber(kw.SampleInterval, 0);
    // SAMPLE_INTERVAL is in seconds, so 0.00025 becomes 0.25 ms. A missing or non-positive one is
    // kept as 0, which Geometry takes as no interval.
    t.SampleIntervalMs = interval > 0 ? interval * 1000 : 0;
    // DELAY is in seconds too; a missing one gives 0.
    t.DelayMs = KeywordNumber(kw.Delay, 0) * 1000;
    const double factor = KeywordNumber(kw.DescalingFactor, 1);
    // A factor of 0, or one that is not finite as a float, is replaced by 1, so the float multiply
    // in ReadTraces always gets a finite non-zero factor.
    t.DescalingFactor = factor != 0 && std::isfinite(static_cast<float>(factor)) ? factor : 1;
    t.ReceiverLocation = Location(kw.ReceiverLocationX, sizeof kw.ReceiverLocationX);
    t.SourceLocation = Location(kw.SourceLocationX, sizeof kw.SourceLocationX);
    // The first location field alone, as a number, feeds the page's point number and labels, while
    // the text forms keep all three fields.
    t.ReceiverX = KeywordNumber(kw.ReceiverLocationX, 0);
    t.SourceX = KeywordNumber(kw.SourceLocationX, 0);
    return true;
}

// No two traces, descriptor and samples, share a byte.
bool Seg2Walk::NoOverlaps() {
    // Sorts trace indices by offset, stable so that equal offsets keep pointer order, then checks
    // each trace against the one before it. Once sorted and passing, each end lies at or before
    // the next start, so adjacent pairs are enough. A trace's end counts only its present sample
    // bytes, so a cut last trace never reaches past the file.
    std::vector<std::int32_t> order(r_->Traces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    const auto& traces = r_->Traces;
    const auto end = [&](std::int32_t i) {
        const Seg2Trace& t = traces[static_cast<std::size_t>(i)];
        return t.Offset + t.BlockBytes + SampleBytes(t.Format, t.Present);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return traces[static_cast<std::size_t>(a)].Offset <
               traces[static_cast<std::size_t>(b)].Offset;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const std::int32_t a = order[i - 1], b = order[i];
        const Seg2Trace& next = traces[static_cast<std::size_t>(b)];
        // Indices are 0-based, so b + 1 and a + 1 are the pointer numbers the message names,
        // matching k in Trace.
        if (next.Offset < end(a))
            return walk_.Reject("Trace " + Num(b + 1) + "'s descriptor at byte " +
                                Num(next.Offset) + " lies inside trace " + Num(a + 1) + " (bytes " +
                                Num(traces[static_cast<std::size_t>(a)].Offset) + " to " +
                                Num(end(a) - 1) + ")");
    }
    return true;
}

// Takes the sample interval from the first trace that gives one and sets the file's counts. Every
// trace is stored at the longest trace's present samples, with FormatCode taken from the first
// descriptor.
bool Seg2Walk::Geometry() {
    LoadedFile& file = walk_.File();
    const auto& traces = r_->Traces;
    const auto timed = std::find_if(traces.begin(), traces.end(),
                                    [](const Seg2Trace& t) { return t.SampleIntervalMs > 0; });
    if (timed == traces.end())
        return walk_.Reject("No SEG-2 trace descriptor gives a SAMPLE_INTERVAL");
    file.SampleInterval = static_cast<float>(timed->SampleIntervalMs);
    // Checked again after the narrowing to float, which can turn a tiny or huge interval into 0 or
    // infinity.
    if (!(file.SampleInterval > 0) || !std::isfinite(file.SampleInterval))
        return walk_.Reject("The SEG-2 trace descriptors give no usable SAMPLE_INTERVAL");
    std::int64_t most = 0, least = INT32_MAX;
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const Seg2Trace& t = traces[i];
        most = std::max<std::int64_t>(most, t.Present);
        least = std::min<std::int64_t>(least, t.Present);
        // Intervals are compared after the same narrowing, so values that differ only below float
        // precision raise no warning.
        if (t.SampleIntervalMs > 0 && static_cast<float>(t.SampleIntervalMs) != file.SampleInterval)
            walk_.Warn("Trace " + Num(static_cast<std::int64_t>(i) + 1) + "'s SAMPLE_INTERVAL is " +
                       NumberText(t.SampleIntervalMs) + " ms, trace " +
                       Num(timed - traces.begin() + 1) + "'s " + NumberText(file.SampleInterval) +
                       " ms: every trace is drawn at " + NumberText(file.SampleInterval) + " ms");
    }
    if (most == 0) return walk_.Reject("The SEG-2 traces hold no samples");
    const auto count = static_cast<std::int64_t>(traces.size());
    // The store holds every trace at the longest one's length: a few long traces among many
    // empty ones would make it far larger than the file.
    const double store = 4.0 * static_cast<double>(count + 1) * static_cast<double>(most + 1);
    // Figured in double so the product cannot overflow. For example, 1000 traces of up to 10000
    // samples need 4 * 1001 * 10001 = 40,044,004 bytes, so a file under 10,010,985 bytes is
    // refused.
    if (store > 4.0 * static_cast<double>(size_) + 64)
        return walk_.Reject("The SEG-2 descriptors give " + Num(count) + " traces of up to " +
                            Num(most) + " samples, more than a file of " + Num(size_) +
                            " bytes could hold");
    if (least < most)
        walk_.Warn("The SEG-2 traces hold " + Num(least) + " to " + Num(most) +
                   " samples: the shorter ones are shown with zeros after their last sample");
    file.SamplesPerTrace = static_cast<std::int32_t>(most);
    file.TraceCount = static_cast<std::int32_t>(count);
    file.SeisTraceCount = file.TraceCount;
    file.AuxTraceCount = 0;
    // The format shown for the record is the first trace's; each trace still converts with its
    // own.
    file.FormatCode = traces.front().Format;
    return true;
}

// Walks the file descriptor, then each trace in pointer order with k from 1, then the overlap and
// geometry checks. Any failure stops the walk before the record reaches the headers. The final
// Skip moves the walk's position on by the fixed part and the pointer sub-block, which
// FileDescriptor already found inside the file.
bool Seg2Walk::Run() {
    if (!FileDescriptor()) return false;
    const auto traces = static_cast<std::int32_t>(pointers_.size() / 4);
    r_->Traces.reserve(static_cast<std::size_t>(traces));
    for (std::int32_t k = 1; k <= traces; ++k) {
        const auto pointer = static_cast<std::int64_t>(
            Unsigned(pointers_.data() + 4 * (k - 1), 4, r_->LittleEndian));
        if (!Trace(k, pointer)) return false;
    }
    if (!NoOverlaps() || !Geometry()) return false;
    if (!walk_.Skip(kFixedBytes + r_->PointerBytes, "the SEG-2 trace pointer sub-block"))
        return false;
    walk_.Headers().Seg2 = std::move(r_);
    return true;
}

// ---- The header window ----------------------------------------------------------------------

// A descriptor block's strings (when it has any), each as its keyword (the text up to the
// first blank) and its value; a keyword met again is numbered ("NOTE 2"). What the chain cannot
// read, and anything but zeros after its end, is shown as bytes (offsets within `block`).
void ShowStrings(const std::string& label, std::string_view block, Seg2StringArea area,
                 std::string_view terminator, std::vector<ShownRecord>& out) {
    ShownRecord r{label + " strings", "SEG2STRINGS", {}, -1, {}};
    // Each string splits at its first blank or tab into a keyword and the trimmed rest. A string
    // with no blank has an empty value, and an empty keyword is named '(blank)'.
    const ChainWalk walk = WalkStrings(block, area, terminator, [&](std::string_view text) {
        const std::string shown = ShownText(text);
        const std::size_t blank = shown.find_first_of(" \t");
        std::string name = shown.substr(0, blank);
        std::string value(blank == std::string::npos
                              ? std::string_view()
                              : TrimBlanks(std::string_view(shown).substr(blank + 1)));
        if (name.empty()) name = "(blank)";
        // Counts the fields already named this keyword, plain or numbered. The first NOTE stays
        // 'NOTE', the second becomes 'NOTE 2' and the third 'NOTE 3'.
        const auto same = std::count_if(r.Fields.begin(), r.Fields.end(), [&](const ShownField& f) {
            return f.Name == name || f.Name.starts_with(name + " ");
        });
        if (same > 0) name += " " + std::to_string(same + 1);
        r.Fields.push_back({std::move(name), std::move(value), {}});
    });
    if (!r.Fields.empty()) out.push_back(std::move(r));
    // After an end mark, the tail starts 2 bytes past where the chain stopped. The offset is
    // clamped to the block so that substr never starts past its end.
    std::size_t rest = walk.end == ChainEnd::kEndMark ? walk.at + 2 : walk.at;
    rest = std::min(rest, block.size());
    const std::string_view tail = block.substr(rest);
    // A tail of zeros alone is not shown unless the chain broke.
    if (walk.end == ChainEnd::kBroken || tail.find_first_not_of('\0') != std::string_view::npos)
        out.push_back(ShowBytes(label + " bytes after its strings", static_cast<std::int64_t>(rest),
                                {tail.begin(), tail.end()}));
}

// Recognised only from the file's first two bytes through RecognisesFile; it never claims a
// general header block 1.
class Seg2 final : public RecordLayout {
  public:
    std::string_view Name() const override { return "SEG-2"; }
    std::int32_t Number() const override { return 2; }
    bool Recognises(const GH1REC&) const override { return false; }
    bool RecognisesFile(std::span<const std::uint8_t> b) const override {
        return b.size() >= 2 && ((b[0] == 0x55 && b[1] == 0x3A) || (b[0] == 0x3A && b[1] == 0x55));
    }

    bool WalkHeaders(HeaderWalk& walk) const override { return Seg2Walk(walk).Run(); }

    // The longest trace's present samples times the interval. It is 0 when the walk has stored no
    // record.
    double RecordLengthMs(const RecordHeaders& h, float sampleIntervalMs) const override {
        std::int64_t most = 0;
        if (h.Seg2)
            for (const Seg2Trace& t : h.Seg2->Traces)
                most = std::max<std::int64_t>(most, t.Present);
        return static_cast<double>(most) * sampleIntervalMs;
    }

    bool TracesCarryExtensionBlocks() const override { return false; }

    // Each trace where its pointer says: its descriptor block, then its samples.
    bool PlanTraces(RecordFile&, LoadedFile& file, const RecordHeaders& h, std::int64_t,
                    LoadSink& sink, std::string& error, TraceGeometry& g) const override {
        // Starts holds one entry per trace plus the end of the last trace's present samples, and
        // Heads holds each trace's descriptor size. The first trace's offset and head size stand
        // for the whole record.
        if (!h.Seg2 || h.Seg2->Traces.empty())
            return Reject(sink, error, "The SEG-2 record's trace descriptors were not read");
        g = TraceGeometry{};
        for (const Seg2Trace& t : h.Seg2->Traces) {
            g.Starts.push_back(t.Offset);
            g.Heads.push_back(t.BlockBytes);
        }
        const Seg2Trace& last = h.Seg2->Traces.back();
        g.Starts.push_back(last.Offset + last.BlockBytes + SampleBytes(last.Format, last.Present));
        g.FirstTraceOffset = g.Starts.front();
        g.HeadBytes = g.Heads.front();
        file.TraceCount = static_cast<std::int32_t>(h.Seg2->Traces.size());
        return true;
    }

    // ReadTraces below fills the store itself.
    bool ReadsOwnTraces() const override { return true; }
    bool ReadTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& h,
                    const LoadOptions& options, LoadSink& sink, std::string& error) const override;

    void ShowFileHeaders(const RecordHeaders& h, const RecordFile& in,
                         std::vector<ShownRecord>& out) const override {
        if (!h.Seg2) return;
        const Seg2Record& r = *h.Seg2;
        out.push_back(ShowRecord("File descriptor block", "SEG2FILEHEADERREC", &r.Header,
                                 kSeg2FileHeaderFields));
        ShownRecord pointers{"Trace pointers", "SEG2POINTERS", {}, -1, {}};
        for (std::size_t k = 0; k < r.Traces.size(); ++k)
            pointers.Fields.push_back(
                {"Trace " + std::to_string(k + 1), "byte " + Num(r.Traces[k].Offset), {}});
        out.push_back(std::move(pointers));
        // The file descriptor is read again up to the size the walk measured; a file cut since
        // keeps only what is read.
        std::string block(static_cast<std::size_t>(r.DescriptorBytes), '\0');
        block.resize(in.ReadAt(0, block.data(), block.size()));
        if (const auto area = FindStringArea(block))
            ShowStrings("File descriptor", block, *area, r.Terminator, out);
    }

    void ShowTraceHeaders(std::int32_t t, std::span<const std::uint8_t> head, std::int32_t,
                          std::vector<ShownRecord>& out) const override {
        const std::string label = "Trace " + std::to_string(t) + " descriptor";
        SEG2TRACEHEADERREC rec;
        std::memset(&rec, ' ', sizeof rec);
        // No byte order is passed in here. A first byte of 0x22 is taken as little-endian ('1', as
        // in the file descriptor's ByteOrderSign), and anything else as big-endian.
        const bool little = head.size() >= 2 && head[0] == 0x22;
        DECODESEG2TRACEHEADER(head.data(), little ? "1" : "-", &rec);
        out.push_back(
            ShowRecord(label + " block", "SEG2TRACEHEADERREC", &rec, kSeg2TraceHeaderFields));
        // The terminator is not known here: the chain finds the strings without it, and a
        // NUL or a line ending left at a string's end is shown as '.' or cut.
        const std::string_view block(reinterpret_cast<const char*>(head.data()), head.size());
        if (const auto area = FindStringArea(block)) ShowStrings(label, block, *area, "", out);
    }

    // SEG-2 records are short (engineering and refraction shots of a second or two), so a
    // line every 100 ms, whatever the sample count.
    float TimingLineMs(std::int32_t) const override { return 100.0f; }

    std::array<std::string_view, 3> LabelCaptions() const override {
        return {"Channel", "Receiver", "Source"};
    }

    std::array<std::string, 3> TraceLabels(const LoadedFile& f, std::int32_t t) const override {
        const Seg2Trace* trace = TraceOf(f, t);
        if (!trace) return RecordLayout::TraceLabels(f, t);
        // A trace with no location text shows '-' rather than the 0 that KeywordNumber gives for a
        // missing field.
        const auto at = [](const std::string& location, double x) {
            return location.empty() ? std::string("-") : NumberText(x, kSingleDigits);
        };
        return {std::to_string(trace->Channel), at(trace->ReceiverLocation, trace->ReceiverX),
                at(trace->SourceLocation, trace->SourceX)};
    }

    std::string PageBanner(const LoadedFile& f) const override {
        std::string banner = "SEG-2  " + NumberText(f.SampleInterval, kSingleDigits) + " ms";
        // The trace at place 1 gives the delay, and a delay of 0 is left out.
        if (const Seg2Trace* first = TraceOf(f, 1); first && first->DelayMs != 0)
            banner += "  delay " + NumberText(first->DelayMs, kSingleDigits) + " ms";
        return banner;
    }

  private:
    // The descriptor of the trace shown at place t (sorting moves traces, not descriptors).
    static const Seg2Trace* TraceOf(const LoadedFile& f, std::int32_t t) {
        // Place 0 and places past TraceInfo give nullptr. FileTrace is the 1-based descriptor
        // index that ReadTraces stored, and one outside the descriptors also gives nullptr, so
        // callers fall back to the common labels.
        if (!f.Headers.Seg2 || t < 1 || static_cast<std::size_t>(t) >= f.TraceInfo.size())
            return nullptr;
        const std::int32_t place = f.TraceInfo[static_cast<std::size_t>(t)].FileTrace;
        const auto& traces = f.Headers.Seg2->Traces;
        if (place < 1 || static_cast<std::size_t>(place) > traces.size()) return nullptr;
        return &traces[static_cast<std::size_t>(place - 1)];
    }
};

// Sizes the store at Rows() floats a trace, and TraceInfo at count + 1 entries filled from index
// 1. It then reads each trace's present samples in pointer order, scales them, fills the trace's
// TRACEINFO and removes the mean when asked.
bool Seg2::ReadTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& h,
                      const LoadOptions& options, LoadSink& sink, std::string& error) const {
    const Seg2Record& r = *h.Seg2;
    const std::int32_t count = file.TraceCount;
    const std::size_t rows = file.Rows();
    try {
        // Every float of the store is written below: the store is not cleared when sized.
        file.TraceData.assign(rows * (static_cast<std::size_t>(count) + 1), 0.0f);
        file.TraceInfo.assign(static_cast<std::size_t>(count) + 1, TRACEINFO{});
    } catch (const std::bad_alloc&) {
        // On a failed allocation both are emptied, so no half-sized store is left behind.
        file.TraceData = {};
        file.TraceInfo = {};
        return Reject(sink, error,
                      "Not enough memory for " + Num(count) + " traces of " +
                          Num(file.SamplesPerTrace) + " samples");
    }
    in.ExpectSequential();
    sink.ProgressStart(count);
    std::vector<std::uint8_t> bytes;
    for (std::int32_t t = 1; t <= count; ++t) {
        const Seg2Trace& trace = r.Traces[static_cast<std::size_t>(t - 1)];
        const std::int64_t at = trace.Offset + trace.BlockBytes;
        bytes.resize(static_cast<std::size_t>(SampleBytes(trace.Format, trace.Present)));
        // The sizes were checked in the walk, so a short read here means the file shrank since.
        if (in.ReadAt(at, bytes.data(), bytes.size()) != bytes.size()) {
            // Samples that were never read must not be shown as zeros.
            sink.ProgressEnd();
            return Reject(sink, error,
                          "The file changed while it was read: trace " + Num(t) +
                              "'s samples from byte " + Num(at) + " are no longer all there");
        }
        float* column = file.Trace(t);
        // Only the present samples are converted; the rest of the column keeps the zeros it was
        // sized with.
        ConvertSeg2Samples(bytes, trace.Format, r.LittleEndian,
                           {column, static_cast<std::size_t>(trace.Present)});
        const auto factor = static_cast<float>(trace.DescalingFactor);
        // A factor of 1 is skipped, and ScaleUsed records whichever factor applied.
        if (factor != 1)
            for (std::int32_t s = 0; s < trace.Present; ++s) column[s] *= factor;

        TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
        info.HeaderTraceNumber = trace.Channel;
        info.LineNumber = 0;
        info.PointNumber = static_cast<float>(trace.ReceiverX);
        info.IndexCopy = t;
        SetField(info.Kind, "Seis");
        info.ChannelNumber = t;
        info.ScaleUsed = factor;
        info.FileTrace = t;
        // The peak is taken over all Rows() floats, zero padding included.
        info.PeakAmplitude = MAXARRAY(column, static_cast<std::int32_t>(rows));
        if (options.RemoveMean && trace.Present > 0) {
            // The mean of the samples the trace holds; bad samples count as 0.
            double sum = 0;
            // Non-finite samples add nothing but still count in the divisor, and the mean is taken
            // from every row, padding too. Present samples 1 and 3 in 4 rows give a mean of 2 and
            // the column -1, 1, -2, -2.
            for (std::int32_t s = 0; s < trace.Present; ++s)
                if (std::isfinite(column[s])) sum += column[s];
            const auto mean = static_cast<float>(sum / trace.Present);
            for (std::size_t s = 0; s < rows; ++s) column[s] -= mean;
        }
        if (t % kProgressEvery == 0) sink.ProgressStep(t);
    }
    // Groups are built only once every TRACEINFO is filled.
    BuildTraceGroups(file);
    sink.ProgressEnd();
    return true;
}

}  // namespace

// One instance, built on the first call and returned by every later one.
const RecordLayout& Seg2Layout() {
    static const Seg2 layout;
    return layout;
}

}  // namespace varnel
