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

// A record large enough to be read as two halves side by side, with traces of both kinds
// of head (the auxiliary set with more extension blocks): the same traces, figures and QC
// kinds as the load (LoadAndScan compares them), the spoiled traces in both halves.
TEST(RecordScan, TwoHalvesFindWhatTheLoadFinds) {
    segdwriter::ShotOptions o;
    o.seismicTraces = 600;
    o.samples = 4001;
    o.badTraces = true;
    segdwriter::RecordPlan plan = segdwriter::SyntheticShotPlan(o);
    plan.channelSets[0].extensionBlocks += 2;
    RecordingSink sink;
    const LoadResult r = LoadAndScan(segdwriter::ComposeRecord(plan), sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    const auto counts = TraceQcCounts(r.File);
    EXPECT_EQ(counts[kQcNonFinite], 1);
    EXPECT_GE(counts[kQcClipped], 1);
}

// The scan holds a staging run and one trace for each of its two halves (read side by side)
// whatever the record's size: the same bytes for a record twice as long.
TEST(RecordScan, HoldsOneTraceAtATime) {
    const auto held = [](int traces, int samples, bool twoThreads) {
        loader_test::TempRecord file(
            segdwriter::ComposeRecord(segdwriter::SercelPlan(traces, samples, 1)));
        CollectingSink sink;
        const RecordScan scan = ScanRecord(file.path(), {.TwoThreads = twoThreads}, sink);
        EXPECT_TRUE(scan.Scanned) << scan.Error;
        EXPECT_EQ(scan.Traces.size(), static_cast<std::size_t>(traces + 1));
        return scan.SampleBytesHeld;
    };
    const std::size_t run = std::size_t{1} << 20, column = 2001 * 4 + 300;
    const std::size_t few = held(1200, 2001, true), many = held(2400, 2001, true);
    EXPECT_EQ(few, many);
    EXPECT_LE(many, 2 * (run + column));
    // On one thread: one run and one column.
    EXPECT_LE(held(2400, 2001, false), run + column);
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
