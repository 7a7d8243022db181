/*
 * Composes a SEG-2 record in memory from a RecordPlan and writes it to a file. Bytes collects
 * numbers in the plan's byte order; PutStrings lays down keyword lists, Descriptor builds each
 * trace's block and EncodeSamples produces each trace's data. MapRecord finds every block's offset
 * by building the same pieces and adding up their sizes. ComposeRecord writes those offsets as the
 * trace pointers, then appends the blocks in the same order. Patches and truncation are applied
 * only after that, so MapRecord's size is the length of the record before any patch or cut.
 */
#include "seg2writer/seg2_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace seg2writer {
namespace {

// The fixed part of a file descriptor and of a trace descriptor, which comes before the pointers
// or strings.
constexpr uint64_t kFixedBytes = 32;

class Bytes {
  public:
    explicit Bytes(bool bigEndian) : big_(bigEndian) {}
    // Writes the low n bytes of v, most significant first when big-endian. For example, 0x3A55
    // with n = 2 gives 55 3A little-endian and 3A 55 big-endian; higher bits are dropped.
    void Put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = 8 * (big_ ? n - 1 - i : i);
            out.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    // Overwrites bytes that already exist; out.at throws std::out_of_range when the range was not
    // reserved first.
    void PutAt(uint64_t at, uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.at(at + i) = static_cast<uint8_t>(v >> 8 * (big_ ? n - 1 - i : i));
    }
    std::vector<uint8_t> out;

  private:
    bool big_;
};

// The strings of a descriptor block: each as its length, text and terminator; then the
// 0 length that ends them, padded to a multiple of 4 bytes.
void PutStrings(Bytes& b, const std::vector<std::string>& strings, bool terminators) {
    for (const std::string& s : strings) {
        // The length counts its own 2 bytes, the text and the terminator: "DELAY 0" with a
        // terminator is 2 + 7 + 1 = 10.
        b.Put(2 + s.size() + (terminators ? 1 : 0), 2);
        b.out.insert(b.out.end(), s.begin(), s.end());
        if (terminators) b.out.push_back(0);
    }
    // The padding is measured from the start of this Bytes buffer. It pads the whole block only
    // because everything written before it (32 fixed bytes plus 4 per pointer) is a multiple of 4.
    b.Put(0, 2);
    while (b.out.size() % 4 != 0) b.out.push_back(0);
}

// A format 3 sample: the smallest exponent whose mantissa fits 15 bits, the mantissa in
// one's complement (the negative of m is ~m).
void Packed(double v, unsigned& exponent, uint16_t& word) {
    exponent = 0;
    double m = std::nearbyint(v);
    // Halves the value until the mantissa fits. For 65536: exponent 1 gives 32768, still too big,
    // and exponent 2 gives 16384. The exponent stops at 15, the largest value a nibble holds, and
    // the clamp below saturates anything still larger.
    while (std::fabs(m) > 32767 && exponent < 15) {
        ++exponent;
        m = std::nearbyint(v / std::ldexp(1.0, static_cast<int>(exponent)));
    }
    m = std::clamp(m, -32767.0, 32767.0);
    const auto magnitude = static_cast<uint16_t>(std::fabs(m));
    // A negative value is stored as the complement of its magnitude: -5 becomes ~0x0005 = 0xFFFA.
    word = m < 0 ? static_cast<uint16_t>(~magnitude) : magnitude;
}

std::vector<uint8_t> Descriptor(const RecordPlan& plan, const TracePlan& t) {
    // The data is encoded here only so its size can be written at offset 4.
    const std::vector<uint8_t> data = EncodeSamples(t.format, t.samples, plan.bigEndian);
    Bytes b(plan.bigEndian);
    // The 32 fixed bytes are reserved first and filled afterwards, because the block size is known
    // only once the strings are written.
    b.out.resize(kFixedBytes, 0);
    PutStrings(b, t.strings, plan.terminators);
    b.PutAt(0, 0x4422, 2);
    // By default this is the descriptor's padded size, so descriptor offset + block size is the
    // first sample byte; an override changes only the value written, not the layout.
    b.PutAt(2, t.blockBytes.value_or(static_cast<uint16_t>(b.out.size())), 2);
    b.PutAt(4, data.size(), 4);
    b.PutAt(8, t.sampleCount.value_or(static_cast<uint32_t>(t.samples.size())), 4);
    b.out[12] = static_cast<uint8_t>(t.format);
    return b.out;
}

}  // namespace

std::vector<uint8_t> EncodeSamples(int format, const std::vector<double>& samples, bool bigEndian) {
    Bytes b(bigEndian);
    switch (format) {
        case 1:
            // Each sample is rounded to the nearest whole number and written as 2 bytes.
            for (double v : samples)
                b.Put(static_cast<uint16_t>(static_cast<int16_t>(std::nearbyint(v))), 2);
            break;
        case 2:
            for (double v : samples)
                b.Put(static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(v))), 4);
            break;
        case 3:
            // Samples go in groups of four: an exponent word, then one word per sample. A final
            // group of n < 4 samples writes only n words, so 5 samples take 2 + 8 + 2 + 2 = 14
            // bytes.
            for (std::size_t k = 0; k < samples.size(); k += 4) {
                const std::size_t n = std::min<std::size_t>(4, samples.size() - k);
                unsigned exponents = 0;
                uint16_t words[4] = {};
                for (std::size_t i = 0; i < n; ++i) {
                    unsigned e = 0;
                    Packed(samples[k + i], e, words[i]);
                    // Sample i of the group puts its exponent in bits 4i to 4i + 3. Exponents 0,
                    // 0, 2, 2 give 0x2200.
                    exponents |= e << (4 * i);
                }
                b.Put(exponents, 2);
                for (std::size_t i = 0; i < n; ++i) b.Put(words[i], 2);
            }
            break;
        case 4:
            // The value is narrowed to float, and its bit pattern is written in the plan's byte
            // order.
            for (double v : samples) b.Put(std::bit_cast<uint32_t>(static_cast<float>(v)), 4);
            break;
        case 5:
            for (double v : samples) b.Put(std::bit_cast<uint64_t>(v), 8);
            break;
        default:
            // A format outside 1-5 throws here, and the exception reaches callers of MapRecord,
            // ComposeRecord and WriteRecordFile.
            throw std::invalid_argument("SEG-2 sample format " + std::to_string(format));
    }
    return b.out;
}

