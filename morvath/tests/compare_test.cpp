#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

#include "reference_dft.h"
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
    // Window 20 too holds the difference, not B's own phase.
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(c.phaseAB[i], 0.0f) << i;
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

// count samples of a sine of f hertz delayed by delay seconds.
std::vector<float> Tone(int32_t count, double dt, double f, double delay = 0) {
    std::vector<float> v(count);
    for (int32_t i = 0; i < count; ++i) {
        v[i] = static_cast<float>(std::sin(2 * morvath_test::kPi * f * (i * dt - delay)));
    }
    return v;
}

// The shift a phase measurement can give for a delay: the phase difference -360 f delay taken
// within -180 ... 180, over the frequency of the line the tone is rounded to.
double ExpectedShiftUs(double f, double delay, double dt) {
    const double lineHz = std::nearbyint(f * 1024 * dt) / (1024 * dt);
    return 1e6 * std::remainder(-360.0 * f * delay, 360.0) / (360.0 * lineHz);
}

TEST(CompareTraces, ShiftOfADelayedToneUpToHalfAPeriod) {
    // 2 s tones; B delayed against A by up to just under half a period (16.1 ms at 31 Hz).
    // Beyond half a period the shift is off by a whole period (20 ms at 31 Hz reads +12 ms).
    const struct {
        double f, delay, dt;
    } cases[] = {
        {31, 0.0032, 0.001}, {31, 0.005, 0.001},  {31, 0.016, 0.001}, {60, 0.002, 0.001},
        {31, -0.010, 0.001}, {31, 0.0032, 0.002}, {45, 0.011, 0.002}, {31, 0.020, 0.001},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<int32_t>(std::lround(2.0 / c.dt));
        const std::vector<float> a = Tone(n + 1, c.dt, c.f), b = Tone(n + 1, c.dt, c.f, c.delay);
        const Comparison r = CompareTwo(a, b, n, static_cast<float>(c.dt));
        ASSERT_EQ(r.windows, 40);
        const double expected = ExpectedShiftUs(c.f, c.delay, c.dt);
        EXPECT_NEAR(r.result.ShiftBUs, expected, 2e-3 * std::fabs(expected) + 2)
            << c.f << " Hz, " << c.delay * 1e3 << " ms";
        if (std::fabs(c.delay * c.f) < 0.5) {  // within half a period: the delay itself
            EXPECT_NEAR(r.result.ShiftBUs, -1e6 * c.delay, 0.017 * 1e6 * std::fabs(c.delay));
        }
        const double degrees = std::remainder(-360.0 * c.f * c.delay, 360.0);
        EXPECT_NEAR(r.result.PhaseInterceptAB, degrees, 0.5) << c.f << " Hz";
        EXPECT_NEAR(r.result.PhaseSlopeAB, 0.0, 0.01) << c.f << " Hz";
        for (int k = 7; k <= 33; ++k) {  // the fitted windows
            ASSERT_NEAR(morvath_test::AngleBetween(r.phaseAB[k], degrees), 0.0, 0.5)
                << c.f << " Hz, window " << k;
        }
    }
}

TEST(CompareTraces, ReversedSensorIsHalfATurn) {
    // B = -A: a phase difference of 180 degrees in every window, for a tone and a sweep.
    const std::vector<float> tone = Tone(2001, 0.001, 31), sweep = SweepDelayed(0);
    for (const std::vector<float>* a : {&tone, &sweep}) {
        std::vector<float> b = *a;
        for (float& v : b) v = -v;
        const auto n = static_cast<int32_t>(a->size()) - 1;
        const Comparison r = CompareTwo(*a, b, n, kDt);
        for (int k = 1; k <= r.windows; ++k) {
            if (r.freqA[k] > 0) {  // a window holding data
                ASSERT_NEAR(std::fabs(r.phaseAB[k]), 180.0, 0.5) << "window " << k;
            }
        }
        EXPECT_NEAR(std::fabs(r.result.PhaseInterceptAB), 180.0, 0.5);
        EXPECT_NEAR(r.result.PhaseSlopeAB, 0.0, 0.01);
    }
}

