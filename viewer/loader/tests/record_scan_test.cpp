// The record scan (record_scan.h): the loader's findings trace by trace in bounded memory.
// That it accepts and rejects files as the load does is checked beside the load's own bad
// input cases (loader_testing.h, LoadAndScan).
#include "loader/record_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/loader.h"
#include "loader/trace_qc.h"
#include "loader_testing.h"
#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

namespace varnel {
namespace {

using loader_test::LoadAndScan;
using loader_test::RecordingSink;

// Spoiled shots in every sample format and layout: the scan's QC kinds are the load's (the
// check is in LoadAndScan), and each spoiled trace is found as what it is.
TEST(RecordScan, SpoiledTracesFoundAsTheLoadFindsThem) {
    struct Case {
        const char* name;
        segdwriter::Layout layout;
        std::uint16_t format;
    };
    const Case cases[] = {
        {"floats", segdwriter::Layout::kExtendedLength, segdwriter::kFormatFloat},
        {"24-bit integers", segdwriter::Layout::kExtendedLength, segdwriter::kFormatInt24},
        {"32-bit integers", segdwriter::Layout::kExtendedLength, segdwriter::kFormatInt32},
        {"maker 77", segdwriter::Layout::kMaker77, segdwriter::kFormatFloat},
        {"I/O System Two", segdwriter::Layout::kIoSystemTwo, segdwriter::kFormatFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        segdwriter::ShotOptions o;
        o.seismicTraces = 120;
        o.samples = 1001;
        o.sampleIntervalUs = 2000;
        o.layout = c.layout;
        o.formatCode = c.format;
        o.badTraces = true;
        RecordingSink sink;
        const LoadResult r =
            LoadAndScan(segdwriter::ComposeRecord(segdwriter::SyntheticShotPlan(o)), sink);
        ASSERT_TRUE(r.Loaded) << r.Error;
        const auto counts = TraceQcCounts(r.File);
        // Integer formats hold the NaN trace as zeros: dead.
        const bool floats = c.format == segdwriter::kFormatFloat;
        EXPECT_EQ(counts[kQcNonFinite], floats ? 1 : 0);
        EXPECT_GE(counts[kQcDead], floats ? 1 : 2);
        EXPECT_GE(counts[kQcClipped], 1);
        EXPECT_GE(counts[kQcNoisy], 1);
        EXPECT_GE(counts[kQcWeak], 1);
    }
}

// The scan holds two staging runs (the one converted, the one read ahead) and one trace
// whatever the record's size: the same bytes for a record ten times as long.
TEST(RecordScan, HoldsOneTraceAtATime) {
    const auto held = [](int traces, int samples) {
        loader_test::TempRecord file(
            segdwriter::ComposeRecord(segdwriter::SercelPlan(traces, samples, 1)));
        CollectingSink sink;
        const RecordScan scan = ScanRecord(file.path(), {}, sink);
        EXPECT_TRUE(scan.Scanned) << scan.Error;
        EXPECT_EQ(scan.Traces.size(), static_cast<std::size_t>(traces + 1));
        return scan.SampleBytesHeld;
    };
    const std::size_t few = held(200, 2001), many = held(2000, 2001);
    EXPECT_EQ(few, many);
    // Two runs of whole traces (at most 1 MB each) and one column.
    EXPECT_LE(many, 2 * (std::size_t{1} << 20) + 2 * (2001 * 4 + 300));
}

// The facts `varnel info` prints come with the scan, and a scan without QC reads no samples.
TEST(RecordScan, FactsOfTheRecord) {
    loader_test::TempRecord file(segdwriter::ComposeRecord(segdwriter::DemoShotPlan()));
    CollectingSink sink;
    const RecordScan scan = ScanRecord(file.path(), {.TraceQc = false}, sink);
    ASSERT_TRUE(scan.Scanned) << scan.Error;
    EXPECT_EQ(scan.Facts.File, file.path());
    EXPECT_EQ(scan.Facts.TraceCount, 243);
    EXPECT_EQ(scan.Facts.AuxTraceCount, 3);
    EXPECT_EQ(scan.Facts.SamplesPerTrace, 5001);
    EXPECT_FLOAT_EQ(scan.Facts.SampleIntervalMs, 1);
    EXPECT_DOUBLE_EQ(scan.Facts.RecordLengthMs, 5000);
    EXPECT_FALSE(scan.Facts.RecordTime.empty());
    EXPECT_EQ(scan.File.GroupCount(), 5);    // the auxiliary traces and four lines
    EXPECT_LT(scan.SampleBytesHeld, 4096u);  // the trace headers only
}

}  // namespace
}  // namespace varnel
