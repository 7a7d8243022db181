// The Sercel 388 extended header and its two trace header extension blocks. Their error
// text is written only on a failure (callers pass a blank record).
#include "decode_check.h"
#include "targets.h"
#include "varnel/sercel.h"

namespace varnel::fuzz::sercel388 {

void CheckOne(const std::uint8_t* data, std::size_t size) {
    const ExactBytes header(data, size, 1024);
    const ExactBytes block(data, size, 32);
    CheckDecoder<EXT388REC>("SEGDDECODE388EXTENDEDHEADER", SEGDDECODE388EXTENDEDHEADER,
                            header.get(), {{0, 2, 3, 4, 6, 7, 8, 9, 10}, true});
    CheckDecoder<TRACEEXT388B1REC>("388 block 1", SEGDDECODE388TRACEHEADEREXTBLOCK1, block.get(),
                                   {{0, 1}, true});
    CheckDecoder<TRACEEXT388B2REC>("388 block 2", SEGDDECODE388TRACEHEADEREXTBLOCK2, block.get(),
                                   {{0}});
}

}  // namespace varnel::fuzz::sercel388