TEST(CompareTraces, IdenticalTracesWithFewWindows) {
    // One, two and three windows: no shift, no phase difference, and a drift only from two
    // windows on (one window gives a flat line through its frequency).
    for (int32_t n : {50, 100, 150}) {
        const std::vector<float> a = Tone(n + 1, 0.001, 31.25);
        const Comparison two = CompareTwo(a, a, n, 0.001f);
        const Comparison three = CompareThree(a, a, a, n, 0.001f);
        ASSERT_EQ(two.windows, n / 50);
        for (const Comparison* c : {&two, &three}) {
            EXPECT_EQ(c->result.ShiftBUs, 0.0f) << n;
            EXPECT_EQ(c->result.PhaseInterceptAB, 0.0f) << n;
            for (int k = 0; k <= c->windows; ++k) EXPECT_EQ(c->phaseAB[k], 0.0f) << k;
        }
        EXPECT_EQ(three.result.ShiftCUs, 0.0f) << n;
        if (n == 50) {
            EXPECT_EQ(two.result.FreqDriftA, 0.0f);
            EXPECT_EQ(two.result.FreqStartA, two.freqA[1]);
            EXPECT_EQ(two.result.FreqEndA, two.freqA[1]);
        }
    }
}

TEST(CompareTraces, ClearedEdgesTakeNoPartInTheFits) {
    // The 4 s sweep with B 500 us late: however many windows edgeMs clears, the shift, the
    // drift and the frequency line stay those of the sweep.
    const std::vector<float> a = SweepDelayed(0), b = SweepDelayed(0.0005);
    for (int32_t edgeMs : {0, 300, 400, 600, 1000, 1500}) {
        const Comparison c = CompareTwo(a, b, kN, kDt, 0, edgeMs);
        ASSERT_EQ(c.windows, 80);
        const COMPARERESULT& r = c.result;
        EXPECT_NEAR(r.ShiftBUs, -500.0, 5.0) << edgeMs;
        EXPECT_NEAR(r.FreqDriftA, 17.5, 0.3) << edgeMs;
        EXPECT_NEAR(r.FreqStartA, 10.0, 1.0) << edgeMs;
        EXPECT_NEAR(r.FreqEndA, 80.0, 1.0) << edgeMs;
        const int edge = static_cast<int>(std::nearbyint(edgeMs / 50.0));
        if (edge > 0) {
            EXPECT_EQ(c.phaseAB[edge], 0.0f) << edgeMs;
            EXPECT_EQ(c.phaseAB[80 - edge], 0.0f) << edgeMs;
        }
    }
    // On 2 s, edges of 400 and 600 ms reach into the windows the line is fitted over.
    const std::vector<float> shortA = Sweep(2001, kDt, 10, 80, 4.0),
                             shortB = Sweep(2001, kDt, 10, 80, 4.0, 0.0005);
    for (int32_t edgeMs : {400, 600}) {
        EXPECT_NEAR(CompareTwo(shortA, shortB, 2000, kDt, 0, edgeMs).result.ShiftBUs, -500.0, 10.0)
            << edgeMs;
    }
}

TEST(CompareTraces, SampleThatIsNotANumberWritesNothing) {
    const std::vector<float> a = SweepDelayed(0);
    std::vector<float> b = SweepDelayed(0.0005);
    b[2000] = NAN;
    const Comparison two = CompareTwo(a, b, kN, kDt);
    const Comparison three = CompareThree(a, a, b, kN, kDt);
    for (const Comparison* c : {&two, &three}) {
        EXPECT_EQ(c->windows, -1);
        EXPECT_EQ(c->freqA, std::vector<float>(200, kUntouched));
        EXPECT_EQ(c->phaseAB, std::vector<float>(200, kUntouched));
        EXPECT_EQ(c->result.StepSeconds, kUntouched);
        EXPECT_EQ(c->result.ShiftBUs, kUntouched);
    }
}

}  // namespace
