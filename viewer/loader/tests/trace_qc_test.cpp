// Trace QC: each trace's kind from its samples, and the record's noisy and weak traces
// against the median RMS of their kind.
#include "loader/trace_qc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fields/record_field.h"
#include "loader/loader.h"
#include "loader_testing.h"
#include "segd/sample_convert.h"
#include "segdwriter/synthetic_shot.h"

namespace varnel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(TraceQc, KindOfOneTrace) {
    const struct {
        std::vector<float> samples;
        TraceQcKind kind;
    } cases[] = {
        {{0, 0, 0, 0}, kQcDead},
        {{1, kNaN, 2, 0}, kQcNonFinite},
        {{kNaN, kNaN}, kQcNonFinite},
        {{1, -kInf, 2}, kQcNonFinite},
        {{0, 1, 5, 5, 5, 5, 5, 2, -1}, kQcClipped},  // five at the top
        {{0, 1, 5, 5, 5, 5, 2, -1}, kQcGood},        // four are not enough
        {{3, -7, -7, -7, -7, -7, 2}, kQcClipped},    // at the bottom
        {{5, 5, 5, 1, 5, 5, 5, 0}, kQcGood},         // runs broken up
        {{1, 2, 2, 2, 2, 2, 9, 0}, kQcGood},         // a run below the extreme
        {{0.5f, -0.25f, 0.1f, 0.3f}, kQcGood},
        // Longer traces, measured eight samples at a time: a run across two such steps, a
        // run in the samples after the last step, a bad sample first or in the middle.
        {{1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 2, 1, 0, -1, -2, -3, 0}, kQcClipped},
        {{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, -4, -4, -4, -4, -4}, kQcClipped},
        {{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, -4, -4, -4, -4, -3}, kQcGood},
        {{kNaN, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0}, kQcNonFinite},
        {{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, kInf, 4, 5, 6, 7, 8, 0}, kQcNonFinite},
        {{3, 3, 3, 3, 3, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}, kQcGood},  // a run below
    };
    for (const auto& c : cases) {
        double rms = -1;
        EXPECT_EQ(
            ClassifySamples(c.samples.data(), static_cast<std::int32_t>(c.samples.size()), rms),
            c.kind)
            << ::testing::PrintToString(c.samples);
        EXPECT_TRUE(std::isfinite(rms));
    }
    // The peak the loader takes from the same pass is MAXARRAY's.
    for (const auto& c : cases) {
        const SampleFigures f =
            MeasureSamples(c.samples.data(), static_cast<std::int32_t>(c.samples.size()));
        if (c.kind != kQcNonFinite)
            EXPECT_EQ(f.Peak(),
                      MAXARRAY(c.samples.data(), static_cast<std::int32_t>(c.samples.size())));
        else
            EXPECT_LT(f.Peak(), 0);  // the loader asks MAXARRAY
    }
    double rms = 0;
    const float level[] = {3, -3, 3, -3};
    ClassifySamples(level, 4, rms);
    EXPECT_DOUBLE_EQ(rms, 3);
}

// A synthetic shot whose writer spoiled five traces: each is found as what it is, little
// else is flagged, and sorting carries the kinds along.
TEST(TraceQc, SpoiledTracesOfARecord) {
    segdwriter::ShotOptions o;
    o.seismicTraces = 240;
    o.samples = 2001;
    o.sampleIntervalUs = 2000;
    o.badTraces = true;
    const LoadResult r = loader_test::Load(segdwriter::SyntheticShotPlan(o));
    ASSERT_TRUE(r.Loaded) << r.Error;
    const LoadedFile& f = r.File;
    const auto at = [&](segdwriter::BadTrace kind) {
        const std::int32_t t = o.auxTraces + segdwriter::BadTraceIndex(kind, o.seismicTraces) + 1;
        return f.TraceInfo[static_cast<std::size_t>(t)].QcKind;
    };
    EXPECT_EQ(at(segdwriter::BadTrace::kNaN), kQcNonFinite);
    EXPECT_EQ(at(segdwriter::BadTrace::kDead), kQcDead);
    EXPECT_EQ(at(segdwriter::BadTrace::kClipped), kQcClipped);
    EXPECT_EQ(at(segdwriter::BadTrace::kNoisy), kQcNoisy);
    EXPECT_EQ(at(segdwriter::BadTrace::kWeak), kQcWeak);
    const auto counts = TraceQcCounts(f);
    EXPECT_EQ(counts[kQcNonFinite], 1);
    EXPECT_EQ(counts[kQcDead], 2);  // and the writer's dead channel
    EXPECT_EQ(counts[kQcClipped], 1);
    EXPECT_EQ(counts[kQcNoisy], 1);
    // The spoiled one, the time break beside the pilot and the two far corners of the patch.
    EXPECT_EQ(counts[kQcWeak], 4);
    EXPECT_EQ(counts[kQcGood], f.TraceCount - 9);

    LoadedFile sorted = r.File;
    loader_test::RecordingSink sink;
    SORTTRACES(sorted, sink);
    EXPECT_EQ(TraceQcCounts(sorted), counts);
    for (std::int32_t t = 1; t <= sorted.TraceCount; ++t) {
        const TRACEINFO& info = sorted.TraceInfo[static_cast<std::size_t>(t)];
        EXPECT_EQ(info.QcKind, f.TraceInfo[static_cast<std::size_t>(info.FileTrace)].QcKind);
    }
}

// Noisy and weak compare a trace with the median of its own kind: a loud auxiliary trace
// beside quiet seismic ones is neither.
TEST(TraceQc, NoisyAndWeakAgainstTheMedianOfTheirKind) {
    LoadedFile f;
    f.SamplesPerTrace = 4;
    f.TraceCount = 8;
    f.TraceData.assign(f.Rows() * 9, 0.0f);
    f.TraceInfo.assign(9, TRACEINFO{});
    const float levels[] = {0, 100, 100, 1, 1, 1, 5, 0.2f, 1};  // traces 1, 2 auxiliary
    for (std::int32_t t = 1; t <= 8; ++t) {
        SetField(f.TraceInfo[t].Kind, t <= 2 ? "Aux" : "Seis");
        for (int i = 0; i < 4; ++i) f.Trace(t)[i] = i % 2 ? levels[t] : -levels[t];
    }
    ClassifyTraces(f);
    const std::int32_t expected[] = {0,       kQcGood,  kQcGood, kQcGood, kQcGood,
                                     kQcGood, kQcNoisy, kQcWeak, kQcGood};
    for (std::int32_t t = 1; t <= 8; ++t) EXPECT_EQ(f.TraceInfo[t].QcKind, expected[t]) << t;
}

}  // namespace
}  // namespace varnel
