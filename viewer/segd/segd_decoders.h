// The SEG-D header decoders and sample decoders as C++ calls for the loader. The exported
// C functions of varnel/segd.h forward to these.
#pragma once

#include <cstdint>

#include "varnel/segd.h"

namespace varnel {

// What DecodeGeneralHeader1 returns besides 0 (varnel/segd.h documents the same numbers).
inline constexpr std::int32_t kGh1Vqc88File = 1;  // a VQC-88 field-tester file: decoding stops
inline constexpr std::int32_t kGh1UnknownMaker = 2;
inline constexpr std::int32_t kGh1UnknownFormat = -1;
inline constexpr std::int32_t kGh1UnknownScanInterval = -3;
inline constexpr std::int32_t kGh1UnlistedRecordType = -4;  // a record type other than 2 or 8

std::int32_t DecodeGeneralHeader1(const std::uint8_t* block, GH1REC& rec);
std::int32_t DecodeGeneralHeader2(const std::uint8_t* block, GH2REC& rec);
std::int32_t DecodeGeneralHeader3(const std::uint8_t* block, GH3REC& rec);
std::int32_t DecodeScanTypeHeader(const std::uint8_t* block, SCANTYPEREC& rec);
std::int32_t DecodeDemuxTraceHeader(const std::uint8_t* block, DEMUXTRACEREC& rec);

}  // namespace varnel
