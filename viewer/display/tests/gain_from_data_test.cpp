// The gain modes that take their scale from the data (sliding-window AGC, percentile
// scaling) and the gain settings kept beside the settings record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "display/gain.h"
#include "display/gain_modes.h"
#include "display/gain_settings.h"
#include "display/page_redraw.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::MakeRecord;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> Gains(const std::vector<float>& x, std::size_t half) {
    std::vector<float> g(x.size(), -1.0f);
    SlidingRmsGains(x.data(), x.size(), half, g.data());
    return g;
}

TEST(SlidingAgc, EachSampleOverTheRmsOfItsWindow) {
    // +-2 alternating: every window's RMS is 2.
    std::vector<float> x(40);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = i % 2 ? 2.0f : -2.0f;
    for (float g : Gains(x, 3)) EXPECT_FLOAT_EQ(g, 0.5f);

    // A window of three at the ends holds two samples: RMS of {3, 4} and {0, 4, 0}.
    const std::vector<float> g = Gains({3, 4, 0, 0}, 1);
    EXPECT_FLOAT_EQ(g[0], 1 / std::sqrt(12.5f));
    EXPECT_FLOAT_EQ(g[1], 1 / std::sqrt(25.0f / 3));
    EXPECT_FLOAT_EQ(g[2], 1 / std::sqrt(16.0f / 3));
    EXPECT_EQ(g[3], 0.0f);  // a silent window: no gain, not an infinite one

    // A NaN or an infinity is left out of the window, not poisoning it.
    for (float v : Gains({3, 3, kNaN, 3, std::numeric_limits<float>::infinity(), 3}, 1))
        EXPECT_FLOAT_EQ(v, 1 / 3.0f);

    // A trace shorter than the window: the whole trace's RMS everywhere.
    for (float v : Gains({1, -1, 1, -1, 1, -1}, 250)) EXPECT_FLOAT_EQ(v, 1.0f);

    // A loud sample leaving the window leaves no rounding residue behind as a huge gain.
    const std::vector<float> after = Gains({30000, 0.0f, 0, 0, 0, 0}, 1);
    EXPECT_EQ(after[3], 0.0f);
    EXPECT_EQ(after[5], 0.0f);
}

// A shot trace as the field records it: ambient noise, a strong first break and
// reflections fading with time, a spike, a dropout of NaNs and a dead stretch of zeros.
std::vector<float> FieldTrace(int t, int samples, std::mt19937& rng) {
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        float v = noise(rng);
        const double ms = i;  // 1 ms samples
        // Arrivals at 200 + offset-dependent moveout, then every 300 ms, amplitude ~ 1 / time.
        for (double at = 200 + std::sqrt(400.0 + 9.0 * t * t) * 4; at < samples; at += 300) {
            const double u = (ms - at) / 12.0;  // a wavelet some 50 ms long
            v += static_cast<float>(4e4 / at * (1 - 2 * u * u) * std::exp(-u * u));
        }
        x[static_cast<std::size_t>(i)] = v;
    }
    if (t % 7 == 3) x[static_cast<std::size_t>(samples / 3)] = 3e5f;  // a spike
    if (t % 11 == 5)
        for (int i = samples / 2; i < samples / 2 + 40; ++i) x[static_cast<std::size_t>(i)] = kNaN;
    if (t % 13 == 6)
        for (int i = samples - 900; i < samples - 300; ++i) x[static_cast<std::size_t>(i)] = 0;
    return x;
}

TEST(SlidingAgc, MatchesTheWindowSummedDirectlyOnAFieldTrace) {
    // Every window summed from scratch in double against the running sums, on what the
    // sample draws: gain times sample, in the window's RMS (one trace spacing at 0 dB).
    std::mt19937 rng(7);
    const std::vector<float> x = FieldTrace(3, 4001, rng);  // its spike, no NaNs
    std::mt19937 rng2(8);
    const std::vector<float> y = FieldTrace(5, 4001, rng2);  // its NaNs
    for (const std::vector<float>* trace : {&x, &y}) {
        for (std::size_t half : {1, 2, 25, 250, 2000, 5000}) {
            const std::vector<float> g = Gains(*trace, half);
            const std::size_t n = trace->size();
            for (std::size_t i = 0; i < n; ++i) {
                double sum = 0;
                std::size_t count = 0;
                for (std::size_t k = i > half ? i - half : 0; k <= std::min(n - 1, i + half); ++k) {
                    const float v = (*trace)[k];
                    if (!std::isfinite(v)) continue;
                    sum += static_cast<double>(v) * v;
                    ++count;
                }
                const double exact = sum > 0 ? std::sqrt(count / sum) : 0;
                const float v = std::isfinite((*trace)[i]) ? (*trace)[i] : 0.0f;
                // A thousandth of a spacing: the double sums past the spike resolve no finer.
                ASSERT_NEAR(g[i] * v, exact * v, 1e-3 * std::max(1.0, std::fabs(exact * v)))
                    << "half " << half << " sample " << i;
            }
        }
    }
}

