// segdwriter: composes SEG-D field records byte by byte.
//
// The writer is independent of libvarnel on purpose: it builds every header from the
// byte layouts, so the decoders and the loader are tested against bytes they did not
// produce themselves. It writes the three header layouts the loader reads:
//
//   Layout::kExtendedLength  record length "FFF" in block 1, the extended record length
//                            (ms, binary) in block 2; extended and external headers that
//                            the loader skips by size; each trace is a 20-byte trace header,
//                            its trace header extension blocks (Sercel style: 1 receiver,
//                            2 position, 3-5 tests, 6 units, 7 gain and sample-to-mV
//                            factor) and its samples. Sercel 408/428 and most makers.
//   Layout::kMaker77         as above, but block 2 bytes 15-17 hold the record length in
//                            sample intervals as six BCD digits (makers 77 and 42); no
//                            extension blocks.
//   Layout::kIoSystemTwo     record length in block 1 (three BCD digits, tenths of
//                            1.024 s); the extended header is the I/O System Two blocks
//                            (general block, line descriptions, two runs of further
//                            blocks); trace headers carry the sensor byte at byte 12.
//
// Quick fixtures (#include "segdwriter/segd_writer.h", link `segdwriter`):
//
//   // 4 seismic traces x 100 samples, sample s of trace t = 10 * t + s:
//   auto bytes = segdwriter::SercelRecord(4, 100, [](int t, int s) { return 10.0f * t + s; });
//
//   // The same traces with explicit values:
//   auto bytes = segdwriter::SercelRecord({{1, 2, 3}, {4, 5, 6}});
//
//   // Anything else: start from a preset and change what the test is about.
//   segdwriter::RecordPlan plan = segdwriter::SercelPlan(240, 5001, 3);
//   plan.manufacturer = 20;                    // another maker
//   plan.traces[5].extendedLinePoint = true;   // FFFFFF + extended line/point
//   plan.truncateAt = segdwriter::MapRecord(plan).traceOffset(7) + 10;
//   std::vector<uint8_t> bytes = segdwriter::ComposeRecord(plan);
//
// Faults: `truncateAt` cuts the output at any byte (composing stops there, so a huge
// declared record truncated early costs nothing); `patches` overwrite any bytes of the
// finished stream; MapRecord gives the offset of every part, so a patch can name the field
// it breaks. By example:
//
//   plan.truncateAt = MapRecord(plan).samplesOffset(3) + 2;        // ends inside trace 4
//   plan.patches.push_back({28, {0x99}});                          // 99 channel sets
//   plan.patches.push_back({MapRecord(plan).descriptors + 8, {0x99, 0x99}});  // 9999 channels
//   plan.headerCountsInBlock2 = true;                               // "FF" + block 2 counts
//   plan.extendedHeaderBlocks = 65535;                              // absurd, but written
//   plan.traces[0].extendedLinePoint = true;                        // FFFFFF + extended fields
//   plan.manufacturer = 20;                                         // loader expects n ...
//   plan.samplesPerTrace = LoaderSamplesPerTrace(plan) + 1;         // ... file holds n + 1
//   plan.traces[2].headerSamples = 7;                               // block 1 count disagrees
//   plan.traces[2].editCode = 5;                                    // unlisted trace edit code
//
// Conventions: numbers written as BCD must fit their digits, otherwise the composing
// functions throw std::invalid_argument naming the field; I/O errors throw
// std::runtime_error. Offsets are 0-based file offsets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace segdwriter {

enum class Layout { kExtendedLength, kMaker77, kIoSystemTwo };

// Data sample format codes (block 1 bytes 3-4).
inline constexpr uint16_t kFormatFloat = 0x8058;  // IEEE single, big-endian, 4 bytes
inline constexpr uint16_t kFormatInt24 = 0x8036;  // two's complement, big-endian, 3 bytes
inline constexpr uint16_t kFormatInt32 = 0x8038;  // two's complement, big-endian, 4 bytes

// Channel set types (descriptor byte 11, high nibble).
inline constexpr int kSeismic = 1;
inline constexpr int kAuxiliary = 9;

