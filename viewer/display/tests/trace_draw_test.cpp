/*
 * Tests single-trace drawing on a recording canvas by checking the recorded stroke and fill points
 * against worked values. OneTraceRig builds the shared page: one trace of six samples at 2 ms, 10
 * traces per inch, 3 inches per second, a 0.1 inch clip and fixed gain. Each test changes the
 * mode, gain or clip, calls DRAWTRACE or DRAWTRACEAGC, and reads the X offsets (inches from the
 * trace axis) and Y depths of the recorded points.
 */
#include "display/trace_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/page_redraw.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::MakeRecord;

// Samples 0..5 of the one trace (NS = 6); sample 0 is never drawn.
constexpr float kSamples[] = {7, 2, -2, 0.5f, -0.5f, 9};

// At fixed gain 1 a sample of 1 reaches one trace spacing, 0.1 inch. Samples 2, -2 and 9 would
// overshoot and stop at the clip of ±0.1, while ±0.5 lands at ±0.05.
DisplayRig OneTraceRig(std::int32_t mode) {
    DisplayRig rig(MakeRecord(1, 6, 2.0f, [](int, int i) { return kSamples[i]; }));
    PageState& p = rig.Page;
    p.TracesPerInch = 10;
    p.SecondsPerInch = 1.0f / 3;
    p.ClipTraces = 1;
    p.ClipInches = 0.1f;
    p.DisplayMode = mode;
    p.GainMode = kFixedGain;
    return rig;
}

std::vector<float> Xs(const std::vector<PointF>& pts) {
    std::vector<float> x;
    for (const PointF& p : pts) x.push_back(p.X);
    return x;
}

