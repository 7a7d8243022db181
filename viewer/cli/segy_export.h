// SEG-Y export: a loaded record written as a SEG-Y file (revision 1 layout, big-endian,
// IEEE float samples, format code 5) through segyio's C library, for `varnel convert` and
// the Python package's Record.to_segy.
//
// The file holds the textual header (EBCDIC, describing the record), the binary header
// and, for each trace in the record's order, a 240-byte trace header and its samples as
// the loader stored them. Which SEG-D value goes into which trace header bytes is the table
// kSegyTraceFields (segy_export.cpp), and the user guide shows the same table.
#pragma once

#include <cstdint>
#include <string>

#include "loader/loaded_file.h"

namespace varnel::cli {

// SEG-Y keeps the samples per trace in 16 bits.
inline constexpr std::int32_t kSegyMostSamples = 32767;

// Writes `file` (loaded from `sourcePath`, named in the textual header) to `outPath`. The
// file is written beside the target and takes its name only when complete, so a failure
// leaves any file already there as it was. Returns empty on success, else the one-line
// reason ("No space left on device", "SEG-Y holds at most 32767 samples per trace ...").
std::string WriteSegy(const LoadedFile& file, const std::string& sourcePath,
                      const std::string& outPath);

// The scalar SEG-Y bytes 201-202 give the line and point numbers of the export: 1 when all
// are whole numbers, else -10, -100, ... (divide by 10, 100, ...), the smallest that keeps
// every value exact to float precision and in 32 bits (at most -10000).
std::int32_t SegyLinePointScalar(const LoadedFile& file);

}  // namespace varnel::cli
