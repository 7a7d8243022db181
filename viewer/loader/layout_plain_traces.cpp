// Traces without extension blocks, shared by the layouts whose trace headers carry no
// receivers (record_layout.h, PlainTraceLayout).
#include <string>

#include "fields/header_block.h"
#include "fields/record_field.h"
#include "loader/header_records.h"
#include "loader/record_layout.h"
#include "loader/trace_fetch.h"
#include "recorders/io_system_two.h"
#include "recorders/io_system_two_record_fields.h"
#include "segd/sample_convert.h"
#include "varnel/iosystem2.h"

namespace varnel {

// Fills the trace's TRACEINFO without reading receivers from its header. The line is 0 and the
// point number is the trace's place t. Every trace is marked seismic, and its samples are
// converted with divisor 1 and the auxiliary flag off.
void PlainTraceLayout::FetchTrace(TraceFetch& fetch, std::int32_t t, const std::uint8_t* p,
                                  std::size_t count) const {
    TRACEINFO& info = fetch.Info(t);
    IO2DEMUXTRACEREC th{};
    DecodeIo2DemuxTrace(Io2TraceHeader(p, kIo2TraceHeaderBytes), th);
    fetch.Convert(p + fetch.HeadBytes(t), count, fetch.Column(t), false, 1);
    info.HeaderTraceNumber = t;
    info.LineNumber = 0;
    info.PointNumber = static_cast<float>(t);
    info.IndexCopy = t;
    SetField(info.Kind, "Seis");
    // The trace header is decoded only for its sensor type text.
    SetField(info.SensorText, FieldText(th.SensorTypeText));
    info.ChannelNumber = t;
    info.ScaleUsed = 1;
}

// Only the fixed trace header is decoded and shown. The extension block count is ignored, and no
// bytes after the header are shown.
void PlainTraceLayout::ShowTraceHeaders(std::int32_t t, std::span<const std::uint8_t> head,
                                        std::int32_t, std::vector<ShownRecord>& out) const {
    IO2DEMUXTRACEREC rec{};
    DecodeIo2DemuxTrace(Io2TraceHeader(head.data(), kIo2TraceHeaderBytes), rec);
    out.push_back(ShowRecord("Trace " + std::to_string(t) + " header", "IO2DEMUXTRACEREC", &rec,
                             kIo2DemuxTraceFields));
}

}  // namespace varnel
