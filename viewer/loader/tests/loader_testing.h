// Helpers for the loader tests: records from the independent record writer written to
// temporary files, and a sink that remembers what a load showed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "loader/record_scan.h"
#include "segdwriter/segd_writer.h"

namespace loader_test {

struct RecordingSink : varnel::LoadSink {
    std::vector<std::string> messages;
    std::vector<std::int32_t> steps;
    std::int32_t progressTotal = -1;
    bool progressEnded = false;

    void Message(const std::string& text) override { messages.push_back(text); }
    void ProgressStart(std::int32_t total) override { progressTotal = total; }
    void ProgressStep(std::int32_t done) override { steps.push_back(done); }
    void ProgressEnd() override { progressEnded = true; }
};

// A file under the test's temporary folder holding `bytes`; removed with the object.
class TempRecord {
  public:
    explicit TempRecord(const std::vector<std::uint8_t>& bytes) {
        static std::atomic<int> serial{0};
        path_ = (std::filesystem::path(testing::TempDir()) /
                 ("varnel_loader_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) +
                  ".segd"))
                    .string();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~TempRecord() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline varnel::LoadResult Load(const std::vector<std::uint8_t>& bytes, RecordingSink& sink,
                               const varnel::LoadOptions& options = {}) {
    TempRecord file(bytes);
    return varnel::LoadRecord(file.path(), options, sink);
}

inline varnel::LoadResult Load(const segdwriter::RecordPlan& plan,
                               const varnel::LoadOptions& options = {}) {
    RecordingSink sink;
    return Load(segdwriter::ComposeRecord(plan), sink, options);
}

// Loads `bytes` and scans them both ways (record_scan.h): the scans accept or reject the
// file as the load does, with the same reason and messages, and find what it finds: the
// same facts and index entries, and with trace QC the same kinds and peaks. The load's
// result, for the caller's own checks.
inline varnel::LoadResult LoadAndScan(const std::vector<std::uint8_t>& bytes, RecordingSink& sink) {
    TempRecord file(bytes);
    varnel::LoadResult r = varnel::LoadRecord(file.path(), {}, sink);
    for (const bool qc : {true, false}) {
        SCOPED_TRACE(qc ? "scan" : "scan without QC");
        varnel::CollectingSink scanSink;
        const varnel::RecordScan scan = varnel::ScanRecord(file.path(), {.TraceQc = qc}, scanSink);
        EXPECT_EQ(scan.Scanned, r.Loaded);
        EXPECT_EQ(scan.Error, r.Error);
        EXPECT_EQ(scanSink.Messages, sink.messages);
        if (!r.Loaded || !scan.Scanned) continue;
        const varnel::LoadedFile& f = r.File;
        EXPECT_EQ(scan.Facts.TraceCount, f.TraceCount);
        EXPECT_EQ(scan.Facts.SeisTraceCount, f.SeisTraceCount);
        EXPECT_EQ(scan.Facts.AuxTraceCount, f.AuxTraceCount);
        EXPECT_EQ(scan.Facts.SamplesPerTrace, f.SamplesPerTrace);
        EXPECT_EQ(scan.Facts.Warnings, f.Warnings);
        EXPECT_EQ(scan.File.GroupCount(), f.GroupCount());
        EXPECT_TRUE(scan.File.TraceData.empty());
        EXPECT_EQ(scan.Traces.size(), static_cast<std::size_t>(f.TraceCount));
        for (const varnel::ScannedTrace& t : scan.Traces) {
            const varnel::TRACEINFO& info = f.TraceInfo[static_cast<std::size_t>(t.Trace)];
            SCOPED_TRACE("trace " + std::to_string(t.Trace));
            EXPECT_EQ(t.ChannelSet, info.ChannelSet);
            EXPECT_EQ(t.Channel, info.HeaderTraceNumber);
            EXPECT_EQ(t.Line, info.LineNumber);
            EXPECT_EQ(t.Point, info.PointNumber);
            EXPECT_EQ(t.Seismic, info.IsSeismic());
            EXPECT_EQ(t.QcKind, qc ? info.QcKind : 0);
            EXPECT_EQ(t.Peak, qc ? info.PeakAmplitude : 0.0f);
        }
    }
    return r;
}

inline std::string Kind(const varnel::TRACEINFO& info) { return std::string(info.Kind, 4); }

}  // namespace loader_test
