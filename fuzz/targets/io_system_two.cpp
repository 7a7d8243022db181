// The I/O System Two header blocks and trace header, all from the front of the input.
// They have no checks: every one returns 0 and writes only printable text.
#include "decode_check.h"
#include "targets.h"
#include "varnel/iosystem2.h"

namespace varnel::fuzz::io_system_two {

void CheckOne(const std::uint8_t* data, std::size_t size) {
    const ExactBytes block(data, size, 32);
    const ExactBytes trace(data, size, 20);
    const DecodeRules rules{{0}, false, true};
    CheckDecoder<IO2GENEXTREC>("general extended", SEGDDECODEIO2GENERALEXTENDEDHEADER, block.get(),
                               rules);
    CheckDecoder<IO2LINEDESCREC>("line description", SEGDDECODEIO2LINEDESCRIPTIONHEADER,
                                 block.get(), rules);
    CheckDecoder<IO2ANCP1REC>("ancillary P1", SEGDDECODEIO2ANCILLARYP1HEADER, block.get(), rules);
    CheckDecoder<IO2ANCP2REC>("ancillary P2", SEGDDECODEIO2ANCILLARYP2HEADER, block.get(), rules);
    CheckDecoder<IO2SKIPSREC>("skips", SEGDDECODEIO2SKIPSHEADER, block.get(), rules);
    CheckDecoder<IO2DEMUXTRACEREC>("trace header", SEGDDECODEIO2DEMUXTRACEHEADER, trace.get(),
                                   rules);
}

}  // namespace varnel::fuzz::io_system_two
