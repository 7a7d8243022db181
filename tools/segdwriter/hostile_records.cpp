#include "segdwriter/hostile_records.h"

#include <iterator>

namespace segdwriter {

RecordPlan HostileBasePlan() {
    RecordPlan plan = SercelPlan(2, 50, 1);
    plan.extendedHeaderBlocks = 2;
    plan.externalHeaderBlocks = 1;
    return plan;
}

RecordPlan HostileIoSystemTwoPlan() {
    RecordPlan plan = IoSystemTwoPlan(2, 1, 2000);
    plan.ioBlocks = {.lineDescriptions = 2, .blocksA = 1, .blocksB = 1};
    plan.externalHeaderBlocks = 1;
    return plan;
}

namespace {

void AddPatched(std::vector<HostileRecord>& out, const char* name, std::vector<Patch> patches) {
    RecordPlan plan = HostileBasePlan();
    plan.patches = std::move(patches);
    out.push_back({name, ComposeRecord(plan)});
}

// Cuts at every 32-byte block of the header part, inside the first trace header and each of
// its extension blocks, and inside its first samples: none leaves a whole trace.
void AddCuts(std::vector<HostileRecord>& out, const RecordPlan& plan, const std::string& label) {
    const RecordMap map = MapRecord(plan);
    const std::vector<uint8_t> whole = ComposeRecord(plan);
    std::vector<uint64_t> cuts;
    for (uint64_t at = 0; at <= map.firstTrace; at += 32) cuts.push_back(at);
    const int blocks = plan.layout == Layout::kIoSystemTwo ? 0 : 7;
    for (int b = 0; b <= blocks; ++b) cuts.push_back(map.firstTrace + 20 + 32 * b);
    cuts.push_back(map.samplesOffset(0) + 6);
    for (const uint64_t cut : cuts)
        out.push_back({label + " cut at byte " + std::to_string(cut),
                       {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)}});
}

}  // namespace

std::vector<HostileRecord> HostileRecords() {
    std::vector<HostileRecord> out;
    const RecordMap map = MapRecord(HostileBasePlan());
    // "FF" in block 1, 9999 (binary) in block 2.
    AddPatched(out, "9999 channel sets", {{28, {0xFF}}, {32 + 3, {0x27, 0x0F}}});
    AddPatched(out, "9999 channels", {{map.descriptors + 32 + 8, {0x99, 0x99}}});
    AddPatched(out, "9999 channels in every set",
               {{map.descriptors + 8, {0x99, 0x99}}, {map.descriptors + 32 + 8, {0x99, 0x99}}});
    AddPatched(out, "extended record length FFFFFF", {{32 + 14, {0xFF, 0xFF, 0xFF}}});
    AddPatched(out, "65535 extended header blocks", {{30, {0xFF}}, {32 + 5, {0xFF, 0xFF}}});
    // Traces that do not tile the file from the first one on: the walk over the trace
    // headers finds no trace header of this record where the first should be.
    AddPatched(out, "extended header one block short", {{30, {0x01}}});
    AddPatched(out, "first trace header of another file", {{map.firstTrace, {0x99, 0x99}}});
    AddPatched(out, "first trace header names channel set 99", {{map.firstTrace + 3, {0x99}}});
    AddPatched(out, "255 extension blocks in the first trace header",
               {{map.firstTrace + 9, {0xFF}}});

    // 9999 descriptors of 9999 channels each, all present in the file: almost 10^8 traces
    // announced by a file of 320 kB.
    RecordPlan huge = HostileBasePlan();
    huge.channelSets.assign(9999, ChannelSet{.channels = 9999, .extensionBlocks = 0});
    huge.traces.clear();
    huge.truncateAt = MapRecord(huge).firstTrace + 4096;
    out.push_back({"9999 sets of 9999 channels", ComposeRecord(huge)});

    std::vector<uint8_t> first100 = ComposeRecord(HostileBasePlan());
    first100.resize(100);
    out.push_back({"the first 100 bytes of a record", std::move(first100)});
    for (const uint8_t fill : {0x00, 0xFF, 0x99})
        out.push_back({"100 bytes of " + std::to_string(fill), std::vector<uint8_t>(100, fill)});

    AddCuts(out, HostileBasePlan(), "Sercel record");
    AddCuts(out, HostileIoSystemTwoPlan(), "I/O System Two record");
    return out;
}

}  // namespace segdwriter
