// seg2writer: composes SEG-2 records byte by byte, for the loader's tests and for trials.
//
// Like segdwriter it is independent of libvarnel, so the loader reads bytes it did not make.
// A record is the file descriptor block (identifier 3A55, revision, trace pointer sub-block,
// string terminators, the file's keyword strings), then each trace: its descriptor block
// (identifier 4422, block size, data size, sample count, format, keyword strings) followed
// by its samples. Numbers follow the chosen byte order; strings are written as their 2-byte
// length, the text and (unless `terminators` is off, revision 0 style) a NUL terminator.
//
//   seg2writer::RecordPlan plan = seg2writer::SimplePlan(3, 100, 2);   // 3 traces, format 2
//   plan.bigEndian = true;
//   plan.traces[1].strings.push_back("DESCALING_FACTOR 0.5");
//   plan.truncateAt = seg2writer::MapRecord(plan).samples[2] + 7;      // cut inside trace 3
//   std::vector<uint8_t> bytes = seg2writer::ComposeRecord(plan);
//
// Faults: the counts and sizes written can be overridden (traceCount, pointerBytes, a
// trace's sampleCount and blockBytes, pointers), `patches` overwrite bytes of the finished
// record and `truncateAt` cuts it. Sample values of format 1-3 are rounded to what the
// format holds; format 3 exactly holds whole numbers up to 32767 times a power of two.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace seg2writer {

struct TracePlan {
    int format = 2;                       // 1 int16, 2 int32, 3 20-bit packed, 4 float, 5 double
    std::vector<double> samples;          // the values written
    std::vector<std::string> strings;     // keyword strings, "SAMPLE_INTERVAL 0.001"
    std::optional<uint32_t> sampleCount;  // written instead of samples.size()
    std::optional<uint16_t> blockBytes;   // written instead of the descriptor's real size
};

struct Patch {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

struct RecordPlan {
    bool bigEndian = false;
    bool terminators = true;  // NUL string terminators; off: terminator size 0 (revision 0)
    uint16_t revision = 1;
    std::vector<std::string> fileStrings;  // the file descriptor's keyword strings
    std::vector<TracePlan> traces;
    std::optional<uint16_t> traceCount;             // written instead of traces.size()
    std::optional<uint16_t> pointerBytes;           // written instead of 4 per trace
    std::vector<std::optional<uint32_t>> pointers;  // a set entry replaces trace k's pointer
    std::vector<Patch> patches;
    std::optional<uint64_t> truncateAt;
};

// Where the parts of a record lie (0-based offsets), before any truncation.
struct RecordMap {
    uint64_t pointerBlock = 32;
    std::vector<uint64_t> descriptors;  // each trace's descriptor block
    std::vector<uint64_t> samples;      // each trace's first sample byte
    uint64_t size = 0;
};

// `traces` traces of `samples` samples of `format`, 1 ms apart, value(t, s) for trace t and
// sample s (0-based; default 100 * (t + 1) + s, negative on odd samples). Each trace has
// CHANNEL_NUMBER, SAMPLE_INTERVAL 0.001, DELAY 0, RECEIVER_LOCATION 10 * (t + 1) and
// SOURCE_LOCATION 0.
RecordPlan SimplePlan(int traces, int samples, int format,
                      const std::function<double(int, int)>& value = {});

// The bytes of `samples` in `format`.
std::vector<uint8_t> EncodeSamples(int format, const std::vector<double>& samples, bool bigEndian);

RecordMap MapRecord(const RecordPlan& plan);
std::vector<uint8_t> ComposeRecord(const RecordPlan& plan);
// Writes the record; throws std::runtime_error when the file cannot be written.
void WriteRecordFile(const RecordPlan& plan, const std::string& path);

}  // namespace seg2writer