RecordPlan SimplePlan(int traces, int samples, int format,
                      const std::function<double(int, int)>& value) {
    RecordPlan plan;
    plan.fileStrings = {"ACQUISITION_DATE 07/JAN/2025", "ACQUISITION_TIME 10:30:41",
                        "INSTRUMENT SEG2WRITER TEST", "UNITS METERS"};
    for (int t = 0; t < traces; ++t) {
        TracePlan& trace = plan.traces.emplace_back();
        trace.format = format;
        for (int s = 0; s < samples; ++s)
            trace.samples.push_back(value ? value(t, s)
                                          : (s % 2 ? -1.0 : 1.0) * (100.0 * (t + 1) + s));
        trace.strings = {"CHANNEL_NUMBER " + std::to_string(t + 1), "SAMPLE_INTERVAL 0.001",
                         "DELAY 0", "RECEIVER_LOCATION " + std::to_string(10 * (t + 1)),
                         "SOURCE_LOCATION 0"};
    }
    return plan;
}

RecordMap MapRecord(const RecordPlan& plan) {
    RecordMap map;
    Bytes head(plan.bigEndian);
    // The head holds the 32 fixed bytes plus 4 per trace pointer, so with 3 traces the file
    // strings start at 44.
    head.out.resize(kFixedBytes + 4 * plan.traces.size(), 0);
    PutStrings(head, plan.fileStrings, plan.terminators);
    uint64_t at = head.out.size();
    for (const TracePlan& t : plan.traces) {
        // Offsets come from the same Descriptor and EncodeSamples calls that ComposeRecord uses.
        // Overrides of counts, sizes or pointers change only the values written, so they leave
        // these offsets unchanged.
        map.descriptors.push_back(at);
        at += Descriptor(plan, t).size();
        map.samples.push_back(at);
        at += EncodeSamples(t.format, t.samples, plan.bigEndian).size();
    }
    map.size = at;
    return map;
}

std::vector<uint8_t> ComposeRecord(const RecordPlan& plan) {
    const RecordMap map = MapRecord(plan);
    Bytes b(plan.bigEndian);
    const uint64_t traces = plan.traces.size();
    b.Put(0x3A55, 2);
    b.Put(plan.revision, 2);
    // The pointer count written can be overridden, but one 4-byte pointer per trace is still
    // written below.
    b.Put(plan.pointerBytes.value_or(static_cast<uint16_t>(4 * traces)), 2);
    b.Put(plan.traceCount.value_or(static_cast<uint16_t>(traces)), 2);
    b.out.push_back(plan.terminators ? 1 : 0);  // string terminator size, character 0
    b.out.push_back(0);
    b.out.push_back(0);
    b.out.push_back(plan.terminators ? 1 : 0);  // line terminator size, character 10
    b.out.push_back(plan.terminators ? 10 : 0);
    b.out.push_back(0);
    // Zero-fills the rest of the 32-byte fixed part.
    b.out.resize(kFixedBytes, 0);
    for (uint64_t k = 0; k < traces; ++k) {
        // An entry past the end of `pointers`, or one left unset, falls back to the real offset
        // from MapRecord.
        const bool replaced = k < plan.pointers.size() && plan.pointers[k];
        b.Put(replaced ? *plan.pointers[k] : map.descriptors[k], 4);
    }
    PutStrings(b, plan.fileStrings, plan.terminators);
    for (const TracePlan& t : plan.traces) {
        const std::vector<uint8_t> d = Descriptor(plan, t);
        b.out.insert(b.out.end(), d.begin(), d.end());
        const std::vector<uint8_t> data = EncodeSamples(t.format, t.samples, plan.bigEndian);
        b.out.insert(b.out.end(), data.begin(), data.end());
    }
    // Patches run on the finished record, so they can overwrite any byte, identifiers included;
    // patch bytes past the record's end are dropped, not appended.
    for (const Patch& p : plan.patches)
        for (std::size_t i = 0; i < p.bytes.size() && p.offset + i < b.out.size(); ++i)
            b.out[p.offset + i] = p.bytes[i];
    // A cut at or past the record's length leaves it whole, and truncateAt 0 gives an empty
    // record.
    if (plan.truncateAt && *plan.truncateAt < b.out.size()) b.out.resize(*plan.truncateAt);
    return b.out;
}

void WriteRecordFile(const RecordPlan& plan, const std::string& path) {
    const std::vector<uint8_t> bytes = ComposeRecord(plan);
    // trunc replaces any existing file at the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing before the check means a failure while flushing on close also throws.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace seg2writer
