// Reading a record trace by trace in bounded memory, for what needs a record's facts and
// each trace's figures but not its samples on a page: `varnel info`, and QC over many
// records at once.
//
//   varnel::CollectingSink sink;
//   varnel::RecordScan scan = varnel::ScanRecord(path, {}, sink);
//   if (!scan.Scanned) report(scan.Error);   // the reason the loader would give
//   for (const varnel::ScannedTrace& t : scan.Traces) ...
//
// The headers are read as the loader reads them, with the same checks and messages, so a
// file the loader rejects is rejected here with the same reason. The samples are read in
// runs of whole traces into a staging buffer and converted one trace at a time into a
// column: the samples held at any time are the staging run (1 MB, or one trace when a
// trace is larger) and one trace, twice over when a large record is read as two halves
// side by side (ScanOptions::TwoThreads), whatever the record's size. Trace QC classifies
// each trace as the loader does (same figures, same thresholds: trace_qc.h); noisy and weak,
// which need the record's median RMS, once every trace is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "loader/loaded_file.h"
#include "loader/loader.h"

namespace varnel {

struct ScanOptions {
    // Read the samples for each trace's RMS, peak and QC kind; when false only the trace
    // headers are read (the figures stay 0 and every trace good).
    bool TraceQc = true;
    // Read the two halves of a large record side by side, the second on a thread of its
    // own. Off where the cores are busy anyway, as on the workers of a survey scan, each
    // scanning records of its own.
    bool TwoThreads = true;
};

// One trace as the scan found it, in file order.
struct ScannedTrace {
    std::int32_t Trace = 0;       // 1-based place in the file
    std::int32_t ChannelSet = 0;  // the trace header's, 0 where it has none
    std::int32_t Channel = 0;     // the trace header's trace number
    float Line = 0;               // receiver line and point
    float Point = 0;
    bool Seismic = true;      // false: auxiliary
    double Rms = 0;           // over the finite samples, as the loader converts them
    float Peak = 0;           // the largest finite absolute value
    std::int32_t QcKind = 0;  // TraceQcKind (trace_qc.h)
};

// A record's facts, as `varnel info` shows them.
struct RecordFacts {
    std::string File;
    double FileNumber = 0;
    std::string RecordTime;  // ISO 8601, empty when the headers hold no valid one
    std::string SourceLine;  // empty when the headers hold none
    std::string SourcePoint;
    std::int32_t TraceCount = 0;
    std::int32_t SeisTraceCount = 0;
    std::int32_t AuxTraceCount = 0;
    float SampleIntervalMs = 0;
    std::int32_t SamplesPerTrace = 0;
    double RecordLengthMs = 0;
    std::vector<std::string> Warnings;  // decoder notices and loader warnings, in order
};

struct RecordScan {
    bool Scanned = false;
    std::string Error;  // why the file was rejected (one line); empty when scanned
    RecordFacts Facts;
    std::vector<ScannedTrace> Traces;
    // The record as the loader would hold it, without samples: headers, geometry, counts,
    // warnings, the index entries (QcKind set) and the receiver-line groups.
    LoadedFile File;
    // The most bytes of samples held at once (staging runs and columns), for checking the
    // bound.
    std::size_t SampleBytesHeld = 0;
};

// Scans the record at `path`. Messages (decoder notices, warnings, the reason for a
// rejection) go to `sink` as a load's would; progress too. Never throws for bad input.
RecordScan ScanRecord(const std::string& path, const ScanOptions& options, LoadSink& sink);

}  // namespace varnel
