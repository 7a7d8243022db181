/*
 * Tests page layout and paging through REDRAWWINDOW, OpenPage, PageLeftStep, PageRightStep and
 * JumpToTraceGroup on a DisplayRig with a recording canvas. A full redraw first reads the density,
 * time-scale and clip boxes. It moves the density to a whole pixel spacing, writes the accepted
 * text back to both the controls and the settings, then lays out and strokes one slot per trace.
 * Paging moves the page by one trace, using the scroll and stroke calls the canvas records. A
 * refused redraw returns a status and leaves the page as it was.
 */
#include "display/page_redraw.h"

#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "fields/record_field.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::FlatRecord;

// The density moves to one whose pixel spacing is whole. At 96 dpi, 10 traces per inch is 9.6 px
// and becomes 8 (12 px), while 5 is 19.2 px and becomes 6 (16 px).
TEST(PageGeometry, DensityStepsToWholePixels) {
    struct Case {
        float density, resolution, expected;
    };
    const Case cases[] = {
        {10, 96, 8},                   // 9.6 px: fraction above .5, steps down
        {7, 96, 6},                    // 13.71 px: down to 16 px per trace
        {8, 96, 8},       {5, 96, 6},  // 19.2 px: steps up
        {200, 96, 96},  // denser than the pixels: one pixel per trace instead of a hang
        {0.5f, 96, 0.5f}, {1.4f, 96, 1},
        {10, 96.5f, 1},  // no whole spacing exists: the walk stops at its end
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegralPixelDensity(c.density, c.resolution), c.expected)
            << c.density << " @ " << c.resolution;
}

TEST(PageGeometry, FullRedrawLaysOutSixtyOneTracesOn800Pixels) {
    DisplayRig rig(FlatRecord(200, 100, 2), 800, 600, 96);
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    const PageState& p = rig.Page;
    // The default density of 10 gives 9.6 px at 96 dpi and steps down to 8, which is 12 px per
    // trace.
    EXPECT_EQ(rig.Controls.TracesPerInch, "8");  // 10 does not fit 96 dpi
    EXPECT_EQ(FieldText(rig.Settings.TracesPerInchText), "8");
    EXPECT_EQ(p.PixelsPerTrace, 12);
    EXPECT_FLOAT_EQ(p.TracesPerPage, 61);
    EXPECT_EQ(p.PageFirstTrace, 1);
    EXPECT_EQ(p.PageLastTrace, 61);
    EXPECT_EQ(rig.Surface.Strokes.size(), 61u);
    EXPECT_FLOAT_EQ(p.ClipInches, 1.0f / 8);
    // Half an inch of margin plus one trace spacing of 1/8 inch; slot 0 is left empty.
    EXPECT_FLOAT_EQ(p.FirstSlotOrigin.X, 0.5f + 1 / 8.0f);
    EXPECT_FLOAT_EQ(p.EndOrigin.X, 0.5f + 61 / 8.0f);
    EXPECT_EQ(p.MarginRect.Right, 48);
    EXPECT_EQ(p.HeaderRect.Bottom, 48);
}

// At redraw, a clip of 7.5 is kept, but 8, 0, negatives and text fall back to "1". At open, 4.9 is
// kept and 5 is refused. The shown box and the settings text always agree.
TEST(PageGeometry, ClipLimitsAtRedrawAndOpen) {
    struct Case {
        const char* clip;
        bool open;
        const char* shown;
        float traces;
    };
    const Case cases[] = {
        {"7.5", false, "7.5", 7.5f}, {"8", false, "1", 1}, {"0", false, "1", 1},
        {"-2", false, "1", 1},       {"x", false, "1", 1}, {"4.9", true, "4.9", 4.9f},
        {"5", true, "1", 1},
    };
    for (const Case& c : cases) {
        DisplayRig rig(FlatRecord(200, 100, 2));
        DisplayContext ctx = rig.Context();
        rig.Controls.Clip = c.clip;
        ASSERT_EQ(c.open ? OpenPage(ctx, rig.Controls) : REDRAWWINDOW(ctx, rig.Controls),
                  RedrawStatus::Drawn);
        EXPECT_EQ(rig.Controls.Clip, c.shown) << c.clip;
        EXPECT_EQ(FieldText(rig.Settings.ClipText), c.shown) << c.clip;
        EXPECT_FLOAT_EQ(rig.Page.ClipTraces, c.traces) << c.clip;
    }
}

