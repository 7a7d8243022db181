// What the loader learns of a SEG-2 record's descriptor blocks: the file descriptor and,
// for every trace pointer, where the trace lies and the values of its keywords that the
// page, `varnel info` and the sample scaling use. Kept with the record's headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnel/seg2.h"

namespace varnel {

struct Seg2Trace {
    std::int64_t Offset = 0;       // the trace descriptor block, 0-based
    std::int64_t BlockBytes = 0;   // its size; the samples follow it
    std::int32_t Samples = 0;      // as the descriptor gives them
    std::int32_t Present = 0;      // as many as the file holds (fewer only in a cut file)
    std::int32_t Format = 0;       // 1-5
    std::int32_t Channel = 0;      // CHANNEL_NUMBER, or the trace's place when it has none
    double SampleIntervalMs = 0;   // SAMPLE_INTERVAL, 0 when not given
    double DelayMs = 0;            // DELAY: the time of the first sample
    double DescalingFactor = 1;    // DESCALING_FACTOR, 1 when not given or unusable
    std::string ReceiverLocation;  // RECEIVER_LOCATION's values, blank-separated
    std::string SourceLocation;    // SOURCE_LOCATION's
    double ReceiverX = 0;          // the first receiver location value, as a number
    double SourceX = 0;
};

struct Seg2Record {
    bool LittleEndian = true;
    SEG2FILEHEADERREC Header{};
    SEG2FILEDESCREC Keywords{};
    std::int64_t PointerBytes = 0;     // the trace pointer sub-block, after byte 32
    std::int64_t DescriptorBytes = 0;  // the file descriptor block as read for its strings
    std::string Terminator;            // the string terminator, as long as its size says
    std::vector<Seg2Trace> Traces;     // in pointer order
};

}  // namespace varnel
