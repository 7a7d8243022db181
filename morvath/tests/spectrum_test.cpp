#include <gtest/gtest.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "reference_dft.h"
#include "synthetic_traces.h"

namespace {

using morvath_test::Cosine;
using morvath_test::kPi;

TEST(Atan2, QuadrantsAndSmallValues) {
    struct Case {
        float y, x;
        double expected;
    } const cases[] = {
        {0, -1, kPi},  // half a turn, also for a negative zero y
        {-0.0f, -1, kPi},
        {1, 0, kPi / 2},
        {-1, 0, -kPi / 2},
        {0, 0, 0.0},
        {1, 5e-8f, kPi / 2 - 5e-8},
        {1, 1, kPi / 4},
        {1, -1, 3 * kPi / 4},
        {-1, -1, -3 * kPi / 4},
        {-1, 1, -kPi / 4},
        // Small values keep their direction: no absolute near-zero rule.
        {1e-8f, 5e-8f, std::atan2(1e-8, 5e-8)},
        {-3e-9f, -4e-9f, std::atan2(-3e-9, -4e-9)},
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
    } cases[] = {{1000, 513}, {1023, 513}, {1024, 1025}, {1025, 1025},
                 {3, 3},      {2, 3},      {1, 2},       {0, 1}};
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
    // 1024 samples: n = 1023 and m = 1024.
    const std::vector<float> trace(1024, 0.5f);
    const Spectrum s = SpectrumOf(trace, 1023, "none");
    ASSERT_EQ(s.lines, 513);
    EXPECT_FLOAT_EQ(s.scale, 1024 * 0.5f);
    EXPECT_FLOAT_EQ(s.amplitude[0], 1.0f);
    EXPECT_FLOAT_EQ(s.phase[0], 0.0f);
    for (int j = 1; j < 513; ++j) ASSERT_NEAR(s.amplitude[j], 0.0f, 1e-6) << j;
}

TEST(Ffti, ScaleMultipliesTheSamplesAndTonePhaseIsInDegrees) {
    // 16 cycles in 256 samples (n = 255), starting at phase 60 degrees: line 16 holds the
    // peak.
    const double dt = 1.0 / 256;
    const std::vector<float> trace = Cosine(256, dt, 16, 60 * kPi / 180);
    const Spectrum s = SpectrumOf(trace, 255, "", 3.0f);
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

// FFTI's amplitudes (times the scale) and phases against a direct transform of the same
// samples, windowed by window(i) over all n+1 of them.
void ExpectMatchesDirectTransform(const std::vector<float>& trace, int32_t n, const char* code,
                                  const std::vector<double>& window, double tolerance) {
    std::vector<double> x(trace.begin(), trace.begin() + n + 1);
    for (int32_t i = 0; i <= n; ++i) x[i] *= window.empty() ? 1.0 : window[i];
    int64_t m = 1;
    while (m < n + 1) m <<= 1;
    const std::vector<morvath_test::Line> lines = morvath_test::Dft(x, m);
    double peak = 0;
    for (const auto& l : lines) peak = std::max(peak, std::abs(l));
    const Spectrum s = SpectrumOf(trace, n, code);
    ASSERT_EQ(s.lines, m / 2 + 1);
    EXPECT_NEAR(s.scale, peak, 1e-5 * peak) << code;
    for (int64_t k = 0; k <= m / 2; ++k) {
        ASSERT_NEAR(s.amplitude[k], std::abs(lines[k]) / peak, tolerance) << code << " line " << k;
        if (std::abs(lines[k]) > 1e-3 * peak) {  // above -60 dB
            ASSERT_NEAR(morvath_test::AngleBetween(s.phase[k], std::arg(lines[k]) * 180 / kPi), 0.0,
                        0.05)
                << code << " line " << k;
        }
    }
}

TEST(Ffti, EverySampleIncludedUpToN) {
    // A spike at sample n of a power-of-two n (0 ... 2048 ms at 2 ms: n = 1024) takes part:
    // m = 2048, every amplitude 1, phases those of a delay of 1024 samples.
    std::vector<float> spike(1025, 0.0f);
    spike[1024] = 1.0f;
    const Spectrum s = SpectrumOf(spike, 1024, "");
    ASSERT_EQ(s.lines, 1025);
    EXPECT_FLOAT_EQ(s.scale, 1.0f);
    for (int k = 0; k < 1025; ++k) {
        ASSERT_FLOAT_EQ(s.amplitude[k], 1.0f) << k;
        ASSERT_NEAR(morvath_test::AngleBetween(s.phase[k], k % 2 == 0 ? 0.0 : 180.0), 0.0, 1e-3)
            << k;
    }
    // n one short of a power of two, n the power of two, n one past it.
    for (int32_t n : {1023, 1024, 1025}) {
        ExpectMatchesDirectTransform(morvath_test::Sweep(n + 1, 0.002, 5, 200, 2.0), n, "", {},
                                     2e-6);
    }
}

TEST(Ffti, WindowsTaperEverySample) {
    // A tone on line 100 of 1024 under each window over samples 0 ... n (n = 1000, not a
    // power of two): against the window computed here, the leakage far from the tone is the
    // window's own (Blackman and Kaiser below -110 dB), not that of an untapered last sample.
    const int32_t n = 1000;
    const int count = n + 1;
    const std::vector<float> trace = Cosine(count, 1.0 / 1024, 100);
    std::vector<double> blackman(count), hamming(count), kaiser(count);
    const double a = static_cast<double>(0.03f);
    for (int i = 0; i < count; ++i) {
        const double t = 2 * kPi * i / (count - 1);
        blackman[i] = 0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2 * t);
        hamming[i] = 0.54 - 0.46 * std::cos(t);
        kaiser[i] = std::cyl_bessel_i(0.0, a * std::sqrt(double(i) * (count - 1 - i))) /
                    std::cyl_bessel_i(0.0, a * (count - 1) / 2.0);
    }
    ExpectMatchesDirectTransform(trace, n, "B", blackman, 2e-6);
    ExpectMatchesDirectTransform(trace, n, "H", hamming, 2e-6);
    ExpectMatchesDirectTransform(trace, n, "K", kaiser, 2e-6);
    for (const char* code : {"B", "K"}) {
        const Spectrum s = SpectrumOf(trace, n, code);
        for (int k = 300; k <= 512; ++k) ASSERT_LT(s.amplitude[k], 3e-6) << code << " line " << k;
    }
}

TEST(Ffti, PhasesInAnyUnitAndOnTheNegativeAxis) {
    // A trace in metres per second (values near 1e-9) with a negative mean and noise: every
    // line above -60 dB has the phase of the direct transform, in all four quadrants.
    std::vector<float> trace = morvath_test::Sweep(1001, 0.001, 10, 120, 1.0);
    uint32_t state = 7;
    for (float& v : trace) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        v = static_cast<float>(1e-9 * (v + 0.3 * noise - 0.2));
    }
    ExpectMatchesDirectTransform(trace, 1000, "", {}, 2e-6);

