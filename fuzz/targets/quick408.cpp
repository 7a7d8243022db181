// The quick 408 readers: the file summary from the first 1376 bytes of the headers, then
// the summary of the trace (header and seven extension blocks) that follows in the input,
// against that file summary.
#include <string>

#include "decode_check.h"
#include "targets.h"
#include "varnel/sercel.h"

namespace varnel::fuzz::quick408 {

void CheckOne(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeaders = 1376, kTrace = 244;
    const ExactBytes headers(data, size, kHeaders);
    const ExactBytes trace(size > kHeaders ? data + kHeaders : data,
                           size > kHeaders ? size - kHeaders : size, kTrace);
    const auto summary = CheckDecoder<QUICKFILEREC>("quick408fhl", quick408fhl, headers.get(),
                                                    {{0, -1, -3, -4}, true});
    // Four hex digits read as a number: never negative, however they read.
    FUZZ_CHECK(summary.low.rec().FileNumber >= 0,
               "file number " + std::to_string(summary.low.rec().FileNumber));

    QUICKFILEREC file{};
    quick408fhl(headers.get(), &file);
    const auto trace408 = [&file](const std::uint8_t* b, QUICKTRACEREC* r) {
        return quick408gettracehl(b, r, &file);
    };
    CheckDecoder<QUICKTRACEREC>("quick408gettracehl", trace408, trace.get(), {{0, -1, -2}});
}

}  // namespace varnel::fuzz::quick408
