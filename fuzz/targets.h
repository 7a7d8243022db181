// The fuzz targets, one per decoder family. Each CheckOne runs one input through its
// family and checks what must hold whatever the input (see check.h). The libFuzzer
// programs wrap one each; the replay test runs them all over fuzz/regressions/<name>/.
#pragma once

#include <cstddef>
#include <cstdint>

#define VARNEL_FUZZ_TARGETS(X)                                                        \
    X(segd_headers)     /* general headers, channel set descriptors, trace headers */ \
    X(field_convert)    /* field converters, text rules, small text helpers */        \
    X(sample_convert)   /* sample converters and the trace peak */                    \
    X(sercel408)        /* 408/428 extended and external headers, extension blocks */ \
    X(sercel388)        /* 388 extended header and extension blocks */                \
    X(quick408)         /* quick 408 file and trace summaries */                      \
    X(vqc88)            /* VQC-88 file header */                                      \
    X(io_system_two)    /* I/O System Two header blocks and trace header */           \
    X(seg2_headers)     /* SEG-2 file and trace descriptor block headers */           \
    X(seg2_descriptors) /* SEG-2 keyword strings: any length, any separator */        \
    X(loader)           /* the whole-file loader and the trace sort */                \
    X(header_records)   /* the header walk of the header window and varnel headers */ \
    X(seg2_loader)      /* the whole-file loader on SEG-2 records */                  \
    X(page_display)     /* the trace display on any settings, controls and samples */

#define VARNEL_FUZZ_DECLARE(name)                              \
    namespace varnel::fuzz::name {                             \
    void CheckOne(const std::uint8_t* data, std::size_t size); \
    }
VARNEL_FUZZ_TARGETS(VARNEL_FUZZ_DECLARE)
#undef VARNEL_FUZZ_DECLARE
