// The libFuzzer entry of one target: VARNEL_FUZZ_TARGET names its namespace.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VARNEL_FUZZ_TARGET::CheckOne(data, size);
    return 0;
}
