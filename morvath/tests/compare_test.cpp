#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

#include "synthetic_traces.h"

namespace {

using morvath_test::Cosine;
using morvath_test::Sweep;

constexpr float kUntouched = -12345.0f;

// Outputs of one comparison, sized generously and filled with a marker.
struct Comparison {
    int32_t windows = 0;
    std::vector<float> phaseAB, phaseAC, freqA, harmA, freqB, harmB, freqC, harmC;
    COMPARERESULT result;
    Comparison() {
        for (auto* v : {&phaseAB, &phaseAC, &freqA, &harmA, &freqB, &harmB, &freqC, &harmC}) {
            v->assign(200, kUntouched);
        }
        float* fields = &result.StepSeconds;
        for (int i = 0; i < 22; ++i) fields[i] = kUntouched;
    }
};

Comparison CompareTwo(const std::vector<float>& a, const std::vector<float>& b, int32_t n, float dt,
                      int32_t lengthMs = 0, int32_t edgeMs = 0) {
    Comparison c;
    c.windows =
        COMPARE2TRACES(a.data(), b.data(), n, dt, lengthMs, edgeMs, c.phaseAB.data(),
                       c.freqA.data(), c.harmA.data(), c.freqB.data(), c.harmB.data(), &c.result);
    return c;
}

Comparison CompareThree(const std::vector<float>& a, const std::vector<float>& b,
                        const std::vector<float>& c3, int32_t n, float dt) {
    Comparison c;
    c.windows = COMPARE3TRACES(a.data(), b.data(), c3.data(), n, dt, 0, 0, c.phaseAB.data(),
                               c.phaseAC.data(), c.freqA.data(), c.harmA.data(), c.freqB.data(),
                               c.harmB.data(), c.freqC.data(), c.harmC.data(), &c.result);
    return c;
}

// Trace A of the sensor tests: a 10 to 80 Hz sweep over 4 s at 1 ms.
constexpr int32_t kN = 4000;
constexpr float kDt = 0.001f;
std::vector<float> SweepDelayed(double seconds) { return Sweep(kN + 1, kDt, 10, 80, 4.0, seconds); }

TEST(CompareTraces, TraceWithItself) {
    // 62.5 Hz with half as much of its second harmonic.
    std::vector<float> trace = Cosine(1001, 0.001, 62.5);
    const std::vector<float> second = Cosine(1001, 0.001, 125, 0.3, 0.5);
    for (std::size_t i = 0; i < trace.size(); ++i) trace[i] += second[i];

    const Comparison c = CompareTwo(trace, trace, 1000, 0.001f);
    ASSERT_EQ(c.windows, 20);
    const COMPARERESULT& r = c.result;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(c.phaseAB[i], 0.0f) << i;
    EXPECT_NE(c.phaseAB[20], 0.0f);  // the last window keeps B's own phase
    EXPECT_EQ(c.phaseAB[21], kUntouched);
    EXPECT_FLOAT_EQ(r.StepSeconds, 0.05f);
    EXPECT_EQ(r.PhaseSlopeAB, 0.0f);
    EXPECT_EQ(r.PhaseInterceptAB, 0.0f);
    EXPECT_EQ(r.ShiftBUs, 0.0f);
    EXPECT_EQ(c.freqA, c.freqB);
    EXPECT_EQ(c.harmA, c.harmB);
    EXPECT_FLOAT_EQ(r.FreqStartA, 62.5f);
    EXPECT_FLOAT_EQ(r.FreqEndA, 62.5f);
    EXPECT_NEAR(r.FreqDriftA, 0.0f, 1e-4);
    EXPECT_EQ(r.FreqStartA, r.FreqStartB);
    EXPECT_EQ(r.FreqEndA, r.FreqEndB);
    EXPECT_EQ(r.FreqDriftA, r.FreqDriftB);
    EXPECT_NEAR(r.HarmMeanA, 50.0, 1.0);  // 100 H / P
    EXPECT_NEAR(r.HarmMaxA, 50.0, 1.0);
    EXPECT_EQ(r.HarmMeanA, r.HarmMeanB);
    EXPECT_EQ(r.HarmMaxA, r.HarmMaxB);
    // Two traces: ShiftCUs untouched, the other C fields 0.
    EXPECT_EQ(r.ShiftCUs, kUntouched);
    for (float f : {r.PhaseSlopeAC, r.PhaseInterceptAC, r.FreqDriftC, r.FreqStartC, r.FreqEndC,
                    r.HarmMeanC, r.HarmMaxC}) {
        EXPECT_EQ(f, 0.0f);
    }
}

TEST(CompareTraces, SweepDelayedBy500Microseconds) {
    // B lags A by 500 us: B's phase falls behind A's by 360 f tau degrees, so the shift of B
    // against A comes out negative; B ahead of A gives it positive.
    const std::vector<float> a = SweepDelayed(0);
    const Comparison lagging = CompareTwo(a, SweepDelayed(0.0005), kN, kDt);
    ASSERT_EQ(lagging.windows, 80);
    EXPECT_NEAR(lagging.result.ShiftBUs, -500.0, 5.0);
    const Comparison leading = CompareTwo(a, SweepDelayed(-0.0005), kN, kDt);
    EXPECT_NEAR(leading.result.ShiftBUs, 500.0, 5.0);

    // The frequency lines follow the sweep: 17.5 Hz/s from 10 Hz at window 1 (t = 0) to
    // 80 Hz at window nw+1 (t = 4 s).
    const COMPARERESULT& r = lagging.result;
    EXPECT_NEAR(r.FreqDriftA, 17.5, 0.3);
    EXPECT_NEAR(r.FreqStartA, 10.0, 1.0);
    EXPECT_NEAR(r.FreqEndA, 80.0, 1.0);
    EXPECT_NEAR(r.FreqDriftB, 17.5, 0.3);
}

TEST(CompareTraces, ThreeSensors) {
    const std::vector<float> a = SweepDelayed(0), b = SweepDelayed(0.0005),
                             c = SweepDelayed(-0.00025);
    const Comparison three = CompareThree(a, b, c, kN, kDt);
    const Comparison two = CompareTwo(a, b, kN, kDt);
    ASSERT_EQ(three.windows, 80);
    const COMPARERESULT& r = three.result;
    EXPECT_NEAR(r.ShiftBUs, -500.0, 5.0);
    EXPECT_NEAR(r.ShiftCUs, 250.0, 5.0);
    EXPECT_EQ(three.phaseAB, two.phaseAB);
    EXPECT_EQ(r.ShiftBUs, two.result.ShiftBUs);
    EXPECT_GT(r.PhaseInterceptAC, r.PhaseInterceptAB);
    EXPECT_NEAR(r.FreqDriftC, 17.5, 0.3);
    EXPECT_NEAR(r.FreqStartC, 10.0, 1.0);
    EXPECT_NEAR(r.FreqEndC, 80.0, 1.0);
    EXPECT_NE(three.freqC[40], kUntouched);
    EXPECT_EQ(three.freqC[81], kUntouched);
}

TEST(CompareTraces, DegenerateInputsGiveZeros) {
    // Too short for a window (nw = 0), and silent traces (no frequency at the middle
    // window): no division by zero.
    const std::vector<float> tone = Cosine(1001, 0.001, 125), silence(1001, 0.0f);
    const Comparison shortTrace = CompareTwo(tone, tone, 20, 0.001f);
    const Comparison silent = CompareTwo(silence, silence, 1000, 0.001f);
    EXPECT_EQ(shortTrace.windows, 0);
    EXPECT_EQ(silent.windows, 20);
    for (const Comparison* c : {&shortTrace, &silent}) {
        const COMPARERESULT& r = c->result;
        for (float f : {r.ShiftBUs, r.PhaseSlopeAB, r.PhaseInterceptAB, r.FreqDriftA, r.FreqStartA,
                        r.FreqEndA, r.HarmMeanA, r.HarmMaxA}) {
            EXPECT_EQ(f, 0.0f);
        }
        EXPECT_EQ(c->phaseAB[0], 0.0f);
        EXPECT_EQ(c->freqA[0], 0.0f);
    }
    EXPECT_EQ(shortTrace.phaseAB[1], kUntouched);
}

}  // namespace