TEST(SlidingAgc, ADrawnTraceReachesItsRmsTimesTheGain) {
    // A 2 ms sine of amplitude 1000 counts: RMS 707, drawn at 1 / 707 per count.
    DisplayRig rig(MakeRecord(4, 1000, 2.0f, [](int, int i) {
        return static_cast<float>(1000 * std::sin(2 * M_PI * i / 50.0));
    }));
    rig.Controls.GainMode = kSlidingAgc;
    rig.Controls.DisplayMode = kWiggle;
    rig.Controls.Gain = "0";
    rig.Controls.Clip = "3";      // the peak is drawn past one spacing
    rig.Gains.AgcWindowMs = 400;  // 200 samples, four periods
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(rig.Page.SampleGainMode, kSlidingAgc);
    const auto& drawn = rig.Surface.Strokes[2 - rig.Page.PageFirstTrace].Points;
    float peak = 0;
    for (std::size_t i = 150; i < 850; ++i) peak = std::max(peak, std::fabs(drawn[i].X));
    EXPECT_NEAR(peak * rig.Page.TracesPerInch, std::sqrt(2.0f), 0.02f);
}

TEST(Percentile, SelectsTheRankOfTheFiniteMagnitudes) {
    std::vector<float> v;
    for (int i = 1; i <= 100; ++i) v.push_back(i % 2 ? -i : i);
    v.push_back(kNaN);
    const struct {
        float p, expected;
    } cases[] = {{99, 99}, {100, 100}, {50, 50}, {1, 1}, {0.001f, 1}};
    for (const auto& c : cases) {
        std::vector<float> copy = v;
        EXPECT_EQ(AbsPercentile(copy, c.p), c.expected) << c.p;
    }
    std::vector<float> none = {kNaN};
    EXPECT_EQ(AbsPercentile(none, 99), 0.0f);
}

TEST(Percentile, ThePagesPercentileIsOneTraceSpacing) {
    // Samples of |amplitude| 0..999 counts over the page, one loud spike: the 99th
    // percentile (about 990) is one spacing, the spike is not.
    DisplayRig rig(MakeRecord(10, 1000, 2.0f, [](int t, int i) {
        return t == 3 && i == 500 ? 1e6f : static_cast<float>((i * 7 + t * 13) % 1000);
    }));
    rig.Controls.GainMode = kPercentile;
    rig.Controls.Gain = "0";
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_NEAR(1 / rig.Page.PercentileFactor, 990, 2);
    rig.Gains.Percentile = 50;
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_NEAR(1 / rig.Page.PercentileFactor, 500, 2);
}

TEST(Percentile, AnEvenSampleOfABigPageStaysWithinOnePercentOfTheExactLevel) {
    // A page of field traces three times the sample the scale ranks: spikes, dropouts and
    // dead stretches included; and a page where a third of the traces are dead.
    constexpr int kTraces = 96, kSamples = 8001;
    static_assert(std::size_t{kTraces} * kSamples > 2 * kPercentileSamples);
    std::mt19937 rng(11);
    std::vector<std::vector<float>> shot;
    for (int t = 1; t <= kTraces; ++t) shot.push_back(FieldTrace(t, kSamples, rng));
    for (bool deadThird : {false, true}) {
        DisplayRig rig(MakeRecord(kTraces, kSamples, 1.0f, [&](int t, int i) {
            return deadThird && t % 3 == 0 ? 0.0f : shot[t - 1][i];
        }));
        rig.Page.PageFirstTrace = 1;
        rig.Page.PageLastTrace = kTraces;
        DisplayContext ctx = rig.Context();
        std::vector<float> all;  // samples 1 .. NS-1, the ones a trace draws
        for (int t = 1; t <= kTraces; ++t)
            all.insert(all.end(), rig.File.Trace(t) + 1, rig.File.Trace(t) + kSamples);
        for (float p : {50.0f, 90.0f, 99.0f, 99.5f}) {
            std::vector<float> copy = all;
            const float exact = AbsPercentile(copy, p);
            rig.Gains.Percentile = p;
            PreparePercentile(ctx);
            ASSERT_GT(rig.Page.PercentileFactor, 0) << p;
            EXPECT_LE(rig.Page.PercentileSamples.size(), kPercentileSamples);
            EXPECT_NEAR(1 / rig.Page.PercentileFactor / exact, 1.0, 0.01)
                << "percentile " << p << (deadThird ? ", a third dead" : "");
        }
    }
}

