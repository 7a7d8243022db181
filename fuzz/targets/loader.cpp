// The whole-file loader on any bytes, through a memory-backed file. A load either rejects
// the file (a one-line message, the caller's record untouched) or yields a consistent
// record: the trace store holds (SamplesPerTrace + 1) x (TraceCount + 1) floats, memory
// bounded by the file's size, groups covering traces 1 ... TraceCount in order, finite
// peaks. Sorting the loaded traces keeps every column with its index entry, and each entry
// finds its trace's headers in the file.
#include "loader/loader.h"

#include <cmath>
#include <string>
#include <vector>

#include "check.h"
#include "loader/header_records.h"
#include "segd/sample_convert.h"
#include "targets.h"

namespace varnel::fuzz::loader {
namespace {

struct Sink : LoadSink {
    std::vector<std::string> messages;
    std::int32_t progressTotal = -1;
    void Message(const std::string& text) override { messages.push_back(text); }
    void ProgressStart(std::int32_t total) override { progressTotal = total; }
};

bool SameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void CheckGroups(const LoadedFile& f) {
    const std::int32_t groups = f.GroupCount();
    FUZZ_CHECK(groups >= 1 && groups <= f.TraceCount, std::to_string(groups) + " groups");
    std::int32_t next = 1;
    for (std::int32_t g = 1; g <= groups; ++g) {
        const TRACEGROUP& group = f.TraceGroups[static_cast<std::size_t>(g)];
        FUZZ_CHECK(
            group.FirstTrace == static_cast<float>(next) && group.LastTrace >= group.FirstTrace,
            "group " + std::to_string(g) + " does not follow its predecessor");
        for (auto t = static_cast<std::int32_t>(group.FirstTrace);
             t <= static_cast<std::int32_t>(group.LastTrace); ++t)
            FUZZ_CHECK(
                SameValue(f.TraceInfo[static_cast<std::size_t>(t)].LineNumber, group.GroupValue),
                "trace " + std::to_string(t) + " is not on its group's line");
        next = static_cast<std::int32_t>(group.LastTrace) + 1;
    }
    FUZZ_CHECK(next == f.TraceCount + 1, "the groups end before the last trace");
}

void CheckRecord(const LoadedFile& f, std::size_t fileSize, bool meanRemoved) {
    FUZZ_CHECK(f.FileLoaded, "a loaded record without FileLoaded");
    FUZZ_CHECK(f.TraceCount >= 1 && f.SamplesPerTrace >= 1,
               std::to_string(f.TraceCount) + " traces of " + std::to_string(f.SamplesPerTrace));
    FUZZ_CHECK(f.Layout().Number() == 0 || f.Layout().Number() == 1 || f.Layout().Number() == 2 ||
                   f.Layout().Number() == 77,
               "layout " + std::to_string(f.Layout().Number()));
    FUZZ_CHECK(std::isfinite(f.SampleInterval) && f.SampleInterval > 0, "no sample interval");
    FUZZ_CHECK(f.SeisTraceCount >= 0 && f.AuxTraceCount >= 0 &&
                   std::int64_t{f.SeisTraceCount} + f.AuxTraceCount <= f.TraceCount,
               "seismic and auxiliary counts beyond the trace count");
    // Every trace needs at least its 20-byte header in the file.
    FUZZ_CHECK(static_cast<std::size_t>(f.TraceCount) <= fileSize / 20,
               std::to_string(f.TraceCount) + " traces in " + std::to_string(fileSize) + " bytes");

    const std::size_t rows = f.Rows(), columns = static_cast<std::size_t>(f.TraceCount) + 1;
    FUZZ_CHECK(f.TraceData.size() == rows * columns,
               "trace store of " + std::to_string(f.TraceData.size()) + " floats");
    FUZZ_CHECK(f.TraceInfo.size() == columns,
               "trace index of " + std::to_string(f.TraceInfo.size()));
    // A sample takes at least 3 bytes of the file and a float 4: the store stays within a
    // small multiple of the file, whatever the headers claim.
    FUZZ_CHECK(f.TraceData.capacity() * sizeof(float) <= 4 * fileSize + 64,
               "trace store of " + std::to_string(f.TraceData.capacity() * sizeof(float)) +
                   " bytes for a file of " + std::to_string(fileSize));

    std::vector<bool> seen(columns, false);
    for (std::int32_t t = 1; t <= f.TraceCount; ++t) {
        const TRACEINFO& info = f.TraceInfo[static_cast<std::size_t>(t)];
        const std::string kind(info.Kind, sizeof info.Kind);
        FUZZ_CHECK(kind == "Seis" || kind == "Aux ", "trace kind " + kind);
        FUZZ_CHECK(std::isfinite(info.PeakAmplitude) && info.PeakAmplitude >= 0,
                   "trace " + std::to_string(t) + " peak");
        FUZZ_CHECK(info.ChannelNumber >= 1 && info.ChannelNumber <= f.TraceCount &&
                       !seen[static_cast<std::size_t>(info.ChannelNumber)],
                   "channel number " + std::to_string(info.ChannelNumber));
        seen[static_cast<std::size_t>(info.ChannelNumber)] = true;
        const float* column = f.Trace(t);
        if (!meanRemoved) {
            // The peak belongs to this very column (sorting moves both together).
            FUZZ_CHECK(info.PeakAmplitude == MAXARRAY(column, static_cast<std::int32_t>(rows)),
                       "trace " + std::to_string(t) + " peak is not its samples'");
            FUZZ_CHECK(column[rows - 1] == 0, "trace " + std::to_string(t) + " extra row");
        } else {
            FUZZ_CHECK(std::isfinite(column[rows - 1]), "trace " + std::to_string(t) + " mean");
        }
    }
    for (std::size_t s = 0; s < rows; ++s) FUZZ_CHECK(f.TraceData[s] == 0, "column 0 is used");
    CheckGroups(f);
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("varnel-fuzz-record");
    const std::string& path = file.Write(data, size);
    LoadOptions options;
    options.RemoveMean = size % 2 == 1;  // both ways, decided by the input

    LoadedFile current;
    current.TraceCount = -7;  // a record already on display
    current.Warnings = {"on display"};
    Sink sink;
    const std::int32_t result = LoadInto(current, path, options, sink);
    if (result != 0) {
        FUZZ_CHECK(result == -1, "LoadInto gives " + std::to_string(result));
        FUZZ_CHECK(
            current.TraceCount == -7 && current.Warnings.size() == 1 && current.TraceData.empty(),
            "a rejected file changed the record on display");
        FUZZ_CHECK(!sink.messages.empty() && !sink.messages.back().empty() &&
                       sink.messages.back().find('\n') == std::string::npos,
                   "a rejected file without a one-line reason");
        return;
    }
    // The layouts whose traces carry receivers (SEG-D's common one, SEG-2) remove the mean.
    const bool meanRemoved =
        options.RemoveMean && (current.Layout().Number() == 0 || current.Layout().Number() == 2);
    CheckRecord(current, size, meanRemoved);
    FUZZ_CHECK(sink.progressTotal == current.TraceCount, "progress over the wrong total");
    FUZZ_CHECK(
        ReceiverLines(current).Entries.size() == static_cast<std::size_t>(current.GroupCount() - 1),
        "receiver-line list and groups differ");

    SORTTRACES(current, sink);
    CheckRecord(current, size, meanRemoved);

    // The header window's view of the sorted record: each page trace's own headers, found
    // through its place in the file.
    HeaderRecords headers;
    std::string error;
    FUZZ_CHECK(headers.Open(path, current, error), "the loaded record's headers: " + error);
    FUZZ_CHECK(headers.TraceCount() == current.TraceCount, "header records of another count");
    for (const std::int32_t t : {1, current.TraceCount}) {
        const std::int32_t place = current.TraceInfo[static_cast<std::size_t>(t)].FileTrace;
        FUZZ_CHECK(place >= 1 && place <= current.TraceCount,
                   "trace " + std::to_string(t) + " at file place " + std::to_string(place));
        FUZZ_CHECK(!headers.TraceRecords(place).empty(),
                   "no header records of trace " + std::to_string(place));
    }
}

}  // namespace varnel::fuzz::loader
