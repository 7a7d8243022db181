/*
 * Runs the loader's trace-by-trace scan of one record and copies its facts and per-trace summaries
 * into the plain ScannedRecord, so callers see no loader types. A failed scan is returned as
 * Loaded false with the same "Cannot load file" line the other entry points use.
 */
#include "record_scan.h"

#include "fields/quoted_path.h"
#include "loader/loader.h"
#include "loader/record_scan.h"

namespace varnel::python {

ScannedRecord ScanRecordFile(const std::string& path, int threads) {
    ScannedRecord out;
    CollectingSink sink;
    // Trace by trace: a few MB held whatever the record's size.
    RecordScan scan = ScanRecord(path, {.TraceQc = true, .TwoThreads = threads >= 2}, sink);
    if (!scan.Scanned) {
        out.Error = "Cannot load file " + QuotedPath(path) + ": " + scan.Error;
        return out;
    }
    const RecordFacts& f = scan.Facts;
    out.Loaded = true;
    out.FileNumber = f.FileNumber;
    out.Time = f.RecordTime;
    out.SourceLine = f.SourceLine;
    out.SourcePoint = f.SourcePoint;
    out.TraceCount = f.TraceCount;
    out.SeisTraceCount = f.SeisTraceCount;
    out.AuxTraceCount = f.AuxTraceCount;
    out.SamplesPerTrace = f.SamplesPerTrace;
    out.SampleIntervalMs = f.SampleIntervalMs;
    out.RecordLengthMs = f.RecordLengthMs;
    out.FormatCode = scan.File.FormatCode;
    out.Warnings = f.Warnings;
    out.Traces.reserve(scan.Traces.size());
    for (const varnel::ScannedTrace& t : scan.Traces)
        out.Traces.push_back({t.Trace, t.ChannelSet, t.Channel, t.Line, t.Point, t.Seismic, t.Rms,
                              t.Peak, t.QcKind});
    return out;
}

}  // namespace varnel::python
