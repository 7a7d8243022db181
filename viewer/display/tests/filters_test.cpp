/*
 * Tests the low-cut and high-cut filters. It checks band planning (padded transform size, corner
 * indices, taper length and half width, and the clamping of unusable corners) and the Blackman
 * window. It measures what passes and what is stopped on two-tone signals, and checks that bad
 * corners and short input leave finite or untouched data. Through a page redraw, it checks that
 * filtering works on a copy of each trace, that equal corners are rewritten, and that refused
 * corners give one notice per redraw naming the reason.
 */
#include "display/filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/page_redraw.h"
#include "display/trace_draw.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::MakeRecord;

TEST(FilterBand, CornerIndicesAndHalfWindow) {
    struct Case {
        std::size_t n;
        float interval, lo, hi;
        FilterBand expected;
    };
    const Case cases[] = {
        // 1000 samples at 2 ms, 5-12 Hz: 20.48 -> 20, 49.152 -> 49, L 29 -> 28, M 13.5 -> 14.
        {1000, 2, 5, 12, {10, 1024, 20, 49, 28, 14, false}},
        {1000, 2, 100, 150, {10, 1024, 410, 614, 204, 102, false}},
        {1024, 2, 5, 12, {10, 1024, 20, 49, 28, 14, false}},  // already a power of two
        {1025, 2, 5, 12, {11, 2048, 41, 98, 56, 28, false}},
        // Unusable corners are held to a two-point band inside the spectrum.
        {1000, 2, 5, 2, {10, 1024, 20, 22, 2, 0, true}},          // F2 below F1
        {1000, 2, 12, 12.5f, {10, 1024, 49, 51, 2, 0, false}},    // exactly two points
        {1000, 2, 12, 12.3f, {10, 1024, 49, 51, 2, 0, true}},     // under two
        {1000, 2, 300, 400, {10, 1024, 1022, 1024, 2, 0, true}},  // above Nyquist
        {1000, 2, -5, 12, {10, 1024, 0, 49, 48, 24, false}},
    };
    // Corner indices round to the nearest bin, Length is Hi - Lo rounded down to even and Half is
    // Length / 2, e.g. 100-150 Hz: 409.6 -> 410, 614.4 -> 614, Length 204, Half 102; 1025 samples
    // double Size to 2048, so 5 Hz becomes 40.96 -> 41.
    for (const Case& c : cases) {
        FilterBand b;
        ASSERT_TRUE(PlanFilterBand(c.n, c.interval, c.lo, c.hi, b));
        const FilterBand& e = c.expected;
        // Comparing tuples reports every field of a wrong band in one failure.
        EXPECT_EQ(std::tie(b.Order, b.Size, b.Lo, b.Hi, b.Length, b.Half, b.Clamped),
                  std::tie(e.Order, e.Size, e.Lo, e.Hi, e.Length, e.Half, e.Clamped))
            << c.n << " " << c.lo << "-" << c.hi;
    }
    FilterBand b;
    // A three-sample trace gets no band at all.
    EXPECT_FALSE(PlanFilterBand(3, 2, 5, 12, b));
}

TEST(FilterBand, BlackmanWindow) {
    std::vector<float> w;
    // The window scales the values it is given, so with all 2s the result is twice the 5-point
    // Blackman coefficients 0, 0.34, 1, 0.34, 0.
    WINDOWBLACKMAN(std::vector<float>(5, 2.0f), w);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_NEAR(w[0], 0, 1e-6);
    EXPECT_NEAR(w[1], 2 * 0.34f, 1e-6);
    EXPECT_NEAR(w[2], 2, 1e-6);
    EXPECT_NEAR(w[3], w[1], 1e-6);
    EXPECT_NEAR(w[4], 0, 1e-6);
    // A single point comes back unchanged.
    WINDOWBLACKMAN(std::vector<float>(1, 3.0f), w);
    EXPECT_EQ(w, std::vector<float>{3.0f});
}

// Amplitude of the f Hz component of a(0..n) over its middle half.
double Amplitude(const std::vector<float>& a, double f, double dt) {
    double s = 0, c = 0;
    // Only the middle half is correlated, away from the ends, where the filters disturb the
    // signal; 2 * hypot / count is then the amplitude of a sinusoid at f.
    const std::size_t from = a.size() / 4, to = 3 * a.size() / 4;
    for (std::size_t i = from; i < to; ++i) {
        s += a[i] * std::sin(2 * std::numbers::pi * f * i * dt);
        c += a[i] * std::cos(2 * std::numbers::pi * f * i * dt);
    }
    return 2 * std::hypot(s, c) / static_cast<double>(to - from);
}

