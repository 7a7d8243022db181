// SEG-2 trace samples as floats, for a SEG-2 loader: the five data formats of a trace
// descriptor (SEG2TRACEHEADERREC.FormatCode) in either byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varnel {

// The bytes `count` samples of format `formatCode` take, or empty for a format no SEG-2
// file has (or a count whose size would overflow). Format 3 packs four samples in 10 bytes; a last
// group of fewer samples takes its exponent word and its own mantissas.
std::optional<std::size_t> Seg2SampleBytes(int formatCode, std::size_t count);

// Converts out.size() samples of format `formatCode` from `bytes` into `out`. 32-bit
// integers beyond 2^24 and doubles are rounded to the nearest float; format 3 values
// (at most 15 significant bits) are exact. False, with `out` left as it was, for an
// unknown format or fewer bytes than the samples take.
bool ConvertSeg2Samples(std::span<const std::uint8_t> bytes, int formatCode, bool littleEndian,
                        std::span<float> out);

}  // namespace varnel
