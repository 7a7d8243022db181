// Ready-made record descriptions for the three layouts, and the Sercel extended header.
#include <algorithm>
#include <stdexcept>

#include "byte_put.h"
#include "record_parts.h"

namespace segdwriter {

using namespace detail;

namespace {

// Auxiliary channels first (set 1), then seismic channels in sets of at most 9999.
std::vector<ChannelSet> Sets(int seismic, int aux, int extensionBlocks) {
    // Auxiliary traces come first, in set 1. Seismic traces are split into sets of at most 9999
    // channels: 20000 seismic and 3 aux give sets of 3, 9999, 9999 and 2. With no traces of either
    // kind, the list is empty.
    if (seismic < 0 || aux < 0) throw std::invalid_argument("trace counts must not be negative");
    std::vector<ChannelSet> sets;
    if (aux > 0)
        sets.push_back({.type = kAuxiliary, .channels = aux, .extensionBlocks = extensionBlocks});
    for (int left = seismic; left > 0; left -= 9999) {
        sets.push_back({.type = kSeismic,
                        .channels = std::min(left, 9999),
                        .extensionBlocks = extensionBlocks});
    }
    return sets;
}

void NumberTraces(RecordPlan& plan) {
    plan.traces.resize(static_cast<size_t>(plan.traceCount()));
    int seismic = 0;
    for (int t = 0; t < plan.traceCount(); ++t) {
        TracePlan& trace = plan.traces[static_cast<size_t>(t)];
        const TracePlace place = Locate(plan, t);
        const bool aux = plan.channelSets[static_cast<size_t>(place.set)].type == kAuxiliary;
        trace.receiverLine = aux ? 0 : 1;
        trace.receiverPoint = aux ? place.channel : ++seismic;
    }
}

}  // namespace

RecordPlan SercelPlan(int seismic, int samples, int aux) {
    if (samples < 1) throw std::invalid_argument("a Sercel record holds at least one sample");
    RecordPlan plan;
    // The length is samples minus one: 50 samples give 49 ms. At a 1 ms interval and manufacturer
    // 13, LoaderSamplesPerTrace turns 49 back into 49 + 1 = 50.
    plan.recordLengthMs = static_cast<uint32_t>(samples - 1);
    // Every set gets 7 trace header extension blocks.
    plan.channelSets = Sets(seismic, aux, 7);
    NumberTraces(plan);
    return plan;
}

RecordPlan Maker77Plan(int traces, int samples, int maker) {
    RecordPlan plan;
    plan.layout = Layout::kMaker77;
    plan.manufacturer = maker;
    plan.generalConstants = 0;
    // At 1 ms and a maker other than 13, LoaderSamplesPerTrace gives round(100 / 1) + 1 - 1 = 100
    // for 100 samples, so the loader reads exactly `samples`.
    plan.recordLengthMs = static_cast<uint32_t>(samples);  // samples intervals of 1 ms
    plan.channelSets = Sets(traces, 0, 0);
    NumberTraces(plan);
    return plan;
}

RecordPlan IoSystemTwoPlan(int traces, int recordLengthCode, int intervalUs) {
    RecordPlan plan;
    plan.layout = Layout::kIoSystemTwo;
    // Manufacturer 18 is not 13, so the loader count drops one sample. A code of 1 at 2000 us
    // gives round(102.4 / 2) + 1 - 1 = 51.
    plan.manufacturer = 18;
    plan.generalConstants = 0;
    plan.revision = {1, 0};
    plan.sampleIntervalUs = intervalUs;
    plan.recordLengthCode = recordLengthCode;
    plan.channelSets = Sets(traces, 0, 0);
    NumberTraces(plan);
    return plan;
}

std::vector<uint8_t> SercelRecord(int seismic, int samples,
                                  const std::function<float(int, int)>& value) {
    RecordPlan plan = SercelPlan(seismic, samples);
    // The generator captures value by reference, so the plan must not outlive this call; it is
    // composed right below and then discarded.
    plan.samples = [&value](int t, std::span<float> out) {
        for (size_t s = 0; s < out.size(); ++s) out[s] = value(t, static_cast<int>(s));
    };
    return ComposeRecord(plan);
}

std::vector<uint8_t> SercelRecord(const std::vector<std::vector<float>>& traces) {
    // Starting at 1 keeps an empty list, or all-empty traces, above SercelPlan's one-sample
    // minimum; otherwise the longest trace sets the count.
    size_t samples = 1;
    for (const auto& t : traces) samples = std::max(samples, t.size());
    RecordPlan plan = SercelPlan(static_cast<int>(traces.size()), static_cast<int>(samples));
    for (size_t t = 0; t < traces.size(); ++t) plan.traces[t].samples = traces[t];
    return ComposeRecord(plan);
}

std::vector<uint8_t> SercelExtendedHeader(const RecordPlan& plan, const SercelShot& shot) {
    // The block is zero-filled, so any position not written below stays 0.
    std::vector<uint8_t> h(1024, 0);
    // Positions are 1-based, as the recorder's documentation counts them.
    auto u32 = [&h](int pos, int64_t v) { PutBinary(&h[pos - 1], 4, v, "extended header"); };
    // Text is cut at width, and the rest of the field is padded with spaces.
    auto text = [&h](int pos, int width, const std::string& s) {
        for (int i = 0; i < width; ++i)
            h[pos - 1 + i] = i < static_cast<int>(s.size()) ? s[i] : ' ';
    };
    int aux = 0, seis = 0;
    // Only auxiliary and seismic sets are counted; sets of any other type add to neither total.
    for (const ChannelSet& s : plan.channelSets) (s.type == kAuxiliary ? aux : seis) += s.channels;
    TracePlan firstSeis;
    // The first seismic trace supplies line and point. With no seismic trace, firstSeis stays a
    // default TracePlan and the point falls back to 1.
    for (int t = 0; t < plan.traceCount(); ++t) {
        if (plan.channelSets[static_cast<size_t>(Locate(plan, t).set)].type == kSeismic) {
            firstSeis = ResolvedTrace(plan, t);
            break;
        }
    }
    u32(1, plan.recordLengthMs);
    u32(5, plan.sampleIntervalUs);
    u32(9, aux + seis);
    u32(13, aux);
    u32(17, seis);
    u32(25, seis);  // live seismic traces
    u32(29, shot.sourceType);
    u32(33, SamplesWritten(plan));
    u32(37, shot.shotNumber);
    u32(49, static_cast<int64_t>(firstSeis.receiverLine));
    u32(53, static_cast<int64_t>(firstSeis.receiverPoint.value_or(1)));
    u32(57, 1);   // spread number
    u32(61, 1);   // generic spread
    u32(89, 1);   // internal time break
    u32(97, 1);   // no noise elimination
    u32(141, 1);  // raw data
    u32(401, 1);  // stacking fold
    u32(485, plan.recordLengthMs);
    u32(501, shot.sweepLengthMs);
    u32(505, shot.sweepLengthMs);
    u32(509, 1);  // acquisition number
    u32(521, 1);  // dump stacking fold
    text(525, 16, "VARNEL DEMO");
    u32(541, 1);
    text(545, 16, shot.softwareVersion);
    text(561, 12, shot.recordDate);
    // PutDouble and PutFloat take 0-based indexes: &h[572] is position 573, right after the
    // 12-byte date at positions 561 to 572. The doubles fill 573 to 588 and the float 589 to 592.
    PutDouble(&h[572], shot.sourceEasting);
    PutDouble(&h[580], shot.sourceNorthing);
    PutFloat(&h[588], shot.sourceElevation);
    u32(597, 1000);  // files per tape
    u32(601, plan.fileNumber);
    // An empty string fills all 160 bytes with spaces.
    text(605, 160, "");
    u32(765, 1);  // 0.8 minimum phase filter
    return h;
}

}  // namespace segdwriter
