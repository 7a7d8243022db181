// The binary parts of the SEG-2 file and trace descriptor blocks: the file header from the
// first 14 bytes, the trace header from the first 13, with the byte-order sign text taken
// from the rest of the input (any text, empty included).
#include <string>

#include "decode_check.h"
#include "targets.h"
#include "varnel/seg2.h"

namespace varnel::fuzz::seg2_headers {

void CheckOne(const std::uint8_t* data, std::size_t size) {
    const ExactBytes fileBlock(data, size, 14);
    const ExactBytes traceBlock(data, size, 13);
    std::string sign(data + std::min<std::size_t>(size, 14), data + size);
    sign.erase(std::find(sign.begin(), sign.end(), '\0'), sign.end());
    // The sign as an exactly sized NUL-terminated text.
    std::unique_ptr<char[]> signText(new char[sign.size() + 1]);
    std::memcpy(signText.get(), sign.c_str(), sign.size() + 1);

    const auto file = CheckDecoder<SEG2FILEHEADERREC>("DECODESEG2FILEHEADER", DECODESEG2FILEHEADER,
                                                      fileBlock.get(), {{0, -1}, true});
    if (file.status == 0) {
        const char order = file.low.rec().ByteOrderSign[0];
        FUZZ_CHECK(order == '1' || order == '-', "a SEG-2 file of no byte order");
    }
    const auto trace = [&signText](const std::uint8_t* b, SEG2TRACEHEADERREC* r) {
        return DECODESEG2TRACEHEADER(b, signText.get(), r);
    };
    CheckDecoder<SEG2TRACEHEADERREC>("DECODESEG2TRACEHEADER", trace, traceBlock.get(),
                                     {{0, -1}, true});
}

}  // namespace varnel::fuzz::seg2_headers
