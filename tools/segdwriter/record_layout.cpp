// Record geometry: trace counts, the loader's sample count, the offset of every part.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "record_parts.h"

namespace segdwriter {

using namespace detail;

// Sums channels over all sets. The hostile 9999 x 9999 plan gives 99,980,001, which still fits an
// int.
int RecordPlan::traceCount() const {
    int n = 0;
    for (const ChannelSet& s : channelSets) n += s.channels;
    return n;
}

int LoaderSamplesPerTrace(const RecordPlan& plan) {
    const double intervalMs = plan.sampleIntervalUs / 1000.0;
    // Zero or negative intervals throw here, before any division.
    if (intervalMs <= 0) throw std::invalid_argument("sample interval must be positive");
    long n = 0;
    switch (plan.layout) {
        case Layout::kExtendedLength:
            // For example, 49 ms at 1000 us gives 49 + 1 = 50 before the manufacturer adjustment.
            n = std::lround(plan.recordLengthMs / intervalMs) + 1;
            break;
        case Layout::kMaker77:
            // Block 2 holds the count of sample intervals as decimal digits.
            n = std::lround(plan.recordLengthMs / intervalMs) + 1;
            break;
        case Layout::kIoSystemTwo:
            // Each unit of the length code is 102.4 ms, converted to microseconds over the
            // interval: code 1 at 2000 us gives round(51.2) + 1 = 52.
            n = std::lround(1000.0 * (RecordLengthCode(plan) * 1.024 / 10.0) / intervalMs) + 1;
            break;
    }
    // Every manufacturer other than 13 counts one sample fewer, so the previous example ends at
    // 51.
    if (plan.manufacturer != 13) --n;
    return static_cast<int>(n);
}

// Beyond the last set, the offset is extrapolated from that set's trace size; nothing checks the
// range. With no sets at all, the answer is firstTrace.
uint64_t RecordMap::traceOffset(int trace) const {
    // Channel sets are few; the last set starting at or before `trace` holds it.
    size_t s = 0;
    while (s + 1 < setFirstTrace.size() && setFirstTrace[s + 1] <= trace) ++s;
    if (setStart.empty()) return firstTrace;
    return setStart[s] + static_cast<uint64_t>(trace - setFirstTrace[s]) * setTraceBytes[s];
}

uint64_t RecordMap::samplesOffset(int trace) const {
    size_t s = 0;
    while (s + 1 < setFirstTrace.size() && setFirstTrace[s + 1] <= trace) ++s;
    const uint64_t sampleBytes = static_cast<uint64_t>(samplesPerTrace) * bytesPerSample;
    // Samples end each trace, so they start that trace's size minus the sample bytes past its
    // offset. With 7 extension blocks, that is 20 + 224 = 244 bytes in.
    return traceOffset(trace) + setTraceBytes[s] - sampleBytes;
}

RecordMap MapRecord(const RecordPlan& plan) {
    // Parts follow each other in 32-byte blocks: general header, channel set descriptors,
    // extended, external, then the traces. For HostileBasePlan with additionalBlocks left
    // automatic, descriptors fall at 96, the extended header at 160, the external header at 224
    // and the first trace at 256.
    RecordMap m;
    m.samplesPerTrace = SamplesWritten(plan);
    m.bytesPerSample = BytesPerSample(plan.formatCode);
    m.descriptors = 32ull * (1 + AdditionalBlocks(plan));
    m.extendedHeader = m.descriptors + 32ull * plan.channelSets.size();
    m.externalHeader = m.extendedHeader + 32ull * ExtendedHeaderBlockCount(plan);
    m.firstTrace = m.externalHeader + 32ull * plan.externalHeaderBlocks;
    uint64_t at = m.firstTrace;
    int first = 0;
    const uint64_t sampleBytes = static_cast<uint64_t>(m.samplesPerTrace) * m.bytesPerSample;
    for (const ChannelSet& s : plan.channelSets) {
        m.setStart.push_back(at);
        m.setFirstTrace.push_back(first);
        // Every trace of a set has the same size: a 20-byte header, 32 bytes per extension block,
        // then samples of one shared count and width.
        const uint64_t traceBytes = 20 + 32ull * s.extensionBlocks + sampleBytes;
        m.setTraceBytes.push_back(traceBytes);
        at += traceBytes * static_cast<uint64_t>(s.channels);
        first += s.channels;
    }
    m.size = at;
    return m;
}

namespace detail {

// Returns a 0-based set and a 1-based channel: with sets of 3 and 2, trace 4 is set 1, channel 2.
// Traces past the last set throw.
TracePlace Locate(const RecordPlan& plan, int trace) {
    int first = 0;
    for (size_t s = 0; s < plan.channelSets.size(); ++s) {
        const int n = plan.channelSets[s].channels;
        if (trace < first + n) return {static_cast<int>(s), trace - first + 1};
        first += n;
    }
    throw std::out_of_range("trace " + std::to_string(trace) + " is beyond the channel sets");
}

TracePlan ResolvedTrace(const RecordPlan& plan, int trace) {
    // plan.traces may be shorter than the trace count; missing traces start from a default
    // TracePlan. Only unset fields are filled: the point defaults to the channel, the sensor type
    // to 0 for aux and 2 otherwise, and the scale comes from the plan.
    TracePlan t = trace < static_cast<int>(plan.traces.size()) ? plan.traces[trace] : TracePlan{};
    const TracePlace place = Locate(plan, trace);
    const bool aux = plan.channelSets[place.set].type == kAuxiliary;
    if (!t.receiverPoint) t.receiverPoint = place.channel;
    if (!t.sensorType) t.sensorType = aux ? 0 : 2;
    if (!t.sampleToMv) t.sampleToMv = plan.sampleToMv;
    return t;
}

// Only codes whose low 12 bits are 0x036 give 3 bytes: 0x8036 gives 3, while 0x8058 and 0x8038
// give 4.
int BytesPerSample(uint16_t formatCode) { return (formatCode & 0x0FFF) == 0x0036 ? 3 : 4; }

int SamplesWritten(const RecordPlan& plan) {
    // A positive samplesPerTrace overrides the loader's count; zero or negative falls back to it.
    const int n = plan.samplesPerTrace > 0 ? plan.samplesPerTrace : LoaderSamplesPerTrace(plan);
    if (n < 0) throw std::invalid_argument("samples per trace must not be negative");
    return n;
}

int AdditionalBlocks(const RecordPlan& plan) {
    if (plan.additionalBlocks >= 0) return plan.additionalBlocks;
    // A negative value means automatic: 0 additional blocks for I/O System Two and 2 for the other
    // layouts.
    return plan.layout == Layout::kIoSystemTwo ? 0 : 2;
}

int ExtendedHeaderBlockCount(const RecordPlan& plan) {
    if (plan.layout != Layout::kIoSystemTwo) return plan.extendedHeaderBlocks;
    const IoSystemTwoBlocks& b = plan.ioBlocks;
    // For HostileIoSystemTwoPlan this gives 1 + 2 + 1 + 1 = 5 blocks.
    return 1 + b.lineDescriptions + b.blocksA + b.blocksB;
}

int RecordLengthCode(const RecordPlan& plan) {
    if (plan.recordLengthCode >= 0) return plan.recordLengthCode;
    // Without an explicit code, the length is rounded to units of 102.4 ms: 2048 ms gives 20.
    return static_cast<int>(std::lround(plan.recordLengthMs / 102.4));
}

bool ChannelSetCountInBlock2(const RecordPlan& plan) {
    // More than 99 sets forces block 2 even without the flag, as in the 9999-set hostile plan.
    return plan.channelSetCountInBlock2 || plan.channelSets.size() > 99;
}

bool ExtendedCountInBlock2(const RecordPlan& plan) {
    return plan.headerCountsInBlock2 || ExtendedHeaderBlockCount(plan) > 99;
}

bool ExternalCountInBlock2(const RecordPlan& plan) {
    return plan.headerCountsInBlock2 || plan.externalHeaderBlocks > 99;
}

}  // namespace detail
}  // namespace segdwriter