TEST(DrawTrace, ClampsFillByModeAndOutlineSymmetrically) {
    struct Case {
        std::int32_t mode;
        bool filled;
        std::vector<float> fill;
    };
    // The outline has seven points: the axis at the top, samples 1 to 5 scaled and clipped, then
    // the axis again at the end.
    const std::vector<float> both = {0, 0.1f, -0.1f, 0.05f, -0.05f, 0.1f, 0};
    // A one-sided fill keeps only its own side of each point and puts the other side on the axis;
    // the outline stays the same in every mode.
    const Case cases[] = {
        {kWiggle, false, {}},
        {kVaPlus, true, {0, 0.1f, 0, 0.05f, 0, 0.1f, 0}},
        {kVaMinus, true, {0, 0, -0.1f, 0, -0.05f, 0, 0}},
        {kVaBoth, true, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DisplayRig rig = OneTraceRig(c.mode);
        DisplayContext ctx = rig.Context();
        DRAWTRACE(ctx, 1, 1.0f);
        ASSERT_EQ(rig.Surface.Fills.size(), c.filled ? 1u : 0u);
        if (c.filled) {
            EXPECT_EQ(Xs(rig.Surface.Fills[0].Points), c.fill);
            EXPECT_FALSE(rig.Surface.Fills[0].Fill.Gradient);
        }
        ASSERT_EQ(rig.Surface.Strokes.size(), 1u);
        const auto& outline = rig.Surface.Strokes[0].Points;
        EXPECT_EQ(Xs(outline), both);  // sample 0 and NS never drawn: the axis
        // y = SI i / SecondsPerInch / 1000: 2 ms at 3 inches per second.
        for (std::size_t i = 0; i < outline.size(); ++i)
            EXPECT_FLOAT_EQ(outline[i].Y, 2.0f * i * 3 / 1000) << i;
    }
}

// The gradient rectangle is expected to span both clip sides for kVaBoth and 0 to 0.1 for each
// one-sided mode. Its height is the trace length: 6 samples of 2 ms at 3 in/s is 0.036 inch.
TEST(DrawTrace, GradientRectangleDependsOnMode) {
    for (std::int32_t mode : {kVaPlus, kVaMinus, kVaBoth}) {
        DisplayRig rig = OneTraceRig(mode);
        rig.Page.GradientOn = 1;
        rig.Page.ColourFrom = 0xFF102030;
        rig.Page.ColourTo = 0xFFFF0000;
        DisplayContext ctx = rig.Context();
        DRAWTRACE(ctx, 1, 1.0f);
        ASSERT_EQ(rig.Surface.Fills.size(), 1u);
        const FillStyle& fill = rig.Surface.Fills[0].Fill;
        EXPECT_TRUE(fill.Gradient);
        EXPECT_EQ(fill.Colour, 0xFF102030u);
        EXPECT_EQ(fill.Colour2, 0xFFFF0000u);
        const float yEnd = 2.0f * 6 * 3 / 1000;
        if (mode == kVaBoth) {
            EXPECT_FLOAT_EQ(fill.Rect.X, -0.1f);
            EXPECT_FLOAT_EQ(fill.Rect.Width, 0.2f);
        } else {
            EXPECT_FLOAT_EQ(fill.Rect.X, 0.0f);
            EXPECT_FLOAT_EQ(fill.Rect.Width, 0.1f);
        }
        EXPECT_FLOAT_EQ(fill.Rect.Y, 0.0f);
        EXPECT_FLOAT_EQ(fill.Rect.Height, yEnd);
    }
}

// The wider 0.2 clip keeps the peak point from being cut at the default 0.1. Sample 2 then lands
// at 2 / 9 of a spacing, about 0.0222 inch.
TEST(DrawTrace, NormalisedPeakReachesOneSpacing) {
    DisplayRig rig = OneTraceRig(kVaBoth);
    rig.Page.GainMode = kNormalisedPeak;
    rig.Page.ClipInches = 0.2f;  // out of the way
    DisplayContext ctx = rig.Context();
    DRAWTRACE(ctx, 1, 1.0f);
    // Peak 9 (sample 5): 9 / 9 = one trace spacing, 1/10 inch.
    EXPECT_FLOAT_EQ(rig.Surface.Strokes[0].Points[5].X, 0.1f);
    EXPECT_FLOAT_EQ(rig.Surface.Strokes[0].Points[1].X, 2.0f / 9 / 10);
}

// Trace 1 has only zeros. Trace 2 holds NaN, +inf and -inf at samples 1 to 3 and 0.5 elsewhere.
// Even the infinite samples are expected on the axis, not at the clip edge.
TEST(DrawTrace, DeadTraceAndNonFiniteSamplesDrawOnTheAxis) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DisplayRig rig(MakeRecord(2, 5, 2.0f, [&](int t, int i) {
        if (t == 1) return 0.0f;  // dead trace
        return i == 1 ? nan : i == 2 ? inf : i == 3 ? -inf : 0.5f;
    }));
    // Setting trace 2's peak to 0.5 makes normalised gain map 0.5 to one spacing, so sample 4
    // lands exactly on the 0.1 clip.
    rig.File.TraceInfo[2].PeakAmplitude = 0.5f;
    PageState& p = rig.Page;
    p.TracesPerInch = 10, p.SecondsPerInch = 1, p.ClipInches = 0.1f, p.DisplayMode = kVaBoth;
    p.GainMode = kNormalisedPeak;
    DisplayContext ctx = rig.Context();
    DRAWTRACE(ctx, 1, 1.0f);
    for (const PointF& pt : rig.Surface.Strokes[0].Points) EXPECT_EQ(pt.X, 0.0f);
    DRAWTRACE(ctx, 2, 1.0f);
    const auto& pts = rig.Surface.Strokes[1].Points;
    EXPECT_EQ(pts[1].X, 0.0f);
    EXPECT_EQ(pts[2].X, 0.0f);
    EXPECT_EQ(pts[3].X, 0.0f);
    EXPECT_FLOAT_EQ(pts[4].X, 0.1f);
    // An infinite gain on a live sample still lands on the clip edge, never NaN.
    rig.Surface.Clear();
    p.GainMode = kFixedGain;
    // With gain inf the 0.5 samples overflow, yet they must stop at the clip edge, and the
    // non-finite samples must not produce NaN.
    DRAWTRACE(ctx, 2, inf);
    for (const PointF& pt : rig.Surface.Strokes[0].Points) EXPECT_FALSE(std::isnan(pt.X));
    EXPECT_FLOAT_EQ(rig.Surface.Strokes[0].Points[4].X, 0.1f);
}

// The curve's value for each sample multiplies that sample before the gain of 2 and the 0.1 inch
// spacing. For sample 5 that is 5 × 9 × 2 / 10 = 9 inches, which the 10 inch clip leaves alone.
TEST(DrawTrace, AgcUsesTheCurvePerSample) {
    DisplayRig rig = OneTraceRig(kVaBoth);
    rig.Page.ClipInches = 10;
    rig.Page.GainCurve = {0, 1, 2, 3, 4, 5};
    DisplayContext ctx = rig.Context();
    DRAWTRACEAGC(ctx, 1, 2.0f);
    const auto& pts = rig.Surface.Strokes[0].Points;
    for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(pts[i].X, i * kSamples[i] * 2 / 10) << i;
}

// Traces are numbered from 1: slot 0, negative slots and slots past the last trace must all draw
// nothing.
TEST(DrawTrace, SlotsOutsideTheFileDrawNothing) {
    DisplayRig rig = OneTraceRig(kVaBoth);
    DisplayContext ctx = rig.Context();
    for (int t : {0, -1, 2, 1 << 30}) DRAWTRACE(ctx, t, 1.0f);
    EXPECT_TRUE(rig.Surface.Strokes.empty());
    EXPECT_TRUE(rig.Surface.Fills.empty());
}

}  // namespace
}  // namespace varnel
