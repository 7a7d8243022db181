#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A deterministic noise trace: every spectral line carries energy, so a cut one line off
// shows.
std::vector<float> Noise(int count) {
    std::vector<float> v(count);
    uint32_t state = 12345;
    for (float& s : v) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    return v;
}

// The trace zero-padded to m samples, with only the spectrum floats that keep() accepts
// (float 2k is Re X[k], float 2k+1 is Im X[k]), by direct transform in double precision.
std::vector<double> BandLimited(const std::vector<float>& x, int m,
                                const std::function<bool(int)>& keep) {
    std::vector<double> out(m, 0.0);
    for (int k = 0; k <= m / 2; ++k) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < x.size() && i < std::size_t(m); ++i) {
            re += x[i] * std::cos(2 * kPi * k * i / m);
            im -= x[i] * std::sin(2 * kPi * k * i / m);
        }
        if (!keep(2 * k)) re = 0;
        if (!keep(2 * k + 1)) im = 0;
        const double weight = (k == 0 || k == m / 2) ? 1.0 : 2.0;
        for (int i = 0; i < m; ++i) {
            const double t = 2 * kPi * k * i / m;
            out[i] += weight * (re * std::cos(t) - im * std::sin(t)) / m;
        }
    }
    return out;
}

struct FilterCase {
    const char* name;
    int32_t lowCut, highCut;
    float notchFreq, notchWidth;
    std::function<bool(int)> keep;  // spectrum floats left, m = 1024
};

TEST(FilterTrace, ZeroesTheLinesOfEachCut) {
    const int32_t n = 1000;  // m = 1024
    const float dt = 0.001f;
    const FilterCase cases[] = {
        {"no cuts", 0, 0, 0, 0, [](int) { return true; }},
        // 1 + 0.001*10*1024 = 11.24: lines 0 ... 10.
        {"low cut 10", 10, 0, 0, 0, [](int f) { return f >= 22; }},
        // 2*round(103.4) = 206: floats 206 ... m, lines 103 ... 512.
        {"high cut 100", 0, 100, 0, 0, [](int f) { return f < 206; }},
        // floats 94 ... 114: lines 47 ... 56 and the real part of line 57.
        {"notch 50/10", 0, 0, 50, 10, [](int f) { return f < 94 || f > 114; }},
        // lower edge below 0 Hz: from float 0 to 16.
        {"notch at 2", 0, 0, 2, 10, [](int f) { return f > 16; }},
        // upper edge past Nyquist: floats 996 ... m.
        {"notch at 495", 0, 0, 495, 20, [](int f) { return f < 996; }},
        {"notch without width", 0, 0, 50, 0, [](int) { return true; }},
    };
    const std::vector<float> input = Noise(n + 1);
    for (const FilterCase& c : cases) {
        std::vector<float> trace = input;
        float scale = 1;
        int32_t count = n;
        EXPECT_EQ(FILTERTRACE(trace.data(), &count, &dt, &scale, &c.lowCut, &c.highCut,
                              &c.notchFreq, &c.notchWidth),
                  0);
        const std::vector<double> expected = BandLimited(input, 1024, c.keep);
        double peak = 0;
        for (int i = 0; i <= n; ++i) {
            if (std::fabs(expected[i]) > std::fabs(peak)) peak = expected[i];
        }
        EXPECT_NEAR(scale, peak, 1e-4) << c.name;
        for (int i = 0; i <= n; ++i) {
            ASSERT_NEAR(trace[i] * scale, expected[i], 1e-4) << c.name << " sample " << i;
        }
        float largest = 0;
        for (float s : trace) largest = std::fabs(s) > std::fabs(largest) ? s : largest;
        EXPECT_FLOAT_EQ(largest, 1.0f) << c.name;
    }
}

TEST(FilterTrace, NoCutsRescalesToThePeakKeepingItsSign) {
    // The largest-magnitude sample is negative: the trace comes back inverted, scale keeps
    // the sign, and the input scale multiplies first.
    std::vector<float> trace = {1, -4, 2, 0.5f, 3, -1};
    int32_t n = 5, off = 0;
    float dt = 0.002f, scale = 2, zero = 0;
    FILTERTRACE(trace.data(), &n, &dt, &scale, &off, &off, &zero, &zero);
    EXPECT_NEAR(scale, -8, 1e-5);
    const float expected[] = {-0.25f, 1, -0.5f, -0.125f, -0.75f, 0.25f};
    for (int i = 0; i <= n; ++i) EXPECT_NEAR(trace[i], expected[i], 1e-6) << i;
}

TEST(FilterTrace, SampleBeyondAPowerOfTwoTransform) {
    // n = 8 gives m = 8: sample 8 is not part of the transform and comes back as 0
    // instead of a leftover spectrum value (which would have been the "peak" here).
    std::vector<float> trace = {1, 1, 1, 1, 1, 1, 1, 1, 0.5f};
    int32_t n = 8, off = 0;
    float dt = 0.001f, scale = 1, zero = 0;
    FILTERTRACE(trace.data(), &n, &dt, &scale, &off, &off, &zero, &zero);
    EXPECT_NEAR(scale, 1, 1e-6);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(trace[i], 1, 1e-6) << i;
    EXPECT_EQ(trace[8], 0.0f);
}

TEST(FilterTrace, EverythingCutGivesZerosNotNaN) {
    std::vector<float> trace = Noise(101);
    int32_t n = 100, low = 1000000, off = 0;
    float dt = 0.001f, scale = 1, zero = 0;
    FILTERTRACE(trace.data(), &n, &dt, &scale, &low, &off, &zero, &zero);
    EXPECT_EQ(scale, 0.0f);
    for (float s : trace) ASSERT_EQ(s, 0.0f);
}

}  // namespace
