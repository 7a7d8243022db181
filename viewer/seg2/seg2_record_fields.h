// Field-name tables of the SEG-2 block-header records, for showing a record field by field.
#pragma once

#include "fields/record_field.h"
#include "varnel/seg2.h"

namespace varnel {

// The file descriptor's fields in display order, from the identifier to the byte-order name.
// Filler28, ByteOrderSign, the assembled StringTerminator and LineTerminator, and ErrorText are
// fields of the record that this table does not list.
inline constexpr RecordFieldInfo kSeg2FileHeaderFields[] = {
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, BlockId),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, RevisionNumber),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, TracePointerBlockSize),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, TraceCount),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, StringTermSize),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, StringTermChar1),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, StringTermChar2),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, LineTermSize),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, LineTermChar1),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, LineTermChar2),
    VARNEL_FIELD_INFO(SEG2FILEHEADERREC, ByteOrder),
};

// The trace descriptor's numbered fields, with FormatText shown after the code it is derived from.
// Filler26 and ErrorText are left out.
inline constexpr RecordFieldInfo kSeg2TraceHeaderFields[] = {
    VARNEL_FIELD_INFO(SEG2TRACEHEADERREC, BlockId),
    VARNEL_FIELD_INFO(SEG2TRACEHEADERREC, BlockSize),
    VARNEL_FIELD_INFO(SEG2TRACEHEADERREC, DataBlockSize),
    VARNEL_FIELD_INFO(SEG2TRACEHEADERREC, SampleCount),
    VARNEL_FIELD_INFO(SEG2TRACEHEADERREC, FormatCode),
    VARNEL_FIELD_INFO(SEG2TRACEHEADERREC, FormatText),
};

}  // namespace varnel
