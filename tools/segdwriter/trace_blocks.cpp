// Trace headers, Sercel-style trace header extension blocks and sample encoding.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "byte_put.h"
#include "record_parts.h"

namespace segdwriter {

using namespace detail;

// Builds the 20-byte trace header; values too big for their BCD fields get an all-0xFF marker and
// a binary copy in the header's later bytes.
TraceHeaderBytes TraceHeader(const RecordPlan& plan, int trace) {
    const TracePlace place = Locate(plan, trace);
    const TracePlan t = ResolvedTrace(plan, trace);
    const ChannelSet& set = plan.channelSets[static_cast<size_t>(place.set)];
    TraceHeaderBytes h{};
    uint8_t* p = h.data();
    // Four BCD digits hold at most 9999, so larger file numbers go to bytes 17-19 in binary.
    if (plan.fileNumber > 9999) {
        p[0] = p[1] = 0xFF;
        PutBinary(p + 17, 3, plan.fileNumber, "extended file number");
    } else {
        PutBcd(p, 0, 4, plan.fileNumber, "file number");
    }
    p[2] = 0x01;
    const int setNumber = place.set + 1;
    // Set numbers above 99 do not fit two BCD digits and go to bytes 15-16 instead.
    if (setNumber > 99) {
        p[3] = 0xFF;
        PutBinary(p + 15, 2, setNumber, "extended channel set");
    } else {
        PutBcd(p + 3, 0, 2, static_cast<uint64_t>(setNumber), "channel set");
    }
    // Four BCD digits cap a channel set at 9999 channels.
    PutBcd(p + 4, 0, 4, static_cast<uint64_t>(place.channel), "trace number");
    PutBinary(p + 9, 1, set.extensionBlocks, "extension blocks");
    const bool ioStyle = plan.layout != Layout::kExtendedLength;
    PutBinary(p + 11, 1, ioStyle ? t.ioSensorByte : t.editCode, "trace header byte 12");
    return h;
}

namespace detail {

namespace {

// The sample with the largest magnitude and its index; empty or all-zero input gives value 0 at
// index 0.
struct Peak {
    float value = 0;
    int index = 0;
};

Peak FindPeak(std::span<const float> samples) {
    Peak peak;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The strict > keeps the first of equal magnitudes.
        if (std::fabs(samples[i]) > std::fabs(peak.value)) peak = {samples[i], static_cast<int>(i)};
    }
    return peak;
}

void ReceiverBlock(uint8_t* p, const TracePlan& t, int samples) {
    const double line = t.receiverLine;
    const double point = *t.receiverPoint;
    // Extended fields set the short line and point to 0xFF and write fixed-point values at 10 and
    // 15, a 3-byte integer then a 2-byte fraction in 1/65536.
    if (t.extendedLinePoint) {
        std::fill(p, p + 6, 0xFF);
        PutFixed(p + 10, line, "extended receiver line");
        PutFixed(p + 15, point, "extended receiver point");
    } else {
        // The cast truncates any fraction toward zero, so 300.5 is written as 300.
        PutBinary(p, 3, static_cast<int64_t>(line), "receiver line");
        PutBinary(p + 3, 3, static_cast<int64_t>(point), "receiver point");
    }
    PutBinary(p + 6, 1, t.pointIndex, "receiver point index");
    // headerSamples lets the header disagree with the samples actually written.
    PutBinary(p + 7, 3, t.headerSamples ? *t.headerSamples : static_cast<uint32_t>(samples),
              "samples per trace");
    PutBinary(p + 20, 1, *t.sensorType, "sensor type");
}

// Blocks 3-6 hold test limits and unit identities; plausible values that vary per channel.
void TestAndUnitBlock(uint8_t* p, int block, int trace) {
    // A spread in [0, 0.99] taken from the trace number: trace 3 gives 111 % 100 = 11, so 0.11 and
    // a middle resistance of 384.4.
    const float wobble = static_cast<float>((trace * 37) % 100) / 100.0f;
    switch (block) {
        case 3:  // resistance and tilt
            PutFloat(p, 300.0f);
            PutFloat(p + 4, 500.0f);
            PutFloat(p + 8, 380.0f + 40.0f * wobble);
            PutFloat(p + 12, 10.0f);
            PutFloat(p + 16, 0.5f + 3.0f * wobble);
            break;
        case 4:  // capacitance and cut-off
            PutFloat(p, 0.02f);
            PutFloat(p + 4, 0.04f);
            PutFloat(p + 8, 0.028f + 0.004f * wobble);
            PutFloat(p + 12, 8.0f);
            PutFloat(p + 16, 12.0f);
            PutFloat(p + 20, 9.8f + 0.4f * wobble);
            break;
        case 5:  // leakage
            PutFloat(p, 1.0f);
            PutFloat(p + 4, 10.0f + 5.0f * wobble);
            break;
        case 6:           // unit, assembly, FDU
            p[0] = 0x01;  // FDU
            PutBinary(p + 1, 3, 100000 + trace, "unit serial");
            p[4] = 1;
            p[8] = 0x01;  // string of 01 FDUs
            // Traces are grouped sixty to an assembly, and byte 12 is the position within it, 1 to
            // 60.
            PutBinary(p + 9, 3, 200000 + trace / 60, "assembly serial");
            p[12] = static_cast<uint8_t>(trace % 60 + 1);
            p[16] = 0x15;  // FDU-428
            p[17] = 0;     // geophone
            PutFloat(p + 20, 20.0f);
            break;
        default:
            break;
    }
}

void ControlBlock(uint8_t* p, const TracePlan& t, int setType, std::span<const float> samples,
                  int intervalUs) {
    p[0] = 0x31;  // LCI428
    PutBinary(p + 1, 3, 4280, "control unit serial");
    PutBinary(p + 4, 1, t.gainCode, "gain scale code");
    p[5] = 1;  // 0.8 FN minimum phase
    PutBinary(p + 7, 1, t.editStatus, "edit status");
    PutFloat(p + 8, *t.sampleToMv);
    PutBinary(p + 14, 1, setType, "channel type");
    p[15] = 1;  // raw data
    const Peak peak = FindPeak(samples);
    PutFloat(p + 16, peak.value);
    // Integer division: peak index 3 at 500 µs gives 1500 / 1000 = 1.
    PutBinary(p + 20, 4, static_cast<int64_t>(peak.index) * intervalUs / 1000, "max time");
}

}  // namespace

// Blocks are numbered from 1: 1 receiver, 2 coordinates, 7 control, and every other number goes to
// TestAndUnitBlock, which leaves numbers outside 3-6 all zeros. The caller passes the samples, so
// the peak and sample count match what is written.
Block ComposeExtensionBlock(const RecordPlan& plan, int trace, int block,
                            std::span<const float> samples) {
    const TracePlace place = Locate(plan, trace);
    const TracePlan t = ResolvedTrace(plan, trace);
    Block b{};
    uint8_t* p = b.data();
    switch (block) {
        case 1:
            ReceiverBlock(p, t, static_cast<int>(samples.size()));
            break;
        case 2:
            PutDouble(p, t.easting);
            PutDouble(p + 8, t.northing);
            PutFloat(p + 16, t.elevation);
            p[20] = 1;
            break;
        case 7:
            ControlBlock(p, t, plan.channelSets[static_cast<size_t>(place.set)].type, samples,
                         plan.sampleIntervalUs);
            break;
        default:
            TestAndUnitBlock(p, block, trace);
            break;
    }
    return b;
}

void TraceSamples(const RecordPlan& plan, int trace, std::span<float> out) {
    // Zeroing first pads short explicit samples and leaves zeros when there is neither explicit
    // data nor a generator.
    std::fill(out.begin(), out.end(), 0.0f);
    // Explicit samples win over the generator and are cut to the record's length; traces beyond
    // the traces list always use the generator.
    const std::vector<float>* own =
        trace < static_cast<int>(plan.traces.size()) ? &plan.traces[trace].samples : nullptr;
    if (own && !own->empty()) {
        std::copy_n(own->begin(), std::min(own->size(), out.size()), out.begin());
    } else if (plan.samples) {
        plan.samples(trace, out);
    }
}

void EncodeSamples(uint16_t formatCode, std::span<const float> samples, uint8_t* out) {
    const int width = BytesPerSample(formatCode);
    // Only the two format codes compared on their low 12 bits are integers; every other code is
    // written as float.
    const bool integer = (formatCode & 0x0FFF) == 0x0036 || (formatCode & 0x0FFF) == 0x0038;
    // Integer formats saturate instead of wrapping, as a recorder's converter would.
    const double hi = width == 3 ? 8388607.0 : 2147483647.0;
    for (float v : samples) {
        if (integer) {
            // Rounds to nearest (65536.4 becomes 65536) and clamps to the signed range of the
            // width; NaN passes the clamp and becomes 0 below.
            const double r = std::clamp(std::nearbyint(static_cast<double>(v)), -hi - 1, hi);
            PutBinary(
                out, width,
                static_cast<int64_t>(std::isnan(r) ? 0 : r) & (width == 3 ? 0xFFFFFF : 0xFFFFFFFF),
                "sample");
        } else {
            PutFloat(out, v);
        }
        out += width;
    }
}

}  // namespace detail

Block ExtensionBlock(const RecordPlan& plan, int trace, int block) {
    // Samples are gathered exactly as the record gathers them, so a standalone block's peak and
    // count match the composed record.
    std::vector<float> samples(static_cast<size_t>(SamplesWritten(plan)));
    TraceSamples(plan, trace, samples);
    return ComposeExtensionBlock(plan, trace, block, samples);
}

}  // namespace segdwriter
