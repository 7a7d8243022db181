// The VQC-88 file header decoder on the first 2656 bytes of a file.
#include "varnel/vqc88.h"

#include "decode_check.h"
#include "targets.h"

namespace varnel::fuzz::vqc88 {

void CheckOne(const std::uint8_t* data, std::size_t size) {
    const ExactBytes header(data, size, 2656);
    CheckDecoder<VQC88REC>("vqc88decodefileheader", vqc88decodefileheader, header.get(),
                           {{0, -1}, true});
}

}  // namespace varnel::fuzz::vqc88