using Block = std::array<uint8_t, 32>;
using TraceHeaderBytes = std::array<uint8_t, 20>;

struct ChannelSet {
    int type = kSeismic;
    int channels = 0;         // four BCD digits: 0 ... 9999
    int extensionBlocks = 7;  // trace header extension blocks per trace: 0 ... 15
    int startMs = 0;
    int endMs = -1;                       // -1: the record length
    int gainControl = 3;                  // descriptor byte 12, low nibble
    int aliasHz = 200, aliasSlope = 370;  // BCD, as the descriptor stores them
    int lowCutHz = 0, lowCutSlope = 0;
    int verticalStack = 1;
};

// One trace. Fields left unset take values derived from the trace's channel set.
struct TracePlan {
    double receiverLine = 1;              // extension block 1; whole numbers in bytes 1-3
    std::optional<double> receiverPoint;  // default: the channel's number within its set
    int pointIndex = 1;
    // Writes FFFFFF in bytes 1-3 and 4-6 of extension block 1 and the line and point in
    // the extended fields (bytes 11-15 and 16-20: 3-byte integer, 2-byte binary fraction).
    bool extendedLinePoint = false;
    std::optional<int> sensorType;          // block 1 byte 21; default 2 seismic, 0 aux
    std::optional<uint32_t> headerSamples;  // block 1 bytes 8-10; default: samples written
    int editCode = 0;                       // trace header byte 12 (SEG-D trace edit)
    int ioSensorByte = 0x40;                // byte 12 in kIoSystemTwo/kMaker77 (0x40 "Geo")
    std::optional<float> sampleToMv;        // block 7 bytes 9-12; default RecordPlan's
    int gainCode = 1;                       // block 7 byte 5
    int editStatus = 0;                     // block 7 byte 8
    double easting = 0, northing = 0;       // block 2
    float elevation = 0;
    std::vector<float> samples;  // when not empty: these values (cut or zero-padded)
};

// Fills the samples of trace `trace` (0-based, file order); `out` arrives zeroed.
using SampleSource = std::function<void(int trace, std::span<float> out)>;

struct Patch {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

struct IoSystemTwoBlocks {
    int lineDescriptions = 1;  // general block byte 4
    int blocksA = 0;           // byte 5: blocks after the line descriptions
    int blocksB = 0;           // byte 6: blocks after those
};

struct RecordPlan {
    Layout layout = Layout::kExtendedLength;
    int manufacturer = 13;  // two BCD digits
    uint16_t formatCode = kFormatFloat;
    uint64_t generalConstants = 5;  // twelve BCD digits; Sercel: 5 = SN428, 3 = SN408UL XL
    uint32_t fileNumber = 1;        // above 9999: FFFF and the expanded number
    int manufacturerSerial = 0;
    int year = 24, dayOfYear = 1, hour = 0, minute = 0, second = 0;  // year: two digits
    int sampleIntervalUs = 1000;     // 250, 500, 1000, 2000 or 4000 (written as 1/16 ms)
    uint32_t recordLengthMs = 5000;  // kExtendedLength: block 2 bytes 15-17
    int recordLengthCode = -1;       // kIoSystemTwo: -1 = recordLengthMs / 102.4, rounded
    int recordType = 8;              // 8 normal, 2 test
    std::array<uint8_t, 2> revision = {2, 1};
    int additionalBlocks = -1;               // -1: 2 (blocks 2, 3) with "FFF", 0 for kIoSystemTwo
    double sourceLine = 0, sourcePoint = 0;  // block 3
    int sourcePointIndex = 1;

    std::vector<ChannelSet> channelSets;
    // "FF" in block 1 and the count in block 2 bytes 4-5, binary as the format defines it
    // (automatic above 99 sets).
    bool channelSetCountInBlock2 = false;

    // kIoSystemTwo composes its extended header from ioBlocks and ignores these two.
    int extendedHeaderBlocks = 0;
    std::vector<uint8_t> extendedHeader;  // content, zero-padded or cut to the size
    int externalHeaderBlocks = 0;
    std::vector<uint8_t> externalHeader;
    bool headerCountsInBlock2 = false;  // "FF" for both counts in block 1, binary in block 2
    IoSystemTwoBlocks ioBlocks;

