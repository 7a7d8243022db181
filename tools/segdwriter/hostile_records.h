// Hostile records for the tests of every program that opens a file: absurd header counts,
// a huge extended record length, traces that do not tile the file from the first one,
// files of 100 bytes, records cut at every header boundary.
// Each must be rejected with a clear message and bounded memory, and none may load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "segdwriter/segd_writer.h"

namespace segdwriter {

struct HostileRecord {
    std::string name;  // what is wrong with it, for test messages
    std::vector<uint8_t> bytes;
};

// The small good record the hostile ones are made from: 2 Sercel traces of 50 samples with
// extended and external headers. Programs load it; its cost is the yardstick for memory.
RecordPlan HostileBasePlan();

// The I/O System Two record whose header part is also cut at every boundary.
RecordPlan HostileIoSystemTwoPlan();

// Every hostile record, in a fixed order. The 9999 x 9999 channel set table is 320 kB; the
// rest are a few kB each.
std::vector<HostileRecord> HostileRecords();

}  // namespace segdwriter
