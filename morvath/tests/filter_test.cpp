#include <gtest/gtest.h>
#include <morvath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "reference_dft.h"
#include "synthetic_traces.h"

namespace {

using morvath_test::kPi;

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

// The gain of a pass-band edge, x = 0 ... 1 across the 4 Hz taper: the running sum of a
// Blackman window, summed here by the trapezoid rule.
double EdgeGain(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    auto blackman = [](double u) {
        return 0.42 - 0.5 * std::cos(2 * kPi * u) + 0.08 * std::cos(4 * kPi * u);
    };
    const int steps = 4000;
    double sum = 0, total = 0;
    for (int i = 0; i < steps; ++i) {
        const double a = static_cast<double>(i) / steps, b = static_cast<double>(i + 1) / steps;
        const double area = (blackman(a) + blackman(b)) / 2 / steps;
        total += area;
        if (b <= x) {
            sum += area;
        } else if (a < x) {
            sum += (blackman(a) + blackman(x)) / 2 * (x - a);
        }
    }
    return sum / total;
}

struct Cuts {
    int32_t lowCut = 0, highCut = 0;
    float notchFreq = 0, notchWidth = 0;
};

// FILTERTRACE's result times its scale, computed directly: the trace zero-padded to M points
// (a power of two holding the samples and at least max(n+1, 1/dt) zeros after them),
// transformed, each line weighted by the band's gain and zeroed when its bin overlaps the
// notch, transformed back.
std::vector<double> DirectFilter(const std::vector<float>& trace, double dt, const Cuts& c) {
    const auto count = static_cast<int64_t>(trace.size());
    int64_t m = 1;
    while (m < count + std::max<int64_t>(count, static_cast<int64_t>(std::ceil(1 / dt)))) m *= 2;
    std::vector<morvath_test::Line> lines = morvath_test::Dft(morvath_test::ToDouble(trace), m);
    const double lineHz = 1 / (m * dt);
    for (int64_t k = 0; k <= m / 2; ++k) {
        const double f = k * lineHz;
        double gain = 1;
        if (c.lowCut > 0) gain *= EdgeGain((f - c.lowCut) / 4.0);
        if (c.highCut > 0) gain *= EdgeGain((c.highCut - f) / 4.0);
        if (c.notchFreq > 0 && c.notchWidth > 0 &&
            std::fabs(f - c.notchFreq) < c.notchWidth / 2.0 + lineHz / 2) {
            gain = 0;
        }
        lines[k] *= gain;
    }
    std::vector<double> out = morvath_test::InverseDft(lines, m);
    out.resize(count);
    return out;
}

struct Filtered {
    int32_t status;
    float scale;
    std::vector<float> trace;
};

Filtered Filter(std::vector<float> trace, float dt, const Cuts& c, float scale = 1) {
    int32_t n = static_cast<int32_t>(trace.size()) - 1;
    const int32_t status = FILTERTRACE(trace.data(), &n, &dt, &scale, &c.lowCut, &c.highCut,
                                       &c.notchFreq, &c.notchWidth);
    return {status, scale, trace};
}

// Root-mean-square of the middle half of a trace (away from the ends' transients).
double MiddleRms(const std::vector<double>& v) {
    double sum = 0;
    const std::size_t from = v.size() / 4, to = 3 * v.size() / 4;
    for (std::size_t i = from; i < to; ++i) sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(FilterTrace, AgainstADirectTransform) {
    // 1001 samples at 1 ms: M = 2048, lines 0.49 Hz apart.
    const struct {
        const char* name;
        Cuts cuts;
    } cases[] = {
        {"no cuts", {}},
        {"low cut 10", {10, 0, 0, 0}},
        {"high cut 100", {0, 100, 0, 0}},
        {"band 10-100", {10, 100, 0, 0}},
        {"band 40-46, tapers meeting", {40, 46, 0, 0}},
        {"notch 50/10", {0, 0, 50, 10}},
        {"notch at 2, below 0 Hz", {0, 0, 2, 10}},
        {"notch at 495, past Nyquist", {0, 0, 495, 20}},
        {"notch without width", {0, 0, 50, 0}},
        {"notch narrower than a line", {0, 0, 50, 0.01f}},
        {"band and notch", {10, 60, 50, 4}},
    };
    const std::vector<float> input = Noise(1001);
    for (const auto& c : cases) {
        const Filtered out = Filter(input, 0.001f, c.cuts);
        EXPECT_EQ(out.status, 0) << c.name;
        const std::vector<double> expected = DirectFilter(input, 0.001, c.cuts);
        double peak = 0;
        for (double e : expected) peak = std::fabs(e) > std::fabs(peak) ? e : peak;
        EXPECT_NEAR(out.scale, peak, 1e-4) << c.name;
        for (std::size_t i = 0; i < input.size(); ++i) {
            ASSERT_NEAR(out.trace[i] * out.scale, expected[i], 1e-4) << c.name << " sample " << i;
        }
        float largest = 0;
        for (float s : out.trace) largest = std::fabs(s) > std::fabs(largest) ? s : largest;
        EXPECT_FLOAT_EQ(largest, 1.0f) << c.name;
    }
}

TEST(FilterTrace, NotchRemovesWholeLines) {
    // 1 s at 2 ms. A 1 Hz notch at 50 Hz takes most of a 50 Hz tone (scipy's iirnotch of that
    // width leaves 12%); a tone just outside the notch passes whatever its phase.
    auto passed = [](double f, double phase) {
        const std::vector<float> tone = morvath_test::Cosine(501, 0.002, f, phase);
        const Filtered out = Filter(tone, 0.002f, {0, 0, 50, 1});
        EXPECT_EQ(out.status, 0);
        std::vector<double> result(out.trace.begin(), out.trace.end());
        for (double& r : result) r *= out.scale;
        return MiddleRms(result) / MiddleRms(morvath_test::ToDouble(tone));
    };
    EXPECT_LT(passed(50, 0), 0.12);
    EXPECT_LT(passed(50, kPi / 2), 0.12);
    // 51.76 Hz: the line that lost only its real part when the notch zeroed floats.
    const double cosine = passed(51.7578125, 0), sine = passed(51.7578125, kPi / 2);
    EXPECT_GT(cosine, 0.95);
    EXPECT_LT(cosine, 1.1);
    EXPECT_NEAR(sine, cosine, 0.02);
}

TEST(FilterTrace, NothingWrapsAroundTheTrace) {
    // A spike 10 samples before the end (and one 10 after the start) of a 2 s trace: what the
    // band filter spreads past one end does not come back at the other.
    for (int at : {1990, 10}) {
        std::vector<float> spike(2001, 0.0f);
        spike[at] = 1.0f;
        const Filtered out = Filter(spike, 0.001f, {10, 60, 0, 0});
        const int far = at < 1000 ? 1900 : 0;
        for (int i = far; i < far + 100; ++i) {
            ASSERT_LT(std::fabs(out.trace[i]), 1e-3) << "spike at " << at << ", sample " << i;
        }
    }
}

TEST(FilterTrace, RingingFarFromASpikeBelow60dB) {
    // A spike in the middle of 4 s: 800 ms away and further, every pass band 6 Hz wide or more
    // rings below -60 dB of the filtered spike's peak.
    const struct {
        int32_t low, high;
    } bands[] = {{10, 0}, {0, 100}, {10, 100}, {10, 60}, {5, 15}, {2, 8}, {44, 50}, {0, 6}};
    for (float dt : {0.001f, 0.002f}) {
        const int half = static_cast<int>(std::lround(2.0 / dt));
        const int far = static_cast<int>(std::lround(0.8 / dt));
        for (const auto& b : bands) {
            std::vector<float> spike(2 * half + 1, 0.0f);
            spike[half] = 1.0f;
            const Filtered out = Filter(spike, dt, {b.low, b.high, 0, 0});
            double ringing = 0;
            for (int i = 0; i <= 2 * half; ++i) {
                if (std::abs(i - half) >= far)
                    ringing = std::max<double>(ringing, std::fabs(out.trace[i]));
            }
            EXPECT_LT(20 * std::log10(ringing), -60)
                << "band " << b.low << "-" << b.high << " dt " << dt;
        }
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

TEST(FilterTrace, SampleNIsFilteredLikeTheOthers) {
    // n = 8 and n = 1024 (0 ... 2048 ms at 2 ms) are powers of two: sample n still takes part.
    std::vector<float> trace = {1, 1, 1, 1, 1, 1, 1, 1, 0.5f};
    int32_t n = 8, off = 0;
    float dt = 0.001f, scale = 1, zero = 0;
    FILTERTRACE(trace.data(), &n, &dt, &scale, &off, &off, &zero, &zero);
    EXPECT_NEAR(scale, 1, 1e-6);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(trace[i], 1, 1e-6) << i;
    EXPECT_NEAR(trace[8], 0.5f, 1e-6);

    std::vector<float> spike(1025, 0.0f);
    spike[1024] = 1.0f;
    const Filtered out = Filter(spike, 0.002f, {});
    EXPECT_NEAR(out.scale, 1, 1e-6);
    EXPECT_NEAR(out.trace[1024], 1, 1e-6);
    const Filtered band = Filter(spike, 0.002f, {10, 60, 0, 0});
    const std::vector<double> expected = DirectFilter(spike, 0.002, {10, 60, 0, 0});
    for (int i = 0; i <= 1024; ++i) {
        ASSERT_NEAR(band.trace[i] * band.scale, expected[i], 1e-6) << i;
    }
}

TEST(FilterTrace, BadArgumentsAreRefusedAndTheTraceKept) {
    const std::vector<float> tone = morvath_test::Cosine(101, 0.001, 40);
    const struct {
        const char* name;
        float dt;
        Cuts cuts;
        int sample;  // made not a number when >= 0
        float scale;
    } cases[] = {
        {"dt 0", 0.0f, {10, 0, 0, 0}, -1, 1},
        {"negative dt", -0.001f, {10, 0, 0, 0}, -1, 1},
        {"dt NaN", NAN, {10, 0, 0, 0}, -1, 1},
        {"dt infinite", INFINITY, {}, -1, 1},
        {"dt 1e-9 s", 1e-9f, {10, 0, 0, 0}, -1, 1},
        {"dt 1000 s", 1000.0f, {}, -1, 1},
        {"negative low cut", 0.001f, {-10, 0, 0, 0}, -1, 1},
        {"negative high cut", 0.001f, {0, -100, 0, 0}, -1, 1},
        {"notch NaN", 0.001f, {0, 0, NAN, 1}, -1, 1},
        {"notch width infinite", 0.001f, {0, 0, 50, INFINITY}, -1, 1},
        {"negative notch", 0.001f, {0, 0, -50, 1}, -1, 1},
        {"sample NaN", 0.001f, {10, 0, 0, 0}, 50, 1},
        {"scale NaN", 0.001f, {}, -1, NAN},
        {"samples too large for the transform", 0.001f, {}, -1, 1e38f},
    };
    for (const auto& c : cases) {
        std::vector<float> trace = tone;
        if (c.sample >= 0) trace[c.sample] = NAN;
        const Filtered out = Filter(trace, c.dt, c.cuts, c.scale);
        EXPECT_EQ(out.status, -1) << c.name;
        EXPECT_EQ(std::isnan(out.scale), std::isnan(c.scale)) << c.name;
        if (!std::isnan(c.scale)) {
            EXPECT_EQ(out.scale, c.scale) << c.name;
        }
        for (std::size_t i = 0; i < trace.size(); ++i) {
            if (i != static_cast<std::size_t>(c.sample)) {
                ASSERT_EQ(out.trace[i], trace[i]) << c.name << " sample " << i;
            }
        }
    }
    // The interval's limits themselves are accepted; a null pointer is refused.
    for (float dt : {1e-6f, 1.0f}) EXPECT_EQ(Filter(tone, dt, {}).status, 0) << dt;
    int32_t n = 100;
    float dt = 0.001f, scale = 1;
    EXPECT_EQ(FILTERTRACE(nullptr, &n, &dt, &scale, nullptr, nullptr, nullptr, nullptr), -1);
    std::vector<float> trace = tone;
    EXPECT_EQ(FILTERTRACE(trace.data(), &n, nullptr, &scale, nullptr, nullptr, nullptr, nullptr),
              -1);
    EXPECT_EQ(trace, tone);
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
