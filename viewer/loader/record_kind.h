// Telling a record from the other files of a folder by its first bytes, without loading it:
// a survey folder also holds notes, logs, pictures and half-written files.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace varnel {

enum class RecordKind { None, SegD, Seg2 };

// The bytes a recogniser reads: SEG-D's general header block 1.
inline constexpr std::size_t kRecordKindBytes = 32;

// What the first bytes of a file say it is. SEG-2: the file descriptor's block id, 55 3A
// (little-endian) or 3A 55 (big-endian). SEG-D: a whole general header block 1 whose
// format code is one of the format's sample codes and whose date and time are BCD digits.
RecordKind RecordKindOfBytes(std::span<const std::uint8_t> head);

// The kind of the regular file at `path`; None for anything that cannot be read, a folder,
// a FIFO or a device (never opened, so never waited on).
RecordKind RecordKindOf(const std::string& path);

}  // namespace varnel
