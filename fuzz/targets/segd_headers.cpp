// General header blocks 1, 2 and 3, the channel set descriptor and the demultiplexed trace
// header, all decoded from the same 32 bytes.
#include "decode_check.h"
#include "fields/text_rules.h"
#include "targets.h"
#include "varnel/segd.h"

namespace varnel::fuzz::segd_headers {

void CheckOne(const std::uint8_t* data, std::size_t size) {
    const ExactBytes block(data, size, 32);
    const ExactBytes traceHeader(data, size, 20);

    const auto gh1 = CheckDecoder<GH1REC>("SEGDDECODEGH1", SEGDDECODEGH1, block.get(),
                                          {{0, 1, 2, -1, -3, -4}, false, true});
    // The loader divides by the sample interval of every block 1 that passes.
    if (gh1.status == 0 || gh1.status == 2)
        FUZZ_CHECK(TextValue(gh1.low.rec().SampleRateText) > 0,
                   "a passing block 1 has no interval");
    CheckDecoder<GH2REC>("SEGDDECODEGH2", SEGDDECODEGH2, block.get(), {{0}, true, true});
    CheckDecoder<GH3REC>("SEGDDECODEGH3", SEGDDECODEGH3, block.get(), {{0}, true, true});
    CheckDecoder<SCANTYPEREC>("SEGDDECODESCANTYPEHEADER", SEGDDECODESCANTYPEHEADER, block.get(),
                              {{0}, true, true});
    CheckDecoder<DEMUXTRACEREC>("SEGDDECODEDEMUXTRACEHEADER", SEGDDECODEDEMUXTRACEHEADER,
                                traceHeader.get(), {{0, 1}, true, true});
}

}  // namespace varnel::fuzz::segd_headers
