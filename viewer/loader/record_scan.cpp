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
#include "loader/trace_qc.h"

namespace varnel {
namespace {

// Built from the loaded headers and counts alone, so it serves both paths whether or not samples
// were read; the record length is the layout's own reckoning.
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

// Trace t's place and kind, as the index holds them; the figures are the caller's.
ScannedTrace RowOf(std::int32_t t, const TRACEINFO& info) {
    ScannedTrace row;
    row.Trace = t;
    row.ChannelSet = info.ChannelSet;
    row.Channel = info.HeaderTraceNumber;
    row.Line = info.LineNumber;
    row.Point = info.PointNumber;
    row.Seismic = info.IsSeismic();
    return row;
}

// A layout that reads its traces its own way (SEG-2) fills the whole store: its QC is the
// load's, and the store is let go before returning.
RecordScan& ScanOwnTraces(RecordFile& in, const std::string& path, const ScanOptions& options,
                          LoadSink& sink, RecordScan& scan) {
    LoadedFile& file = scan.File;
    // On failure the partly filled record is dropped, so a rejected scan holds no partial record.
    if (!file.Layout().ReadTraces(in, file, file.Headers, {}, sink, scan.Error)) {
        scan.File = LoadedFile{};
        return scan;
    }
    // Classifies over the whole store at once, since noisy and weak need the record's median RMS.
    if (options.TraceQc) ClassifyTraces(file);
    for (std::int32_t t = 1; t <= file.TraceCount; ++t) {
        const TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
        ScannedTrace& row = scan.Traces.emplace_back(RowOf(t, info));
        // Without QC every trace is reported good and its figures stay 0.
        row.QcKind = options.TraceQc ? info.QcKind : 0;
        if (!options.TraceQc) continue;
        row.Peak = info.PeakAmplitude;
        ClassifySamples(file.Trace(t), file.SamplesPerTrace, row.Rms);
    }
    // The index entries are reset too, so scan.File agrees with the rows; entry 0 is unused, the
    // traces being 1-based.
    if (!options.TraceQc)
        for (std::size_t t = 1; t < file.TraceInfo.size(); ++t) file.TraceInfo[t].QcKind = 0;
    // The store's size is taken before it is released, as the most sample bytes this path held.
    scan.SampleBytesHeld = file.TraceData.capacity() * sizeof(float);
    file.TraceData = {};
    scan.Facts = FactsOf(path, file);
    scan.Scanned = true;
    return scan;
}

}  // namespace

RecordScan ScanRecord(const std::string& path, const ScanOptions& options, LoadSink& sink) {
    RecordScan scan;
    RecordFile in;
    // The open failure's reason is sent to the sink here, since the header steps below are never
    // reached.
    if (!in.Open(path, scan.Error)) {
        sink.Message(scan.Error);
        return scan;
    }
    LoadedFile& file = scan.File;
    // Without trace QC only the headers are wanted: the walk over them keeps them.
    file.Traces.KeepHeads = !options.TraceQc;
    // READFILE gives the byte position after the headers, negative when they are rejected;
    // PlanTraces then walks the trace headers from there.
    std::int64_t position = READFILE(in, file, file.Headers, sink, scan.Error);
    if (position < 0 ||
        !PlanTraces(in, file, file.Headers, position, sink, scan.Error, file.Traces)) {
        scan.File = LoadedFile{};
        return scan;
    }
    const LoadOptions loadOptions{.RemoveMean = false, .TraceQc = options.TraceQc};
    // A layout that reads its own traces skips TraceFetch and its bounded column entirely.
    if (file.Layout().ReadsOwnTraces()) return ScanOwnTraces(in, path, options, sink, scan);
    // kNone reads no samples at all when only headers are wanted; kColumn converts each trace into
    // one reused column.
    TraceFetch fetch(in, file, file.Headers, loadOptions, file.Traces,
                     options.TraceQc ? FetchInto::kColumn : FetchInto::kNone, options.TwoThreads);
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
    // Taken from the fetch, which counts its staging runs and columns; the kept trace headers are
    // let go next.
    scan.SampleBytesHeld = fetch.SampleBytesHeld();
    file.Traces.KeptHeads = {};
    scan.Traces.reserve(static_cast<std::size_t>(file.TraceCount));
    for (std::int32_t t = 1; t <= file.TraceCount; ++t) {
        const TRACEINFO& info = file.TraceInfo[static_cast<std::size_t>(t)];
        ScannedTrace& row = scan.Traces.emplace_back(RowOf(t, info));
        row.QcKind = info.QcKind;
        if (options.TraceQc) {
            // The RMS comes from the fetch's per-trace figures, the peak from the index entry.
            row.Rms = fetch.Qc(t).Rms;
            row.Peak = info.PeakAmplitude;
        }
    }
    scan.Facts = FactsOf(path, file);
    scan.Scanned = true;
    return scan;
}

}  // namespace varnel
