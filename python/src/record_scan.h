// Survey QC of one record: its facts and each trace's place, level and QC class, without
// handing out the samples. The one place that decides how a record is read for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::python {

struct ScannedTrace {
    std::int32_t Number = 0;  // place in the record, from 1
    std::int32_t ChannelSet = 0;
    std::int32_t Channel = 0;
    float ReceiverLine = 0, ReceiverPoint = 0;
    bool Seismic = true;
    double Rms = 0;       // over the finite samples
    float Peak = 0;       // largest |sample|, as the loader gives it
    std::int32_t Qc = 0;  // TraceQcKind
};

struct ScannedRecord {
    bool Loaded = false;
    std::string Error;  // the one-line reason `varnel` gives, when not loaded

    double FileNumber = 0;
    std::string Time;  // ISO 8601, empty when the header holds none
    std::string SourceLine, SourcePoint;
    std::int32_t TraceCount = 0, SeisTraceCount = 0, AuxTraceCount = 0;
    std::int32_t SamplesPerTrace = 0;
    double SampleIntervalMs = 0, RecordLengthMs = 0;
    std::int32_t FormatCode = 0;
    std::vector<std::string> Warnings;
    std::vector<ScannedTrace> Traces;
};

// Reads the record at `path` and classifies its traces as the viewer does. Never throws for
// bad input. The record is read trace by trace, in bounded memory (loader/record_scan.h).
// `threads`: 2 reads a large record's halves side by side (ScanOptions::TwoThreads), 1 on
// the calling thread alone.
ScannedRecord ScanRecordFile(const std::string& path, int threads = 2);

}  // namespace varnel::python
