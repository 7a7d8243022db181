// Internal: the derived quantities every part of the writer agrees on.
#pragma once

#include <span>

#include "segd_writer.h"

namespace segdwriter::detail {

struct TracePlace {
    int set = 0;      // 0-based channel set
    int channel = 1;  // 1-based channel within the set
};

TracePlace Locate(const RecordPlan& plan, int trace);
TracePlan ResolvedTrace(const RecordPlan& plan, int trace);
int BytesPerSample(uint16_t formatCode);
int SamplesWritten(const RecordPlan& plan);
int AdditionalBlocks(const RecordPlan& plan);
int ExtendedHeaderBlockCount(const RecordPlan& plan);
int RecordLengthCode(const RecordPlan& plan);
bool ChannelSetCountInBlock2(const RecordPlan& plan);
bool ExtendedCountInBlock2(const RecordPlan& plan);
bool ExternalCountInBlock2(const RecordPlan& plan);

// The samples of one trace, as floats, before format conversion.
void TraceSamples(const RecordPlan& plan, int trace, std::span<float> out);
Block ComposeExtensionBlock(const RecordPlan& plan, int trace, int block,
                            std::span<const float> samples);
void EncodeSamples(uint16_t formatCode, std::span<const float> samples, uint8_t* out);

}  // namespace segdwriter::detail