TEST(PageGeometry, OnlyFourCharactersOfADensityCount) {
    DisplayRig rig(FlatRecord(200, 100, 2), 800, 600, 127);
    DisplayContext ctx = rig.Context();
    // Only four characters are read, so "12.75" becomes 12.7, which already gives a whole 10 px
    // spacing.
    rig.Controls.TracesPerInch = "12.75";
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_FLOAT_EQ(rig.Page.TracesPerInch, 12.7f);  // 127 / 12.7 = 10 pixels
}

TEST(PageGeometry, BadScalesStopTheRedrawAndKeepThePage) {
    DisplayRig rig(FlatRecord(200, 100, 2));
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    const float density = rig.Page.TracesPerInch;
    rig.Surface.Clear();
    rig.Controls.TracesPerInch = "0";
    EXPECT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::BadTracesPerInch);
    rig.Controls.TracesPerInch = "8";
    rig.Controls.InchesPerSec = "-1";
    // Each refusal returns its own status before anything is stroked, and TracesPerInch keeps its
    // earlier value.
    EXPECT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::BadInchesPerSec);
    EXPECT_TRUE(rig.Surface.Strokes.empty());
    EXPECT_EQ(rig.Page.TracesPerInch, density);

    LoadedFile none;
    // A default LoadedFile has no file loaded, so the redraw returns NoFile.
    DisplayContext empty{none, rig.Settings, rig.Page, rig.Surface, rig.Sink, rig.Gains};
    EXPECT_EQ(REDRAWWINDOW(empty, rig.Controls), RedrawStatus::NoFile);
}

TEST(PageGeometry, AbsurdlySparseDensitySaturatesThePixelSpacing) {
    // 96 / 1E-9 pixels per trace is beyond an int: the spacing stays positive and far beyond
    // the window, so paging still scrolls the right way.
    DisplayRig rig(FlatRecord(20, 100, 2));
    DisplayContext ctx = rig.Context();
    rig.Controls.TracesPerInch = "1E-9";
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(rig.Page.PixelsPerTrace, 1 << 24);
    rig.Surface.Clear();
    EXPECT_TRUE(PageLeftStep(ctx));
    // One left step scrolls the window by minus the saturated spacing.
    EXPECT_EQ(rig.Surface.Scrolls, std::vector<int>{-(1 << 24)});
}

TEST(PageGeometry, WholeFileOnOnePage) {
    struct Case {
        const char* clip;
        std::int32_t first, last;
    };
    // Slot 0 stays empty with clip 1; a small clip must not reach trace -1, a wider one
    // must not push trace 1 off the page. A very wide clip keeps its margin on the right
    // (the last traces come in by paging).
    const Case cases[] = {{"1", 0, 20}, {"0.4", 0, 20}, {"2.5", 1, 20}, {"7", 1, 15}};
    for (const Case& c : cases) {
        DisplayRig rig(FlatRecord(20, 100, 2));
        DisplayContext ctx = rig.Context();
        rig.Controls.Clip = c.clip;
        ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
        EXPECT_EQ(rig.Page.PageFirstTrace, c.first) << c.clip;
        EXPECT_EQ(rig.Page.PageLastTrace, c.last) << c.clip;
        // Traces 1 to last each get one stroke; an empty slot 0 draws nothing.
        EXPECT_EQ(rig.Surface.Strokes.size(), static_cast<std::size_t>(c.last)) << c.clip;
        EXPECT_FALSE(PageRightStep(ctx));
        // A right step is refused on the first page. A left step is possible only when trace 20
        // was left off by the wide clip.
        EXPECT_EQ(PageLeftStep(ctx), c.last < 20);
    }
}

