// The keyword strings of SEG-2 file and trace descriptor blocks: blocks of any length
// (the length argument zero, negative or short of the bytes included), read along their
// string lengths or split at separators of 0 to 3 bytes, NUL among them. -1 is the status
// of a block whose keywords could not be read.
//
// Input: byte 0 picks the record (bit 0), the separator length (bits 1-2) and whether the
// length argument is cut short (bits 3-7 say by how much); then the separator's bytes; then
// the block.
#include <bitset>
#include <cstring>
#include <string>

#include "decode_check.h"
#include "targets.h"
#include "varnel/seg2.h"

namespace varnel::fuzz::seg2_descriptors {
namespace {

template <typename Rec>
using Decoder = std::int32_t (*)(const std::uint8_t*, const std::int32_t*, const void*, const char*,
                                 std::int32_t, Rec*);

// Every byte the decoder writes is a blank or one of the block's own bytes: values are
// pieces of the block, padded with blanks.
template <typename Rec>
void Decode(const char* name, Decoder<Rec> decode, const std::uint8_t* block, std::int32_t length,
            const char* separator, std::int32_t separatorLength, std::size_t blockBytes) {
    std::bitset<256> present;
    present.set(' ');
    for (std::size_t i = 2; i < blockBytes && i < static_cast<std::size_t>(std::max(length, 0));
         ++i)
        present.set(block[i]);

    const auto call = [&](const std::uint8_t* b, Rec* r) {
        return decode(b, &length, nullptr, separator, separatorLength, r);
    };
    const auto decoded = CheckDecoder<Rec>(name, call, block, {{0, -1}});
    const std::string_view written = decoded.low.Bytes();
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!decoded.Written(i)) continue;
        FUZZ_CHECK(
            present.test(static_cast<unsigned char>(written[i])),
            std::string(name) + " wrote a byte that is not in the block at " + std::to_string(i));
    }
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t mode = in.Byte();
    const bool traceRecord = mode & 1;
    const std::int32_t separatorLength = (mode >> 1) & 3;
    const int cut = mode >> 3;  // 0: the whole block; else the length is cut short

    const std::vector<std::uint8_t> sep = in.Take(static_cast<std::size_t>(separatorLength));
    std::unique_ptr<char[]> separator(new char[static_cast<std::size_t>(separatorLength) + 1]);
    std::memset(separator.get(), 0, static_cast<std::size_t>(separatorLength) + 1);
    if (!sep.empty()) std::memcpy(separator.get(), sep.data(), sep.size());

    const std::vector<std::uint8_t> rest = in.Rest();
    std::int32_t length = static_cast<std::int32_t>(rest.size());
    if (cut >= 28)
        length = 27 - cut;  // -4 ... -1
    else if (cut > 0)
        length = std::max(0, length - cut);
    // The block is exactly `length` bytes when the length is positive, so that a read past
    // it is a sanitizer report.
    const std::size_t blockBytes = length > 0 ? static_cast<std::size_t>(length) : rest.size();
    const ExactBytes block(rest.data(), rest.size(), blockBytes);

    if (traceRecord)
        Decode<SEG2TRACEDESCREC>("DECODESEG2TRACEDESCRIPTOR", DECODESEG2TRACEDESCRIPTOR,
                                 block.get(), length, separator.get(), separatorLength, blockBytes);
    else
        Decode<SEG2FILEDESCREC>("DECODESEG2FILEDESCRIPTOR", DECODESEG2FILEDESCRIPTOR, block.get(),
                                length, separator.get(), separatorLength, blockBytes);
}

}  // namespace varnel::fuzz::seg2_descriptors
