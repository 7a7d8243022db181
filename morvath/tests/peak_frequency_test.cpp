#include "peak_frequency.h"

#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

#include "synthetic_traces.h"

namespace {

using morvath_test::Cosine;

struct Analysis {
    int32_t windows = 0;
    std::vector<float> phase, frequency, harmonics;
};

using Analyser = int32_t (*)(const float*, int32_t, float, int32_t, int32_t, float*, float*,
                             float*);

Analysis AnalyseTrace(Analyser analyse, const std::vector<float>& trace, int32_t n, float dt,
                      int32_t lengthMs = 0, int32_t edgeMs = 0) {
    Analysis a;
    a.phase.assign(64, -1);
    a.frequency.assign(64, -1);
    a.harmonics.assign(64, -1);
    a.windows = analyse(trace.data(), n, dt, lengthMs, edgeMs, a.phase.data(), a.frequency.data(),
                        a.harmonics.data());
    return a;
}

TEST(GetIpfd, ToneAt125HzEvery50Samples) {
    // 125 Hz at 1 ms is line 128 of the 1024-point transform. Window k is centred on sample
    // 50(k-1), a quarter period further each time: its phase advances by 90 degrees from 45.
    const std::vector<float> tone = Cosine(1001, 0.001, 125);
    const Analysis a = AnalyseTrace(GETIPFD, tone, 1000, 0.001f);
    ASSERT_EQ(a.windows, 20);
    EXPECT_EQ(a.frequency[0], -1.0f);  // element 0 belongs to no window
    for (int k = 1; k <= 20; ++k) {
        EXPECT_FLOAT_EQ(a.frequency[k], 125.0f) << k;
        if (k > 2 && k < 20) {  // windows 1, 2 and 20 reach past the trace's ends
            EXPECT_LT(a.harmonics[k], 0.1) << k;
        }
        if (k > 1) {
            EXPECT_NEAR(a.phase[k], std::fmod(45.0 + 90.0 * (k - 1), 360.0), 0.5) << k;
        }
    }

    // The comparisons' variant: four-quadrant phase at the window centre, where the cosine's
    // phase is 360 * 125 Hz * 50 ms * (k-1) = 90 (k-1) degrees; element 0 set.
    const Analysis c = AnalyseTrace(GETIPFDCOMPARE, tone, 1000, 0.001f);
    ASSERT_EQ(c.windows, 20);
    EXPECT_EQ(c.frequency[0], 0.0f);
    EXPECT_EQ(c.phase[0], 0.0f);
    for (int k = 2; k <= 20; ++k) {
        EXPECT_NEAR(std::remainder(c.phase[k] - 90.0 * (k - 1), 360.0), 0.0, 0.5) << k;
        EXPECT_GT(c.phase[k], -180.0f);
        EXPECT_LE(c.phase[k], 180.0f);
        EXPECT_EQ(c.frequency[k], a.frequency[k]);
    }
}

TEST(GetIpfd, PhaseOriginIs511SamplesBeforeTheCentre) {
    // A cosine on line j (f = j/(1024 dt)) with phase p at the centre c of a window reads
    // p - 360 f 511 dt there, modulo 360 (the documented origin), for several lines.
    const float dt = 0.002f;
    for (int line : {30, 45, 77}) {
        const double f = line / (1024.0 * dt), p = 0.7;
        // Phase p at sample 500, the centre of window 21 (step 25 samples).
        std::vector<float> trace(1001);
        for (int i = 0; i <= 1000; ++i) {
            trace[i] = static_cast<float>(std::cos(2 * morvath_test::kPi * f * (i - 500) * dt + p));
        }
        const Analysis a = AnalyseTrace(GETIPFD, trace, 1000, dt);
        ASSERT_EQ(a.windows, 40);
        EXPECT_FLOAT_EQ(a.frequency[21], static_cast<float>(f)) << line;
        const double expected = p * 180 / morvath_test::kPi - 360.0 * f * 511 * dt;
        EXPECT_NEAR(std::remainder(a.phase[21] - expected, 360.0), 0.0, 0.05) << line;
    }
}

TEST(GetIpfd, HarmonicContent) {
    // 62.5 Hz (line 64) with half as much of its second harmonic (line 128).
    std::vector<float> trace = Cosine(1001, 0.001, 62.5);
    const std::vector<float> second = Cosine(1001, 0.001, 125, 0, 0.5);
    for (std::size_t i = 0; i < trace.size(); ++i) trace[i] += second[i];
    const Analysis a = AnalyseTrace(GETIPFD, trace, 1000, 0.001f);
    const Analysis c = AnalyseTrace(GETIPFDCOMPARE, trace, 1000, 0.001f);
    for (int k = 3; k < 20; ++k) {
        EXPECT_FLOAT_EQ(a.frequency[k], 62.5f);
        EXPECT_NEAR(a.harmonics[k], 100.0 * 0.5 / 1.5, 0.5) << k;  // 100 H / (H + P)
        EXPECT_NEAR(c.harmonics[k], 100.0 * 0.5, 0.5) << k;        // 100 H / P
    }
}

TEST(GetIpfd, LengthAndEdges) {
    const std::vector<float> tone = Cosine(1001, 0.001, 125);
    // lengthMs replaces the sample count; edgeMs 100 clears two windows at each end plus
    // element 0.
    const Analysis a = AnalyseTrace(GETIPFD, tone, 1000, 0.001f, 500, 100);
    ASSERT_EQ(a.windows, 10);
    for (int k = 0; k <= 10; ++k) {
        const bool cleared = k <= 2 || k >= 8;
        EXPECT_EQ(a.frequency[k] == 0.0f && a.phase[k] == 0.0f && a.harmonics[k] == 0.0f, cleared)
            << k;
    }
    EXPECT_EQ(a.frequency[11], -1.0f);  // nothing past window nw
    // An edge wider than the whole analysis clears every window and nothing beyond.
    const Analysis wide = AnalyseTrace(GETIPFD, tone, 1000, 0.001f, 200, 2000);
    ASSERT_EQ(wide.windows, 4);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(wide.frequency[k], 0.0f);
    EXPECT_EQ(wide.frequency[5], -1.0f);
}

TEST(GetIpfd, LengthPastTheTraceReadsOnlyTheTrace) {
    // Samples 0 ... 500 are a 125 Hz tone; the values after them, which the caller did not
    // hand over as samples, are a loud 250 Hz tone and must not be read.
    std::vector<float> buffer = Cosine(1001, 0.001, 250, 0, 100);
    const std::vector<float> tone = Cosine(501, 0.001, 125);
    std::copy(tone.begin(), tone.end(), buffer.begin());
    const Analysis a = AnalyseTrace(GETIPFD, buffer, 500, 0.001f, 1000);
    ASSERT_EQ(a.windows, 20);
    for (int k = 1; k <= 20; ++k) {
        const int64_t firstRead = 50 * (k - 1) - 63, lastRead = 50 * (k - 1) + 64;
        if (lastRead <= 500) {
            EXPECT_FLOAT_EQ(a.frequency[k], 125.0f) << k;
        } else if (firstRead > 500) {
            EXPECT_EQ(a.frequency[k], 0.0f) << k;
        } else {  // the tone's end only, never the 250 Hz past it
            EXPECT_GT(a.frequency[k], 100.0f) << k;
            EXPECT_LT(a.frequency[k], 150.0f) << k;
        }
    }
}

TEST(GetIpfd, SampleThatIsNotANumberWritesNothing) {
    for (Analyser analyse : {Analyser{GETIPFD}, Analyser{GETIPFDCOMPARE}}) {
        std::vector<float> tone = Cosine(1002, 0.001, 125);
        tone[1001] = NAN;  // past n: never read
        EXPECT_EQ(AnalyseTrace(analyse, tone, 1000, 0.001f).windows, 20);
        for (int at : {0, 500, 1000}) {
            std::vector<float> bad = tone;
            bad[at] = at == 500 ? INFINITY : NAN;
            const Analysis a = AnalyseTrace(analyse, bad, 1000, 0.001f);
            EXPECT_EQ(a.windows, -1) << at;
            EXPECT_EQ(a.frequency, std::vector<float>(64, -1)) << at;
            EXPECT_EQ(a.phase, std::vector<float>(64, -1)) << at;
            EXPECT_EQ(a.harmonics, std::vector<float>(64, -1)) << at;
        }
    }
}

TEST(GetIpfd, NoWindowStep) {
    const std::vector<float> tone = Cosine(1001, 0.001, 125);
    for (float dt : {0.0f, -0.001f, 0.1f, 0.5f, NAN}) {
        const Analysis a = AnalyseTrace(GETIPFD, tone, 1000, dt);
        EXPECT_EQ(a.windows, 0) << dt;
        EXPECT_EQ(a.frequency[1], -1.0f) << dt;
    }
    EXPECT_EQ(AnalyseTrace(GETIPFD, tone, -5, 0.001f).windows, 0);
    EXPECT_EQ(AnalyseTrace(GETIPFD, tone, 0, 0.001f).windows, 0);
    EXPECT_EQ(AnalyseTrace(GETIPFD, tone, 25, 0.001f).windows, 0);  // 0.5 windows, rounded to even
    EXPECT_EQ(AnalyseTrace(GETIPFD, tone, 75, 0.001f).windows, 2);  // 1.5 windows
}

}  // namespace