    std::vector<TracePlan> traces;  // may be shorter than the channel total
    SampleSource samples;           // used for traces whose `samples` is empty
    float sampleToMv = 0.0002697f;  // block 7 default

    int samplesPerTrace = 0;             // samples written per trace; 0: what the loader derives
    std::optional<uint64_t> truncateAt;  // stop the output after this many bytes
    std::vector<Patch> patches;          // applied to the finished stream

    int traceCount() const;
};

// Where each part of a record lies (0-based offsets) and how big it is.
struct RecordMap {
    uint64_t descriptors = 0;  // first channel set descriptor
    uint64_t extendedHeader = 0;
    uint64_t externalHeader = 0;
    uint64_t firstTrace = 0;
    uint64_t size = 0;  // full size, before any truncation
    int samplesPerTrace = 0;
    int bytesPerSample = 4;
    std::vector<uint64_t> setStart;  // offset of each channel set's first trace
    std::vector<uint64_t> setTraceBytes;
    std::vector<int> setFirstTrace;
    uint64_t traceOffset(int trace) const;  // trace header of trace (0-based)
    uint64_t samplesOffset(int trace) const;
};

// Presets. Channel sets: `aux` auxiliary channels (set 1, when aux > 0), then the seismic
// channels in sets of at most 9999. Sercel: maker 13, 1 ms, 7 extension blocks, record
// length (samples - 1) ms, receiver line 1, points 1, 2, ...
RecordPlan SercelPlan(int seismic, int samples, int aux = 0);
RecordPlan Maker77Plan(int traces, int samples, int maker = 77);
// Record length code 060 at 2 ms gives 3072 samples per trace.
RecordPlan IoSystemTwoPlan(int traces, int recordLengthCode = 60, int intervalUs = 2000);

// One-liners: a complete Sercel record of seismic traces.
std::vector<uint8_t> SercelRecord(int seismic, int samples,
                                  const std::function<float(int, int)>& value);
std::vector<uint8_t> SercelRecord(const std::vector<std::vector<float>>& traces);

// A Sercel 408/428 style 1024-byte extended header describing `plan` (acquisition length,
// sample rate, trace counts, samples, spread start, shot, sweep length).
struct SercelShot {
    uint32_t shotNumber = 1;
    int sourceType = 2;  // 0 none, 1 impulsive, 2 vibrator
    uint32_t sweepLengthMs = 0;
    double sourceEasting = 0, sourceNorthing = 0;
    float sourceElevation = 0;
    std::string softwareVersion = "V5.0";
    std::string recordDate = "01 JAN 2024";
};
std::vector<uint8_t> SercelExtendedHeader(const RecordPlan& plan, const SercelShot& shot);

// The sample count the loader derives from the general headers.
int LoaderSamplesPerTrace(const RecordPlan& plan);
RecordMap MapRecord(const RecordPlan& plan);

// Header pieces (for byte-level tests of single decoders).
Block GeneralHeaderBlock1(const RecordPlan& plan);
Block GeneralHeaderBlock2(const RecordPlan& plan);
Block GeneralHeaderBlock3(const RecordPlan& plan, int blockNumber = 3);
Block ChannelSetDescriptor(const RecordPlan& plan, int set);
TraceHeaderBytes TraceHeader(const RecordPlan& plan, int trace);
Block ExtensionBlock(const RecordPlan& plan, int trace, int block);  // block 1 ... 15
// Everything before the first trace header.
std::vector<uint8_t> HeaderBytes(const RecordPlan& plan);

// Output.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::span<const uint8_t> bytes) = 0;
};
void WriteRecord(const RecordPlan& plan, ByteSink& sink);
std::vector<uint8_t> ComposeRecord(const RecordPlan& plan);
// Streams to the file trace by trace: memory stays at one trace whatever the record size.
void WriteRecordFile(const RecordPlan& plan, const std::string& path);

}  // namespace segdwriter
