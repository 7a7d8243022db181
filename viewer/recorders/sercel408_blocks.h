// The Sercel 408 trace header extension blocks, for the exported decoders and the loader.
#pragma once

#include <cstdint>

#include "varnel/sercel.h"

namespace varnel {

std::int32_t Decode408Block1(const std::uint8_t* block, TRACEEXT408B1REC& rec);
void Decode408Block2(const std::uint8_t* block, TRACEEXT408B2REC& rec);
void Decode408Block3(const std::uint8_t* block, TRACEEXT408B3REC& rec);
void Decode408Block4(const std::uint8_t* block, TRACEEXT408B4REC& rec);
void Decode408Block5(const std::uint8_t* block, TRACEEXT408B5REC& rec);
std::int32_t Decode408Block6(const std::uint8_t* block, TRACEEXT408B6REC& rec);
std::int32_t Decode408Block7(const std::uint8_t* block, TRACEEXT408B7REC& rec);

// The scale factor for a trace's samples: the reciprocal of a decoded block 7's SampleToMv,
// or 1 when that reciprocal is not a finite float (a factor such as 1E-45 would make every
// sample infinite).
float Sercel408SampleScale(const TRACEEXT408B7REC& rec);

}  // namespace varnel
