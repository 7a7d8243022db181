// Pieces shared by the loader's stages (header walk, trace fetch, sorting). Internal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/loaded_file.h"
#include "loader/loader.h"

namespace varnel {

// A count read back from a decoded field, as a whole number the loader can compare with
// the file's size: NaN and negatives give 0; huge or infinite values (TextValue reads BCD
// digit texts such as "1E30" as numbers) give kHugeCount, which every size check rejects.
inline constexpr std::int64_t kHugeCount = std::int64_t{1} << 50;
std::int64_t HeaderCount(double value);
// The same count held at INT32_MAX.
std::int32_t HeaderInt32(double value);

// "The file ends <where>: it has N bytes, M are needed".
std::string FileEndsMessage(std::int64_t fileSize, const std::string& where, std::int64_t needed);

// Rejects the file being loaded: the one-line reason goes to `error` and is shown. Always
// false, so a step ends with `return Reject(...)`.
bool Reject(LoadSink& sink, std::string& error, const std::string& reason);

// Shows a non-fatal notice and keeps it with the loaded file.
void LoadWarning(LoadedFile& file, LoadSink& sink, const std::string& text);

SampleFormat SampleFormatOf(std::string_view formatCode);

// Sizes the trace store to `count` floats left as they are: the loader writes every one.
void SizeTraceStore(TraceStore& data, std::size_t count);

// Extension block 1 writes FF FF FF in a receiver line or point field when the number is
// held in its extended field instead.
bool IsExtendedMarker(const std::uint8_t* threeBytes);
// A receiver line or point of extension block 1: a 3-byte two's-complement integer.
std::int32_t Signed24(const std::uint8_t* threeBytes);
// An extended receiver line or point: a 3-byte two's-complement integer and a 2-byte
// binary fraction (the five bytes as a signed count of 1/65536).
double ExtendedReceiverNumber(const std::uint8_t* fiveBytes);

}  // namespace varnel