// With 70 traces and 61 slots, nine left steps bring the page to traces 10 to 70. Each step
// scrolls 12 px and strokes only the newly shown trace, at the end origin; CurrentTrace follows
// that trace. Right steps undo this, stroking into the first slot.
TEST(Paging, ScrollsOneTraceAndStopsAtBothEnds) {
    DisplayRig rig(FlatRecord(70, 100, 2));
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    ASSERT_EQ(rig.Page.PageLastTrace, 61);
    const PointF end = rig.Page.EndOrigin;
    rig.Surface.Clear();

    int steps = 0;
    while (PageLeftStep(ctx)) ++steps;
    EXPECT_EQ(steps, 9);
    EXPECT_FALSE(PageLeftStep(ctx));  // at the end it stays stopped
    EXPECT_EQ(rig.Page.PageFirstTrace, 10);
    EXPECT_EQ(rig.Page.PageLastTrace, 70);
    EXPECT_EQ(rig.Surface.Scrolls, std::vector<int>(9, -12));
    ASSERT_EQ(rig.Surface.Strokes.size(), 9u);  // one new trace per step, in the last slot
    EXPECT_FLOAT_EQ(rig.Surface.Strokes.back().Origin.X, end.X);
    EXPECT_EQ(rig.Page.CurrentTrace, 70);

    rig.Surface.Clear();
    steps = 0;
    while (PageRightStep(ctx)) ++steps;
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(rig.Page.PageFirstTrace, 1);
    EXPECT_EQ(rig.Page.CurrentTrace, 1);
    EXPECT_EQ(rig.Surface.Scrolls, std::vector<int>(9, 12));
    EXPECT_FLOAT_EQ(rig.Surface.Strokes.back().Origin.X, rig.Page.FirstSlotOrigin.X);
}

TEST(Paging, TraceGroupJump) {
    DisplayRig rig(FlatRecord(200, 100, 2));
    // Group 0 is empty; group 102 starts at trace 101.
    rig.File.TraceGroups = {{}, {101, 1, 100}, {102, 101, 200}};
    DisplayContext ctx = rig.Context();
    EXPECT_EQ(JumpToTraceGroup(ctx, rig.Controls, "102"), RedrawStatus::Drawn);
    EXPECT_EQ(rig.Page.PageFirstTrace, 101);
    EXPECT_EQ(JumpToTraceGroup(ctx, rig.Controls, "7"), RedrawStatus::GroupNotFound);
    // An unknown group reports through the sink and leaves the page where the last jump put it.
    EXPECT_EQ(rig.Sink.Messages, std::vector<std::string>{"Can't find the starting point"});
    EXPECT_EQ(rig.Page.PageFirstTrace, 101);

    // A jump whose redraw is refused (a bad "Traces/Inch X" box) leaves the page as drawn.
    rig.Controls.TracesPerInch = "0";
    const std::int32_t lastBefore = rig.Page.PageLastTrace;
    EXPECT_EQ(JumpToTraceGroup(ctx, rig.Controls, "101"), RedrawStatus::BadTracesPerInch);
    EXPECT_EQ(rig.Page.PageFirstTrace, 101);
    EXPECT_EQ(rig.Page.PageLastTrace, lastBefore);
}

TEST(Paging, AgcRedrawBuildsTheCurveAndKeepsTheGainMode) {
    DisplayRig rig(FlatRecord(30, 300, 2));
    DisplayContext ctx = rig.Context();
    rig.Controls.GainMode = kNormalisedPeak;
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    rig.Controls.GainMode = kAgc;
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    // The AGC choice goes to SampleGainMode with a 300-value curve, while the page's GainMode
    // stays at the earlier normalised peak.
    EXPECT_EQ(rig.Page.GainMode, kNormalisedPeak);
    EXPECT_EQ(rig.Page.GainCurve.size(), 300u);
    EXPECT_EQ(rig.Page.SampleGainMode, kAgc);
}

}  // namespace
}  // namespace varnel
