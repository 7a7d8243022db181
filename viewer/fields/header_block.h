// The sizes every SEG-D header part is measured in: general headers, channel set
// descriptors, extended and external headers and trace header extensions come in blocks of
// 32 bytes; a demultiplexed trace starts with a 20-byte trace header.
#pragma once

#include <cstdint>

namespace varnel {

inline constexpr std::int32_t kHeaderBlockBytes = 32;
inline constexpr std::int32_t kTraceHeaderBytes = 20;

}  // namespace varnel
