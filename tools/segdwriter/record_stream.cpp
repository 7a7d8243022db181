// Streams a whole record to a sink trace by trace, applying truncation and patches.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "record_parts.h"

namespace segdwriter {

using namespace detail;

namespace {

// Tracks the stream position, overlays patches and stops at the truncation point.
class Emitter {
  public:
    // Holds references to the plan and the sink, so it must not outlive either. pos_ counts bytes
    // actually emitted, not bytes offered.
    Emitter(const RecordPlan& plan, ByteSink& sink) : plan_(plan), sink_(sink) {}

    // False once the truncation point is reached: the caller stops composing.
    bool put(std::span<const uint8_t> bytes) {
        uint64_t n = bytes.size();
        // The inner min keeps the subtraction from underflowing once pos_ passes the truncation
        // point. With truncateAt 100, pos_ 96 and a 444-byte chunk, 4 bytes go out.
        if (plan_.truncateAt)
            n = std::min<uint64_t>(n, *plan_.truncateAt - std::min(*plan_.truncateAt, pos_));
        std::span<const uint8_t> out = bytes.first(static_cast<size_t>(n));
        // Bytes are copied only when some patch touches this window, so unpatched chunks go
        // straight through. Patches apply in list order, so a later one wins on a shared byte. A
        // patch spanning two chunks is applied partly in each, and patch bytes past truncation are
        // dropped.
        if (Overlaps(out.size())) {
            scratch_.assign(out.begin(), out.end());
            for (const Patch& patch : plan_.patches) Apply(patch);
            out = scratch_;
        }
        if (!out.empty()) sink_.write(out);
        pos_ += out.size();
        // A truncation point of 0 writes nothing and returns false at once.
        return !plan_.truncateAt || pos_ < *plan_.truncateAt;
    }

  private:
    bool Overlaps(uint64_t n) const {
        for (const Patch& patch : plan_.patches) {
            // Half-open interval test: [offset, offset + size) against [pos_, pos_ + n). A patch
            // lying wholly past the record's end never applies.
            if (patch.offset < pos_ + n && patch.offset + patch.bytes.size() > pos_) return true;
        }
        return false;
    }

    void Apply(const Patch& patch) {
        for (size_t i = 0; i < patch.bytes.size(); ++i) {
            const uint64_t at = patch.offset + i;
            if (at >= pos_ && at < pos_ + scratch_.size()) scratch_[at - pos_] = patch.bytes[i];
        }
    }

    const RecordPlan& plan_;
    ByteSink& sink_;
    uint64_t pos_ = 0;
    std::vector<uint8_t> scratch_;
};

class VectorSink : public ByteSink {
  public:
    explicit VectorSink(std::vector<uint8_t>& out) : out_(out) {}
    void write(std::span<const uint8_t> bytes) override {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

  private:
    std::vector<uint8_t>& out_;
};

class FileSink : public ByteSink {
  public:
    explicit FileSink(const std::string& path)
        : path_(path), file_(std::fopen(path.c_str(), "wb")) {
        if (!file_) Fail("cannot create");
        std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 20);
    }
    void write(std::span<const uint8_t> bytes) override {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
            Fail("cannot write");
    }
    void close() {
        // release() first, so Closer cannot close the same stream twice. An fclose failure, which
        // can come from flushing the buffer, is reported.
        if (std::fclose(file_.release()) != 0) Fail("cannot write");
    }

  private:
    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string(what) + " " + path_ + ": " + std::strerror(errno));
    }
    struct Closer {
        void operator()(std::FILE* f) const {
            // Only reached when close() was not, for example after an exception. Errors here go
            // unreported.
            if (f) std::fclose(f);
        }
    };
    std::string path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace

void WriteRecord(const RecordPlan& plan, ByteSink& sink) {
    Emitter out(plan, sink);
    // The header goes out as one chunk; truncation inside it ends the record there.
    if (!out.put(HeaderBytes(plan))) return;
    const int samples = SamplesWritten(plan);
    const int width = BytesPerSample(plan.formatCode);
    // Both buffers are reused for every trace; bytes is resized to each trace's set.
    std::vector<float> values(static_cast<size_t>(samples));
    std::vector<uint8_t> bytes;
    const int traces = plan.traceCount();
    for (int t = 0; t < traces; ++t) {
        const ChannelSet& set = plan.channelSets[static_cast<size_t>(Locate(plan, t).set)];
        TraceSamples(plan, t, values);
        // Same sum as MapRecord's trace size, so the stream and the map agree on every offset.
        bytes.resize(20 + 32 * static_cast<size_t>(set.extensionBlocks) +
                     static_cast<size_t>(samples) * width);
        const TraceHeaderBytes header = TraceHeader(plan, t);
        uint8_t* p = std::copy(header.begin(), header.end(), bytes.data());
        for (int k = 1; k <= set.extensionBlocks; ++k) {
            // Extension blocks are built from the trace's samples, so samples must be filled
            // first.
            const Block block = ComposeExtensionBlock(plan, t, k, values);
            p = std::copy(block.begin(), block.end(), p);
        }
        EncodeSamples(plan.formatCode, values, p);
        if (!out.put(bytes)) return;
    }
}

std::vector<uint8_t> ComposeRecord(const RecordPlan& plan) {
    std::vector<uint8_t> bytes;
    const uint64_t size = MapRecord(plan).size;
    // Reserves the final size once. For the 9999 x 9999 hostile plan, truncation caps this at 4 kB
    // past the first trace instead of about 10^8 traces.
    bytes.reserve(static_cast<size_t>(plan.truncateAt ? std::min(size, *plan.truncateAt) : size));
    VectorSink sink(bytes);
    WriteRecord(plan, sink);
    return bytes;
}

void WriteRecordFile(const RecordPlan& plan, const std::string& path) {
    FileSink sink(path);
    // If WriteRecord throws, close() is skipped, Closer closes the file, and the partly written
    // file stays on disk.
    WriteRecord(plan, sink);
    sink.close();
}

}  // namespace segdwriter
