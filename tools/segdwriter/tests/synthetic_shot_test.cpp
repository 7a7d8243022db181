// The synthetic shot: deterministic bytes, the demo's geometry, and content that looks
// like a shot (first breaks move out with offset, amplitudes decay with time).
#include "segdwriter/synthetic_shot.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "segdwriter/segd_writer.h"

namespace segdwriter {
namespace {

// Sized from the map and filled by the plan's generator directly, so explicit per-trace samples
// are bypassed; the plan must have a generator.
std::vector<float> Samples(const RecordPlan& plan, int trace) {
    std::vector<float> out(static_cast<size_t>(MapRecord(plan).samplesPerTrace));
    plan.samples(trace, out);
    return out;
}

double Rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(to - from));
}

// First sample whose size exceeds a tenth of the trace's first-second peak.
size_t FirstBreak(const std::vector<float>& v) {
    // The peak is taken over the first 1000 samples only; the scan then returns the first sample
    // at or above a tenth of it, and an all-zero trace gives 0.
    float peak = 0;
    for (size_t i = 0; i < 1000; ++i) peak = std::max(peak, std::fabs(v[i]));
    size_t i = 0;
    while (std::fabs(v[i]) < 0.1f * peak) ++i;
    return i;
}

TEST(SyntheticShot, DemoIsDeterministicAndSeeded) {
    const std::vector<uint8_t> a = ComposeRecord(DemoShotPlan());
    EXPECT_EQ(a, ComposeRecord(DemoShotPlan()));
    // The same seed gives identical bytes and seed 7 different ones.
    EXPECT_NE(a, ComposeRecord(DemoShotPlan(7)));
    // The same size as the "sercel" case of the record sizes test: 243 traces of 5001 samples with
    // 7 extension blocks.
    EXPECT_EQ(a.size(), 96 + 64 + 1024 + 1024 + 243u * (20 + 7 * 32 + 4 * 5001));
}

TEST(SyntheticShot, DemoGeometry) {
    const RecordPlan plan = DemoShotPlan();
    ASSERT_EQ(plan.channelSets.size(), 2u);
    EXPECT_EQ(plan.channelSets[0].type, kAuxiliary);
    EXPECT_EQ(plan.channelSets[1].channels, 240);
    EXPECT_EQ(plan.manufacturer, 13);
    EXPECT_EQ(MapRecord(plan).samplesPerTrace, 5001);
    const Block first = ExtensionBlock(plan, 3, 1);
    const Block last = ExtensionBlock(plan, 242, 1);
    EXPECT_EQ((first[1] << 8 | first[2]), 300);
    EXPECT_EQ(first[5], 101);
    EXPECT_EQ((last[1] << 8 | last[2]), 303);
    EXPECT_EQ(last[5], 160);
}

TEST(SyntheticShot, ArrivalsMoveOutAndAmplitudesDecay) {
    const RecordPlan plan = DemoShotPlan();
    // Line 301 (traces 63 ... 122): the station next to the source and the line's ends.
    const std::vector<float> near = Samples(plan, 3 + 60 + 29);
    const std::vector<float> far = Samples(plan, 3 + 60 + 0);
    EXPECT_LT(FirstBreak(near), 100u);
    EXPECT_GT(FirstBreak(far), 600u);
    // Samples 300-1300 must carry over thirty times the RMS of samples 3800-4800, yet the late
    // window must not be silent.
    EXPECT_GT(Rms(near, 300, 1300), 30 * Rms(near, 3800, 4800));
    EXPECT_GT(Rms(near, 3800, 4800), 0.0);
}

TEST(SyntheticShot, AuxiliaryTracesAndTheDeadChannel) {
    const RecordPlan plan = DemoShotPlan();
    const std::vector<float> pilot = Samples(plan, 0);
    EXPECT_GT(Rms(pilot, 1000, 3000), 0.0);
    EXPECT_EQ(Rms(pilot, 4100, 5001), 0.0);  // the 4 s sweep is over
    const std::vector<float> breakTrace = Samples(plan, 1);
    // Trace 1 is a spike at the start: sample 0 is over a hundred times sample 200.
    EXPECT_GT(std::fabs(breakTrace[0]), 100 * std::fabs(breakTrace[200]));
    int dead = 0;
    // Among the 240 seismic traces exactly one is all zeros.
    for (int t = 3; t < 243; ++t) dead += Rms(Samples(plan, t), 0, 5001) == 0.0;
    EXPECT_EQ(dead, 1);
}

TEST(SyntheticShot, LargeRecordsSplitIntoChannelSetsOfAtMost9999) {
    ShotOptions o;
    o.seismicTraces = 25000;
    o.samples = 11;
    const RecordPlan plan = SyntheticShotPlan(o);
    // 25000 seismic traces split as 9999, 9999 and 7002 behind the auxiliary set, and 3 auxiliary
    // traces make 25003; 9999 is the most four BCD digits can count.
    ASSERT_EQ(plan.channelSets.size(), 4u);
    EXPECT_EQ(plan.channelSets[3].channels, 25000 - 2 * 9999);
    EXPECT_EQ(plan.traceCount(), 25003);
}

}  // namespace
}  // namespace segdwriter