    // Lines on the negative real axis have phase 180: the zero-frequency line of a trace with
    // a negative mean, and the Nyquist line of -1, +1, -1, ...
    std::vector<float> alternating(1024);
    for (int i = 0; i < 1024; ++i) alternating[i] = i % 2 == 0 ? -1.0f : 1.0f;
    const Spectrum nyquist = SpectrumOf(alternating, 1023, "");
    EXPECT_EQ(nyquist.phase[512], 180.0f);
    const std::vector<float> negative(128, -2.5f);
    const Spectrum constant = SpectrumOf(negative, 127, "");
    EXPECT_EQ(constant.phase[0], 180.0f);
    // Lines of rounding noise only get phase 0.
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(constant.phase[k], 0.0f) << k;
}

TEST(Ffti, SampleThatIsNotANumberWritesNothing) {
    const std::vector<float> good = Cosine(101, 0.001, 50);
    const struct {
        int index;
        float value, scale;
    } cases[] = {{37, NAN, 1},      {100, INFINITY, 1}, {0, -INFINITY, 1}, {-1, 0, NAN},
                 {-1, 0, INFINITY}, {5, 3e38f, 10},     {-1, 0, 1e38f}};  // finite samples whose
                                                                          // transform overflows
    for (const auto& c : cases) {
        std::vector<float> trace = good;
        if (c.index >= 0) trace[c.index] = c.value;
        const Spectrum s = SpectrumOf(trace, 100, "B", c.scale);
        EXPECT_EQ(s.lines, 0) << c.index;
        EXPECT_EQ(std::isnan(s.scale), std::isnan(c.scale)) << c.index;
        if (!std::isnan(c.scale)) {
            EXPECT_EQ(s.scale, c.scale) << c.index;
        }
        EXPECT_EQ(s.amplitude, std::vector<float>(102, -1)) << c.index;
        EXPECT_EQ(s.phase, std::vector<float>(102, -1)) << c.index;
    }
}

}  // namespace