std::string TempPath(const char* name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "varnel-gain-settings";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST(GainSettingsFile, RoundTripAndWhatItRefuses) {
    const std::string path = TempPath("Varnel2.def");
    std::filesystem::remove(path);
    std::string note;
    GainSettings g = ReadGainSettings(path, &note);  // an older install has none: defaults
    EXPECT_EQ(note, "");
    EXPECT_EQ(g.AgcWindowMs, 500.0f);
    EXPECT_EQ(g.Percentile, 99.0f);
    EXPECT_EQ(g.GainMode, 0);

    g.GainMode = kPercentile;
    g.AgcWindowMs = 125.5f;
    g.Percentile = 97.5f;
    g.SlidingAgcGainDb = -9;
    g.PercentileGainDb = 3;
    ASSERT_EQ(WriteGainSettings(path, g), "");
    const GainSettings back = ReadGainSettings(path, &note);
    EXPECT_EQ(note, "");
    EXPECT_EQ(back.GainMode, kPercentile);
    EXPECT_EQ(back.AgcWindowMs, 125.5f);
    EXPECT_EQ(back.Percentile, 97.5f);
    EXPECT_EQ(back.SlidingAgcGainDb, -9.0f);
    EXPECT_EQ(back.PercentileGainDb, 3.0f);

    // Unknown names are a later viewer's; unusable values keep the default and say so.
    std::ofstream(path) << "future = 1\npercentile = 250\nagc_window_ms = 80\n"
                           "gain_mode = 2\nsliding_agc_gain_db = nan\n";
    const GainSettings odd = ReadGainSettings(path, &note);
    EXPECT_EQ(odd.AgcWindowMs, 80.0f);
    EXPECT_EQ(odd.Percentile, 99.0f);
    EXPECT_EQ(odd.GainMode, 0);  // the record's own modes are never named here
    EXPECT_EQ(odd.SlidingAgcGainDb, GainSettings{}.SlidingAgcGainDb);
    EXPECT_NE(note.find("percentile, gain_mode, sliding_agc_gain_db"), std::string::npos) << note;

    // A FIFO is neither read (it could block) nor written.
    const std::string fifo = TempPath("fifo.def");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    note.clear();
    EXPECT_EQ(ReadGainSettings(fifo, &note).AgcWindowMs, 500.0f);
    EXPECT_NE(note.find("not a regular file"), std::string::npos);
    EXPECT_NE(WriteGainSettings(fifo, g), "");
    std::filesystem::remove(fifo);
    EXPECT_EQ(GainSettingsPath("/a/b/Varnel.def"), "/a/b/Varnel2.def");
}

TEST(GainSettingsFile, TheRecordShowsTheStandInAndWinsWhenChanged) {
    DisplaySettings s = DefaultDisplaySettings();
    GainSettings g;
    SetGainModeFlags(s, g, kSlidingAgc);
    EXPECT_EQ(s.NormalisedOn, 1);  // what an older viewer reading the record sees
    EXPECT_EQ(ImplausibleSettings(s), nullptr);
    EXPECT_EQ(SettingsGainMode(s, g), kSlidingAgc);
    RememberedGain(s, g, kSlidingAgc) = -12;
    EXPECT_EQ(g.SlidingAgcGainDb, -12.0f);
    EXPECT_EQ(s.NormalisedGainDb, 6.0f);
    // An older viewer switched the record to fixed gain since: the record wins.
    SetGainModeFlags(s, kFixedGain);
    EXPECT_EQ(SettingsGainMode(s, g), kFixedGain);
}

}  // namespace
}  // namespace varnel
