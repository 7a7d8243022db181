// varnel.decode: the exported header decoders on bytes. Each takes the block's bytes and
// returns a dict of the decoded fields, by the names the header window and `varnel headers`
// use, with the decoder's status under "status".
#include <pybind11/pybind11.h>

#include <span>
#include <string>

#include "bindings.h"
#include "fields/header_block.h"
#include "loader/header_records.h"
#include "recorders/io_system_two_record_fields.h"
#include "recorders/sercel408_record_fields.h"
#include "segd/segd_record_fields.h"
#include "varnel/iosystem2.h"
#include "varnel/segd.h"
#include "varnel/sercel.h"

namespace py = pybind11;

namespace varnel::python {
namespace {

// Minimum byte count for the 32-byte block decoders in the table below. Decode refuses shorter
// input, and longer input is accepted with only its first kBlock bytes read.
constexpr std::size_t kBlock = kHeaderBlockBytes;
// Minimum byte count for the two trace header decoders, the demultiplexed one and the I/O System
// Two one.
constexpr std::size_t kTraceHeader = kTraceHeaderBytes;
// Minimum byte count for the Sercel 408/428 extended and external header decoders.
constexpr std::size_t kSercelHeader = 1024;

// Every exported decoder has this shape: it reads from a bare byte pointer with no length, fills
// the record it is given and returns a status.
template <typename Rec>
using Decoder = std::int32_t (*)(const std::uint8_t*, Rec*);

// Taking the field table as an array reference gives its length N at compile time, so one
// instantiation per record type walks exactly that table.
template <typename Rec, std::size_t N>
py::dict Decode(const py::bytes& data, std::size_t need, Decoder<Rec> decode,
                const RecordFieldInfo (&fields)[N], const char* name) {
    // Views the bytes object's buffer without copying; `data` outlives the call, so the view stays
    // valid throughout.
    const std::string_view bytes(data);
    // The decoder gets no length and reads a fixed size, so a short buffer must be stopped here:
    // 20 bytes given to general_header_1 raise ValueError "general_header_1 needs <kBlock> bytes,
    // got 20".
    if (bytes.size() < need)
        throw py::value_error(std::string(name) + " needs " + std::to_string(need) +
                              " bytes, got " + std::to_string(bytes.size()));
    // Value-initialised, so any field the decoder does not write starts from zero rather than
    // indeterminate memory.
    Rec rec{};
    // A nonzero status is reported, not raised: the fields decoded so far are still returned.
    const std::int32_t status = decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), &rec);
    py::dict out;
    // Keys follow the order of the field table, and each value is that field's bytes inside rec
    // rendered as text by ShownText.
    for (const RecordFieldInfo& f : fields)
        out[py::str(std::string(f.name))] = ShownText(FieldBytes(&rec, f));
    // Written after the fields, so "status" always holds the decoder's result even if a table held
    // a field of that name.
    out["status"] = status;
    return out;
}

// One decoder: its Python name, what it reads, how many bytes, and the call.
struct DecoderRow {
    // The Python function name; Decode also puts it in the length error message.
    const char* Name;
    // The first sentence of the docstring; AddDecoders appends the part common to all decoders.
    const char* Doc;
    // A plain function pointer, filled by the capture-free lambda that VARNEL_DECODER builds.
    py::dict (*Call)(const py::bytes&);
};

// Every macro argument is a literal, constant, type or global pasted in as text, so the lambda
// captures nothing and converts to DecoderRow::Call.
#define VARNEL_DECODER(pyname, doc, rec, size, fn, fields)                                       \
    DecoderRow {                                                                                 \
        pyname, doc, [](const py::bytes& b) { return Decode<rec>(b, size, fn, fields, pyname); } \
    }

