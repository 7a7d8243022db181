// PlanTraces: where a record's traces lie. The first trace fixes the sample count; then
// every trace header is read where the one before it ends (positioned reads of the header
// alone, cheap next to the samples), each giving its own count of extension blocks, and the
// walk must end on the file's last byte. Where it does not, the traces that are sound are
// kept and a warning says which trace and which byte broke the walk.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fields/field_convert.h"
#include "fields/header_block.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "segd/segd_decoders.h"
#include "varnel/segd.h"

namespace varnel {
namespace {

std::string Num(std::int64_t n) { return std::to_string(n); }

// "traces 4 to 9 are <what>" or "trace 9 is <what>".
std::string TracesAre(std::int64_t from, std::int64_t to, const char* what) {
    return (from == to ? "trace " + Num(from) + " is "
                       : "traces " + Num(from) + " to " + Num(to) + " are ") +
           what;
}

class TracePlan {
  public:
    TracePlan(RecordFile& in, LoadedFile& file, const RecordHeaders& headers, LoadSink& sink,
              std::string& error)
        : in_(in), file_(file), h_(headers), sink_(sink), error_(error) {}

    bool Run(std::int64_t position, TraceGeometry& g);

  private:
    std::int64_t SampleBytes() const {
        return std::int64_t{file_.SamplesPerTrace} * h_.BytesPerSample;
    }
    void UseBlock1SampleCount(std::int64_t first, std::int64_t available, std::int64_t head);
    // The head size (header and extension blocks) of the trace at `at`, or -1 when its
    // header is not one of this record's; `why` then says what is wrong. When the heads are
    // kept, the whole head is read (in one read where it is as large as the last) into
    // head_.
    std::int64_t HeadAt(std::int64_t at, std::string& why);
    // Appends head_ to the kept heads, or stops keeping them past the limit.
    void KeepHead(std::int64_t head, TraceGeometry& g) const;
    bool Walk(std::int64_t first, TraceGeometry& g);
    void KeepKinds(std::int64_t kept);

