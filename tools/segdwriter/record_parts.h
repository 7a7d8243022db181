// Internal: the derived quantities every part of the writer agrees on.
#pragma once

#include <span>

#include "segd_writer.h"

namespace segdwriter::detail {

struct TracePlace {
    int set = 0;      // 0-based channel set
    int channel = 1;  // 1-based channel within the set
};

TracePlace Locate(const RecordSpec& spec, int trace);
TraceSpec ResolvedTrace(const RecordSpec& spec, int trace);
int BytesPerSample(uint16_t formatCode);
int SamplesWritten(const RecordSpec& spec);
int AdditionalBlocks(const RecordSpec& spec);
int ExtendedHeaderBlockCount(const RecordSpec& spec);
int RecordLengthCode(const RecordSpec& spec);
bool ChannelSetCountInBlock2(const RecordSpec& spec);
bool ExtendedCountInBlock2(const RecordSpec& spec);
bool ExternalCountInBlock2(const RecordSpec& spec);

// The samples of one trace, as floats, before format conversion.
void TraceSamples(const RecordSpec& spec, int trace, std::span<float> out);
Block ComposeExtensionBlock(const RecordSpec& spec, int trace, int block,
                            std::span<const float> samples);
void EncodeSamples(uint16_t formatCode, std::span<const float> samples, uint8_t* out);

}  // namespace segdwriter::detail