// Each row ties a record type to its size floor, decoder and field table; the four must belong
// together. Adding a row is all that exposing another decoder needs.
const DecoderRow kDecoders[] = {
    VARNEL_DECODER("general_header_1", "General header block 1 (32 bytes).", GH1REC, kBlock,
                   SEGDDECODEGH1, kGH1Fields),
    VARNEL_DECODER("general_header_2", "General header block 2 (32 bytes).", GH2REC, kBlock,
                   SEGDDECODEGH2, kGH2Fields),
    VARNEL_DECODER("general_header_3", "General header block 3 and after (32 bytes).", GH3REC,
                   kBlock, SEGDDECODEGH3, kGH3Fields),
    VARNEL_DECODER("channel_set", "A channel set descriptor (32 bytes).", SCANTYPEREC, kBlock,
                   SEGDDECODESCANTYPEHEADER, kScanTypeFields),
    VARNEL_DECODER("trace_header", "A demultiplexed trace header (20 bytes).", DEMUXTRACEREC,
                   kTraceHeader, SEGDDECODEDEMUXTRACEHEADER, kDemuxTraceFields),
    VARNEL_DECODER("sercel408_extended", "Sercel 408/428 extended header (1024 bytes).", EXT408REC,
                   kSercelHeader, SEGDDECODE408EXTENDEDHEADER, kExt408Fields),
    VARNEL_DECODER("sercel408_external", "Sercel 408/428 external header (1024 bytes).",
                   EXTERNAL408REC, kSercelHeader, SEGDDECODE408EXTERNALHEADER, kExternal408Fields),
    VARNEL_DECODER("sercel408_trace_block1", "408 trace header extension block 1 (32 bytes).",
                   TRACEEXT408B1REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK1,
                   kTraceExt408Block1Fields),
    VARNEL_DECODER("sercel408_trace_block2", "408 trace header extension block 2 (32 bytes).",
                   TRACEEXT408B2REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK2,
                   kTraceExt408Block2Fields),
    VARNEL_DECODER("sercel408_trace_block3", "408 trace header extension block 3 (32 bytes).",
                   TRACEEXT408B3REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK3,
                   kTraceExt408Block3Fields),
    VARNEL_DECODER("sercel408_trace_block4", "408 trace header extension block 4 (32 bytes).",
                   TRACEEXT408B4REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK4,
                   kTraceExt408Block4Fields),
    VARNEL_DECODER("sercel408_trace_block5", "408 trace header extension block 5 (32 bytes).",
                   TRACEEXT408B5REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK5,
                   kTraceExt408Block5Fields),
    VARNEL_DECODER("sercel408_trace_block6", "408 trace header extension block 6 (32 bytes).",
                   TRACEEXT408B6REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK6,
                   kTraceExt408Block6Fields),
    VARNEL_DECODER("sercel408_trace_block7", "408 trace header extension block 7 (32 bytes).",
                   TRACEEXT408B7REC, kBlock, SEGDDECODE408TRACEHEADEREXTBLOCK7,
                   kTraceExt408Block7Fields),
    VARNEL_DECODER("io2_general_extended", "I/O System Two general extended block (32 bytes).",
                   IO2GENEXTREC, kBlock, SEGDDECODEIO2GENERALEXTENDEDHEADER,
                   kIo2GeneralExtendedFields),
    VARNEL_DECODER("io2_line_description", "I/O System Two line description block (32 bytes).",
                   IO2LINEDESCREC, kBlock, SEGDDECODEIO2LINEDESCRIPTIONHEADER,
                   kIo2LineDescriptionFields),
    VARNEL_DECODER("io2_ancillary_p1", "I/O System Two ancillary block, first form (32 bytes).",
                   IO2ANCP1REC, kBlock, SEGDDECODEIO2ANCILLARYP1HEADER, kIo2AncillaryP1Fields),
    VARNEL_DECODER("io2_ancillary_p2", "I/O System Two ancillary block, second form (32 bytes).",
                   IO2ANCP2REC, kBlock, SEGDDECODEIO2ANCILLARYP2HEADER, kIo2AncillaryP2Fields),
    VARNEL_DECODER("io2_skips", "I/O System Two skips block (32 bytes).", IO2SKIPSREC, kBlock,
                   SEGDDECODEIO2SKIPSHEADER, kIo2SkipsFields),
    VARNEL_DECODER("io2_trace_header", "I/O System Two trace header (20 bytes).", IO2DEMUXTRACEREC,
                   kTraceHeader, SEGDDECODEIO2DEMUXTRACEHEADER, kIo2DemuxTraceFields),
};

}  // namespace

// Defines one function in varnel.decode per kDecoders row, in table order.
void AddDecoders(py::module_& decode) {
    for (const DecoderRow& row : kDecoders) {
        const std::string doc = std::string(row.Doc) +
                                " Takes bytes (longer input: the first bytes are read) and "
                                "returns the decoded fields as text, with the decoder's status "
                                "under \"status\" (0 when every field was decoded).";
        // The Python argument is named data, so callers may pass it by keyword.
        decode.def(row.Name, row.Call, py::arg("data"), doc.c_str());
    }
}

}  // namespace varnel::python
