#include "record_scan.h"

#include "cli/record_facts.h"
#include "fields/quoted_path.h"
#include "loader/loader.h"
#include "loader/trace_qc.h"

namespace varnel::python {

ScannedRecord ScanRecordFile(const std::string& path) {
    ScannedRecord out;
    CollectingSink sink;
    LoadResult r = LoadRecord(path, {}, sink);
    if (!r.Loaded) {
        out.Error = "Cannot load file " + QuotedPath(path) + ": " + r.Error;
        return out;
    }
    const LoadedFile& f = r.File;
    out.Loaded = true;
    out.FileNumber = cli::RecordFileNumber(f);
    out.Time = cli::RecordTime(f.Headers.Gh1);
    out.SourceLine = cli::SourceLineText(f);
    out.SourcePoint = cli::SourcePointText(f);
    out.TraceCount = f.TraceCount;
    out.SeisTraceCount = f.SeisTraceCount;
    out.AuxTraceCount = f.AuxTraceCount;
    out.SamplesPerTrace = f.SamplesPerTrace;
    out.SampleIntervalMs = f.SampleInterval;
    out.RecordLengthMs = f.Layout().RecordLengthMs(f.Headers, f.SampleInterval);
    out.FormatCode = f.FormatCode;
    out.Warnings = f.Warnings;
    out.Traces.reserve(static_cast<std::size_t>(f.TraceCount));
    for (std::int32_t t = 1; t <= f.TraceCount; ++t) {
        const TRACEINFO& info = f.TraceInfo[static_cast<std::size_t>(t)];
        double rms = 0;
        // The kind was set by the load (record-wide for noisy and weak); only the RMS is new.
        ClassifySamples(f.Trace(t), f.SamplesPerTrace, rms, 0);
        out.Traces.push_back({t, info.ChannelSet, info.HeaderTraceNumber, info.LineNumber,
                              info.PointNumber, info.IsSeismic(), rms, info.PeakAmplitude,
                              info.QcKind});
    }
    return out;
}

}  // namespace varnel::python