std::vector<float> TwoTones(std::size_t n, double dt, double f1, double f2) {
    // n + 1 samples, indices 0..n, the same layout as the work copies built below.
    std::vector<float> a(n + 1);
    for (std::size_t i = 0; i <= n; ++i)
        a[i] = static_cast<float>(std::sin(2 * std::numbers::pi * f1 * i * dt) +
                                  0.5 * std::sin(2 * std::numbers::pi * f2 * i * dt));
    return a;
}

TEST(Filters, LowCutAndHighCutPassAndStop) {
    const double dt = 0.002;
    std::vector<float> a = TwoTones(1000, dt, 2, 40);
    a[0] += 0;  // the work copy's ends are ordinary elements
    // A low cut with its taper from 5 to 12 Hz at 2 ms removes the 2 Hz tone and keeps the 40 Hz
    // one at its 0.5.
    EXPECT_EQ(LCFILTER(a, 1.0f, 5, 12, 2.0f), kFilterApplied);
    EXPECT_LT(Amplitude(a, 2, dt), 0.05);
    EXPECT_NEAR(Amplitude(a, 40, dt), 0.5, 0.02);

    a = TwoTones(1000, dt, 40, 200);
    // A high cut with its taper from 100 to 150 Hz keeps 40 Hz at full amplitude and removes 200
    // Hz.
    EXPECT_EQ(HCFILTER(a, 1.0f, 100, 150, 2.0f), kFilterApplied);
    EXPECT_NEAR(Amplitude(a, 40, dt), 1.0, 0.02);
    EXPECT_LT(Amplitude(a, 200, dt), 0.02);

    std::vector<float> scaled = TwoTones(1000, dt, 40, 200);
    HCFILTER(scaled, 2.0f, 100, 150, 2.0f);  // s scales the input
    // The filter is linear, so doubling the input doubles every output sample.
    EXPECT_NEAR(scaled[500], 2 * a[500], 1e-4);
}

TEST(Filters, UnusableCornersAndShortTracesStaySafe) {
    struct Case {
        float lo, hi;
    };
    // Reversed, equal, above-Nyquist (250 Hz at 2 ms), negative, NaN and infinite corners must all
    // still give finite samples.
    for (const Case& c : {Case{20, 10}, Case{12, 12}, Case{400, 900}, Case{-50, -10}, Case{NAN, 12},
                          Case{5, INFINITY}}) {
        std::vector<float> a = TwoTones(1000, 0.002, 2, 40);
        LCFILTER(a, 1.0f, c.lo, c.hi, 2.0f);
        for (float v : a) ASSERT_TRUE(std::isfinite(v)) << c.lo << "-" << c.hi;
        a = TwoTones(1000, 0.002, 2, 40);
        HCFILTER(a, 1.0f, c.lo, c.hi, 2.0f);
        for (float v : a) ASSERT_TRUE(std::isfinite(v)) << c.lo << "-" << c.hi;
    }
    std::vector<float> tiny = {1, 2, 3};
    // Three samples are too few to plan a band, so the data is returned unchanged.
    EXPECT_EQ(LCFILTER(tiny, 1.0f, 5, 12, 2.0f), kFilterSkipped);
    EXPECT_EQ(tiny, (std::vector<float>{1, 2, 3}));
    std::vector<float> none;
    EXPECT_EQ(HCFILTER(none, 1.0f, 5, 12, 2.0f), kFilterSkipped);
}

DisplayRig FilterRig() {
    // Twenty 500-sample traces at 2 ms, each a slow tone whose rate grows with the trace number
    // plus 0.3 of a fast tone.
    DisplayRig rig(MakeRecord(20, 500, 2.0f, [](int t, int i) {
        return static_cast<float>(std::sin(0.05 * i * t) + 0.3 * std::sin(1.3 * i));
    }));
    rig.Controls.Filter = true;
    rig.Controls.DisplayMode = kVaBoth;
    rig.Controls.Clip = "7";
    rig.Controls.GainMode = kNormalisedPeak;
    return rig;
}