    RecordFile& in_;
    LoadedFile& file_;
    const RecordHeaders& h_;
    LoadSink& sink_;
    std::string& error_;
    std::uint8_t fileNumber_[2] = {};  // general header block 1's bytes 1-2
    bool keep_ = false;                // the heads are kept (TraceGeometry::KeepHeads)
    std::vector<std::uint8_t> head_;   // the last head read, when kept
};

// The general headers give the record length; the samples per trace are that length over
// the sample interval plus one, the sample at the record's end, as some recorders count and
// state in extension block 1. That count is taken silently when the file's size bears it
// out; any other count only with a warning, and only when the size bears it out.
void TracePlan::UseBlock1SampleCount(std::int64_t first, std::int64_t available,
                                     std::int64_t head) {
    std::uint8_t block[kHeaderBlockBytes];
    if (in_.ReadAt(first + kTraceHeaderBytes, block, kHeaderBlockBytes) != kHeaderBlockBytes)
        return;
    // Bytes 8-10, read from the bytes: a count too wide for its text field shows as '*'.
    const std::int64_t stated = (std::int64_t{block[7]} << 16) | (block[8] << 8) | block[9];
    const std::int64_t derived = file_.SamplesPerTrace;
    const std::int64_t traces = file_.TraceCount;
    if (stated <= 0 || stated == derived || stated >= INT32_MAX) return;
    const std::int64_t traceBytes = head + stated * h_.BytesPerSample;
    if (available / traces != traceBytes || available % traces != 0) return;
    file_.SamplesPerTrace = static_cast<std::int32_t>(stated);
    if (stated == derived + 1) return;
    LoadWarning(file_, sink_,
                "Trace header extension block 1 gives " + Num(stated) +
                    " samples per trace and the general headers " + Num(derived) +
                    "; the file's size matches " + Num(stated) + ", which is used");
}

std::int64_t TracePlan::HeadAt(std::int64_t at, std::string& why) {
    if (!file_.Layout().TracesCarryExtensionBlocks()) return kTraceHeaderBytes;
    std::uint8_t small[kTraceHeaderBytes];
    const std::uint8_t* b = small;
    if (keep_) {
        // Most records' heads are all alike: the last one's size reads this one whole.
        head_.resize(std::max<std::size_t>(head_.size(), kTraceHeaderBytes));
        const std::size_t got = in_.ReadAt(at, head_.data(), head_.size());
        if (got < kTraceHeaderBytes) return kTraceHeaderBytes;
        head_.resize(got);
        b = head_.data();
    } else if (in_.ReadAt(at, small, kTraceHeaderBytes) != kTraceHeaderBytes) {
        return kTraceHeaderBytes;
    }
    // A trace header repeats the record's file number (bytes 1-2) and names one of its
    // channel sets (byte 4, two digits; FF: named in bytes 16-17): a header read at the
    // wrong place almost never does both. Raw bytes, as this runs once per trace.
    if (b[0] != fileNumber_[0] || b[1] != fileNumber_[1]) {
        why = "file number " + HexAt(b, 1, 2) + ", the record's " +
              std::string(FieldText(h_.Gh1.FileNumber));
        return -1;
    }
    const int set = (b[3] >> 4) * 10 + (b[3] & 0x0F);
    const auto sets = static_cast<std::int64_t>(h_.ChannelSets.size());
    if (b[3] != 0xFF && ((b[3] >> 4) > 9 || (b[3] & 0x0F) > 9 || set < 1 || set > sets)) {
        why = "channel set " + HexAt(b, 4, 4) + " of " + Num(sets);
        return -1;
    }
    const std::int64_t head = kTraceHeaderBytes + std::int64_t{kHeaderBlockBytes} * b[9];
    if (keep_ && static_cast<std::int64_t>(head_.size()) != head) {
        const std::size_t had = std::min(head_.size(), static_cast<std::size_t>(head));
        head_.resize(static_cast<std::size_t>(head));
        if (head > static_cast<std::int64_t>(had))  // a file cut here is caught by the walk
            in_.ReadAt(at + static_cast<std::int64_t>(had), head_.data() + had, head - had);
    }
    return head;
}

void TracePlan::KeepHead(std::int64_t head, TraceGeometry& g) const {
    if (!g.KeepHeads) return;
    if (!keep_ || g.KeptHeads.size() + static_cast<std::size_t>(head) > g.kKeptHeadsLimit) {
        g.KeepHeads = false;
        g.KeptHeads = {};
        return;
    }
    if (g.KeptHeads.empty())  // room for all of them, as most records' heads are alike
        g.KeptHeads.reserve(std::min(g.kKeptHeadsLimit,
                                     static_cast<std::size_t>(head) *
                                         static_cast<std::size_t>(std::max(file_.TraceCount, 1))));
    g.KeptHeads.insert(g.KeptHeads.end(), head_.begin(), head_.begin() + head);
}

// The traces follow the channel sets in descriptor order, so the first `kept` of them are
// the first `kept` channels: the seismic and auxiliary counts are counted again over those.
void TracePlan::KeepKinds(std::int64_t kept) {
    file_.TraceCount = static_cast<std::int32_t>(kept);
    if (file_.SeisTraceCount == 0 && file_.AuxTraceCount == 0) return;  // not counted
    std::int64_t seis = 0, aux = 0;
    for (const SCANTYPEREC& set : h_.ChannelSets) {
        const std::int64_t n = std::min(kept, HeaderCount(TextValue(set.ChannelCount)));
        const double type = TextValue(set.ChannelType);
        if (type == 1) seis += n;
        if (type == 9) aux += n;
        kept -= n;
    }
    file_.SeisTraceCount = static_cast<std::int32_t>(seis);
    file_.AuxTraceCount = static_cast<std::int32_t>(aux);
}

bool TracePlan::Walk(std::int64_t first, TraceGeometry& g) {
    const std::int64_t size = in_.Size();
    const std::int64_t traces = file_.TraceCount;
    std::vector<std::int64_t> starts, heads;
    bool uniform = true;
    std::int64_t at = first;
    std::int64_t kept = 0;
    std::string broken;  // why the walk stopped before the last trace
    for (std::int64_t t = 1; t <= traces; ++t) {
        std::string why;
        const std::int64_t head =
            at + kTraceHeaderBytes > size ? kTraceHeaderBytes : HeadAt(at, why);
        if (head < 0) {
            broken = "Trace " + Num(t) + "'s header at byte " + Num(at) +
                     " does not belong to this record (" + why + "): the traces before it do " +
                     "not end where the headers say; " + TracesAre(t, traces, "not shown");
            break;
        }
        if (at + head > size) {
            broken = "The file ends inside trace " + Num(t) + "'s header at byte " + Num(at) +
                     " (it has " + Num(size) + " bytes): of the " + Num(traces) +
                     " traces its headers describe, " + TracesAre(t, traces, "missing");
            break;
        }
        if (t == 1) {
            g.HeadBytes = head;
            g.TraceBytes = head + SampleBytes();
        }
        uniform = uniform && head == g.HeadBytes;
        KeepHead(head, g);
        starts.push_back(at);
        heads.push_back(head);
        ++kept;
        at += head + SampleBytes();
        if (at > size) {
            const std::int64_t present = (size - starts.back() - head) / h_.BytesPerSample;
            broken = "The file ends inside trace " + Num(t) + ": " + Num(present) + " of its " +
                     Num(file_.SamplesPerTrace) + " samples are there, the rest are shown as zeros";
            if (t < traces) broken += "; " + TracesAre(t + 1, traces, "missing");
            break;
        }
    }
    // A record without one whole trace is no record to show, even cut inside its samples.
    const bool cutInside = at > size;
    if (kept == 0 || (kept == 1 && cutInside))
        return Reject(sink_, error_, broken + "; the file holds no whole trace");
    if (!broken.empty()) {
        LoadWarning(file_, sink_, broken);
    } else if (at < size) {
        LoadWarning(file_, sink_,
                    "The " + Num(traces) + " traces end at byte " + Num(at) + " and the file at " +
                        Num(size) + ": its last " + Num(size - at) +
                        " bytes belong to no trace its headers describe and are not shown");
    }
    if (kept < traces) KeepKinds(kept);
    if (!uniform) {
        starts.push_back(starts.back() + heads.back() + SampleBytes());
        g.Starts = std::move(starts);
        g.Heads = std::move(heads);
    }
    return true;
}

bool TracePlan::Run(std::int64_t position, TraceGeometry& g) {
    const std::int64_t first = position - 1;
    in_.ReadAt(0, fileNumber_, sizeof fileNumber_);
    g.FirstTraceOffset = first;
    g.KeptHeads.clear();
    // Heads that need no read to be found are read once by the reader anyway.
    keep_ = g.KeepHeads && file_.Layout().TracesCarryExtensionBlocks();
    if (file_.Layout().TracesCarryExtensionBlocks()) {
        std::uint8_t header[kTraceHeaderBytes];
        if (in_.ReadAt(first, header, kTraceHeaderBytes) != kTraceHeaderBytes)
            return Reject(sink_, error_,
                          FileEndsMessage(in_.Size(), "before the first trace header",
                                          first + kTraceHeaderBytes));
        DEMUXTRACEREC th{};
        DecodeDemuxTraceHeader(header, th);
        file_.TraceExtensionBlocks = HeaderInt32(TextValue(th.ExtensionCount));
        const std::int64_t head =
            kTraceHeaderBytes + std::int64_t{kHeaderBlockBytes} * file_.TraceExtensionBlocks;
        if (file_.TraceExtensionBlocks > 0) UseBlock1SampleCount(first, in_.Size() - first, head);
    }
    return Walk(first, g);
}

}  // namespace

bool RecordLayout::PlanTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
                              std::int64_t position, LoadSink& sink, std::string& error,
                              TraceGeometry& geometry) const {
    return TracePlan(in, file, headers, sink, error).Run(position, geometry);
}

bool PlanTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
                std::int64_t position, LoadSink& sink, std::string& error,
                TraceGeometry& geometry) {
    return file.Layout().PlanTraces(in, file, headers, position, sink, error, geometry);
}

}  // namespace varnel
