// ScanRecord: the loader's steps with the samples going into one reused column rather than
// the trace store (trace_fetch.h, FetchInto::kColumn), or not read at all.
#include "loader/record_scan.h"

#include <string>
#include <utility>

#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_facts.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"
#include "loader/trace_fetch.h"

namespace varnel {
namespace {

RecordFacts FactsOf(const std::string& path, const LoadedFile& f) {
    RecordFacts facts;
    facts.File = path;
    facts.FileNumber = RecordFileNumber(f);
    facts.RecordTime = RecordTime(f.Headers.Gh1);
    facts.SourceLine = SourceLineText(f);
    facts.SourcePoint = SourcePointText(f);
    facts.TraceCount = f.TraceCount;
    facts.SeisTraceCount = f.SeisTraceCount;
    facts.AuxTraceCount = f.AuxTraceCount;
    facts.SampleIntervalMs = f.SampleInterval;
    facts.SamplesPerTrace = f.SamplesPerTrace;
    facts.RecordLengthMs = f.Layout().RecordLengthMs(f.Headers, f.SampleInterval);
    facts.Warnings = f.Warnings;
    return facts;
}

}  // namespace

RecordScan ScanRecord(const std::string& path, const ScanOptions& options, LoadSink& sink) {
    RecordScan scan;
    RecordFile in;
    if (!in.Open(path, scan.Error)) {
        sink.Message(scan.Error);
        return scan;
    }
    LoadedFile& file = scan.File;
    std::int64_t position = READFILE(in, file, file.Headers, sink, scan.Error);
    if (position < 0 ||
        !PlanTraces(in, file, file.Headers, position, sink, scan.Error, file.Traces)) {
        scan.File = LoadedFile{};
        return scan;
    }
    const LoadOptions loadOptions{.RemoveMean = false, .TraceQc = options.TraceQc};
    TraceFetch fetch(in, file, file.Headers, loadOptions, file.Traces,
                     options.TraceQc ? FetchInto::kColumn : FetchInto::kNone);
    if (!fetch.Allocate()) {
        Reject(sink, scan.Error,
               "Not enough memory for one trace of " + std::to_string(file.SamplesPerTrace) +
                   " samples");
        scan.File = LoadedFile{};
        return scan;
    }
    if (options.TraceQc) in.ExpectSequential();
    if (!FetchTraces(fetch, position, sink, scan.Error)) {
        scan.File = LoadedFile{};
        return scan;
    }
    scan.SampleBytesHeld = fetch.SampleBytesHeld();
    scan.Traces.reserve(static_cast<std::size_t>(file.TraceCount));
    for (std::int32_t t = 1; t <= file.TraceCount; ++t) {
        const TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
        ScannedTrace& row = scan.Traces.emplace_back();
        row.Trace = t;
        row.ChannelSet = info.ChannelSet;
        row.Channel = info.HeaderTraceNumber;
        row.Line = info.LineNumber;
        row.Point = info.PointNumber;
        row.Seismic = info.IsSeismic();
        row.QcKind = info.QcKind;
        if (options.TraceQc) {
            row.Rms = fetch.Qc(t).Rms;
            row.Peak = info.PeakAmplitude;
        }
    }
    scan.Facts = FactsOf(path, file);
    scan.Scanned = true;
    return scan;
}

}  // namespace varnel