TEST(Filters, DisplayFiltersACopyOnly) {
    DisplayRig rig = FilterRig();
    // A copy to prove that the redraw leaves the loaded samples untouched.
    const TraceStore before = rig.File.TraceData;
    // Equal corners are replaced during the redraw, and the replacements are written back into the
    // settings.
    rig.Settings.LowCutF1 = rig.Settings.LowCutF2 = 0;     // equal: 5 and 12 instead
    rig.Settings.HighCutF3 = rig.Settings.HighCutF4 = 80;  // equal: 100 and 150
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(rig.File.TraceData, before);
    EXPECT_EQ(rig.Settings.LowCutF1, 5);
    EXPECT_EQ(rig.Settings.LowCutF2, 12);
    EXPECT_EQ(rig.Settings.HighCutF3, 100);
    EXPECT_EQ(rig.Settings.HighCutF4, 150);
    EXPECT_TRUE(rig.Sink.Messages.empty());

    // The drawn trace is the cascade on samples 1..NS-1 with zero ends.
    std::vector<float> w(501, 0.0f);
    // Only samples 1..499 are copied, leaving w[0] and w[500] at zero.
    for (int i = 1; i < 500; ++i) w[i] = rig.File.Trace(3)[i];
    LCFILTER(w, 1, 5, 12, 2);
    HCFILTER(w, 1, 100, 150, 2);
    const auto& drawn = rig.Surface.Strokes[3 - rig.Page.PageFirstTrace].Points;
    // In normalised peak, the expected drawn X is the filtered sample over the trace's peak
    // amplitude, over traces per inch.
    const float factor = 1 / rig.File.TraceInfo[3].PeakAmplitude / rig.Page.TracesPerInch;
    for (int i = 1; i < 500; i += 37) EXPECT_NEAR(drawn[i].X, w[i] * factor, 1e-6) << i;
}

TEST(Filters, AgcRunsTheLowCutOnly) {
    DisplayRig rig = FilterRig();
    rig.Controls.GainMode = kAgc;
    // The low cut still runs in AGC whatever this flag says, and no high cut is applied: the
    // expected values below use the low cut alone.
    rig.Settings.LowCutOn = 0;  // ignored in AGC
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    std::vector<float> w(501, 0.0f);
    for (int i = 1; i < 500; ++i) w[i] = rig.File.Trace(3)[i];
    LCFILTER(w, 1, 5, 12, 2);
    const auto& drawn = rig.Surface.Strokes[3 - rig.Page.PageFirstTrace].Points;
    for (int i = 1; i < 500; i += 37)
        EXPECT_NEAR(drawn[i].X, rig.Page.GainCurve[i] * w[i] * rig.Page.GainLinear / 8, 1e-5);
}

TEST(Filters, RefusedCornersGiveOneNoticePerRedraw) {
    DisplayRig rig = FilterRig();
    // F1 above F2 is refused, yet more than ten traces are still drawn with the two-point taper,
    // and each redraw adds exactly one notice.
    rig.Settings.LowCutF1 = 20;
    rig.Settings.LowCutF2 = 10;
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_GT(rig.Surface.Strokes.size(), 10u);
    EXPECT_EQ(rig.Sink.Messages.size(), 1u);
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(rig.Sink.Messages.size(), 2u);
}

// The notice names the real reason: a corner above the Nyquist frequency of the record's
// interval, else the order of the corners.
TEST(Filters, CornerNoticeSaysWhy) {
    const struct {
        float f1, f2, f3, f4;
        const char* notice;
    } cases[] = {
        {5, 12, 200, 300,
         "High cut Filter setting error : F3 (200 Hz) is above the Nyquist frequency (125 Hz) "
         "of 4 ms data (a two-point taper is used)"},
        {130, 140, 100, 110,
         "Low cut Filter setting error : F1 (130 Hz) is above the Nyquist frequency (125 Hz) "
         "of 4 ms data (a two-point taper is used)"},
        {5, 12, 100, 100.1f,
         "High cut Filter setting error : F3 must be less than F4 (a two-point taper is used)"},
    };
    for (const auto& c : cases) {
        // The 4 ms interval gives the 125 Hz Nyquist frequency quoted in the notices.
        DisplayRig rig(testing::FlatRecord(10, 500, 4));
        rig.Controls.Filter = true;
        rig.Controls.GainMode = kNormalisedPeak;
        rig.Settings.LowCutF1 = c.f1;
        rig.Settings.LowCutF2 = c.f2;
        rig.Settings.HighCutF3 = c.f3;
        rig.Settings.HighCutF4 = c.f4;
        DisplayContext ctx = rig.Context();
        ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
        ASSERT_EQ(rig.Sink.Messages.size(), 1u) << c.notice;
        EXPECT_EQ(rig.Sink.Messages[0], c.notice);
    }
}

}  // namespace
}  // namespace varnel
