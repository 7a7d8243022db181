// The SEG-D header decoders and sample decoders as C++ calls for the loader. The exported
// C functions of varnel/segd.h forward to these.
#pragma once

#include <cstdint>

#include "varnel/segd.h"

namespace varnel {

std::int32_t DecodeGeneralHeader1(const std::uint8_t* block, GH1REC& rec);
std::int32_t DecodeGeneralHeader2(const std::uint8_t* block, GH2REC& rec);
std::int32_t DecodeGeneralHeader3(const std::uint8_t* block, GH3REC& rec);
std::int32_t DecodeScanTypeHeader(const std::uint8_t* block, SCANTYPEREC& rec);
std::int32_t DecodeDemuxTraceHeader(const std::uint8_t* block, DEMUXTRACEREC& rec);

}  // namespace varnel
