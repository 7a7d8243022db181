#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

#include "synthetic_traces.h"

namespace {

using morvath_test::Cosine;

TEST(Atan2, QuadrantsAndNearZeroX) {
    struct Case {
        float y, x, expected;
    } const cases[] = {
        {0, -1, 0.0f},  // pi*sgn(0) + atan(0): not pi
        {1, 0, 1.5707963f},     {-1, 0, -1.5707963f},
        {0, 0, 0.0f},           {1, 5e-8f, 1.5707963f},  // below the near-zero limit
        {1, 1, 0.78539816f},    {1, -1, 2.35619449f},
        {-1, -1, -2.35619449f}, {-1, 1, -0.78539816f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ATAN2(&c.y, &c.x), c.expected, 1e-6) << c.y << ", " << c.x;
    }
}

// Runs FFTI over samples 0 ... n of trace (which holds at least n+1 values).
struct Spectrum {
    int32_t lines = 0;
    float scale = 0;
    std::vector<float> phase, amplitude;
};

Spectrum SpectrumOf(const std::vector<float>& trace, int32_t n, const char* window,
                    float scale = 1) {
    Spectrum s;
    s.phase.assign(n + 2, -1);
    s.amplitude.assign(n + 2, -1);
    s.scale = scale;
    s.lines = FFTI(trace.data(), s.phase.data(), s.amplitude.data(), &n, &s.scale, window);
    return s;
}

TEST(Ffti, TransformLengthGivesTheLineCount) {
    const struct {
        int32_t n, lines;
    } cases[] = {{1000, 513}, {1024, 513}, {1025, 1025}, {3, 3}, {2, 2}, {1, 1}, {0, 1}};
    for (const auto& c : cases) {
        const std::vector<float> trace(c.n + 1, 1.0f);
        EXPECT_EQ(SpectrumOf(trace, c.n, "").lines, c.lines) << "n = " << c.n;
    }
    int32_t negative = -1;
    float scale = 1, out[2] = {7, 7};
    EXPECT_EQ(FFTI(out, out, out, &negative, &scale, ""), 0);
    EXPECT_EQ(scale, 1.0f);
}

TEST(Ffti, ConstantTraceIsAllZeroFrequency) {
    // n = 1024 uses m = 1024: sample 1024 lies outside the transform.
    const std::vector<float> trace(1025, 0.5f);
    const Spectrum s = SpectrumOf(trace, 1024, "none");
    ASSERT_EQ(s.lines, 513);
    EXPECT_FLOAT_EQ(s.scale, 1024 * 0.5f);
    EXPECT_FLOAT_EQ(s.amplitude[0], 1.0f);
    EXPECT_FLOAT_EQ(s.phase[0], 0.0f);
    for (int j = 1; j < 513; ++j) ASSERT_NEAR(s.amplitude[j], 0.0f, 1e-6) << j;
}

TEST(Ffti, ScaleMultipliesTheSamplesAndTonePhaseIsInDegrees) {
    // 16 cycles in 256 samples, starting at phase 60 degrees: line 16 holds the peak.
    const double dt = 1.0 / 256;
    const std::vector<float> trace = Cosine(257, dt, 16, 60 * morvath_test::kPi / 180);
    const Spectrum s = SpectrumOf(trace, 256, "", 3.0f);
    EXPECT_NEAR(s.scale, 3.0 * 128, 1e-3);  // N/2 per unit amplitude, times the scale
    EXPECT_FLOAT_EQ(s.amplitude[16], 1.0f);
    EXPECT_NEAR(s.phase[16], 60.0, 1e-3);
    EXPECT_NEAR(s.amplitude[15], 0.0, 1e-5);
}

TEST(Ffti, WindowCodesAreTrimmedAndCaseBlind) {
    // A tone between two lines leaks into every line without a window; any window brings
    // the far lines down, and each code gives its own shape.
    const std::vector<float> trace = Cosine(1025, 1.0 / 1024, 100.5);
    const float far = SpectrumOf(trace, 1024, "").amplitude[300];
    for (const char* code : {" bh ", "BH", "b", " H", "k "}) {
        EXPECT_LT(SpectrumOf(trace, 1024, code).amplitude[300], far / 3) << "'" << code << "'";
    }
    EXPECT_EQ(SpectrumOf(trace, 1024, " bh ").amplitude, SpectrumOf(trace, 1024, "BH").amplitude);
    EXPECT_NE(SpectrumOf(trace, 1024, "BH").amplitude, SpectrumOf(trace, 1024, "B").amplitude);
    EXPECT_NE(SpectrumOf(trace, 1024, "B").amplitude, SpectrumOf(trace, 1024, "H").amplitude);
    EXPECT_EQ(SpectrumOf(trace, 1024, "X").amplitude, SpectrumOf(trace, 1024, nullptr).amplitude);
}

TEST(Ffti, BlackmanHarrisTapersSamplesZeroToN) {
    // With a unit impulse at sample i, the DC line is the window's value there. n = 7 pads
    // to m = 8, so sample n takes part; the taper's period is n-1 = 6 samples.
    const int32_t n = 7;
    for (int i : {0, 3, 6, 7}) {
        std::vector<float> trace(n + 1, 0.0f);
        trace[i] = 1.0f;
        const Spectrum s = SpectrumOf(trace, n, "BH");
        const double x = 2 * 3.1415926 * i / (n - 1);
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        EXPECT_NEAR(s.scale, std::fabs(w), 1e-6) << "sample " << i;
    }
}

TEST(Ffti, KaiserOnTracesLongerThanTheKernelTakes) {
    // The kernel refuses Kaiser windows above 2534 values (and would end the process).
    for (int32_t n : {2534, 2535, 4000}) {
        const std::vector<float> trace(n + 1, 1.0f);
        const Spectrum s = SpectrumOf(trace, n, "K");
        // A constant trace under the window: DC is the window's sum, well below n.
        EXPECT_GT(s.scale, 0.1 * n) << n;
        EXPECT_LT(s.scale, 0.8 * n) << n;
    }
}

}  // namespace
