// The Sercel 408/428 extended and external headers and the seven trace header extension
// blocks, all decoded from the front of the same input.
#include "decode_check.h"
#include "targets.h"
#include "varnel/sercel.h"

namespace varnel::fuzz::sercel408 {

// The headers read a 1024-byte copy of the input front and the seven extension blocks a 32-byte
// copy of the same front; the braced list given with each decoder names the statuses allowed for
// it.
void CheckOne(const std::uint8_t* data, std::size_t size) {
    // The extended header decoder reads bytes 1-1023 of its 1024.
    const ExactBytes header(data, size, 1024);
    const ExactBytes block(data, size, 32);
    // The extended header may return any of fourteen statuses, 0 to 13.
    CheckDecoder<EXT408REC>("SEGDDECODE408EXTENDEDHEADER", SEGDDECODE408EXTENDEDHEADER,
                            header.get(), {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}});
    CheckDecoder<EXTERNAL408REC>("SEGDDECODE408EXTERNALHEADER", SEGDDECODE408EXTERNALHEADER,
                                 header.get(), {{0}});
    // Besides the two headers, only blocks 1, 6 and 7 allow a status other than 0; blocks 2 to 5
    // must return 0 on any bytes.
    CheckDecoder<TRACEEXT408B1REC>("block 1", SEGDDECODE408TRACEHEADEREXTBLOCK1, block.get(),
                                   {{0, 1}});
    CheckDecoder<TRACEEXT408B2REC>("block 2", SEGDDECODE408TRACEHEADEREXTBLOCK2, block.get(),
                                   {{0}});
    CheckDecoder<TRACEEXT408B3REC>("block 3", SEGDDECODE408TRACEHEADEREXTBLOCK3, block.get(),
                                   {{0}});
    CheckDecoder<TRACEEXT408B4REC>("block 4", SEGDDECODE408TRACEHEADEREXTBLOCK4, block.get(),
                                   {{0}});
    CheckDecoder<TRACEEXT408B5REC>("block 5", SEGDDECODE408TRACEHEADEREXTBLOCK5, block.get(),
                                   {{0}});
    CheckDecoder<TRACEEXT408B6REC>("block 6", SEGDDECODE408TRACEHEADEREXTBLOCK6, block.get(),
                                   {{0, 1, 2, 3}});
    // Block 7 allows the widest range among the extension blocks, 0 to 6.
    CheckDecoder<TRACEEXT408B7REC>("block 7", SEGDDECODE408TRACEHEADEREXTBLOCK7, block.get(),
                                   {{0, 1, 2, 3, 4, 5, 6}});
}

}  // namespace varnel::fuzz::sercel408
