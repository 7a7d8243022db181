#include "display/cursor_readout.h"

#include <gtest/gtest.h>

#include "display/page_redraw.h"
#include "display/time_axis.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::FlatRecord;

TEST(CursorReadout, TraceSampleAndAmplitudeUnderThePoint) {
    DisplayRig rig(FlatRecord(5, 100, 2));
    DisplayContext ctx = rig.Context();
    rig.Controls.GainMode = kNormalisedPeak;
    rig.Controls.Gain = "6";
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    const PageState& p = rig.Page;
    const double x = (p.LeftMargin + (3.0 - p.PageFirstTrace) / p.TracesPerInch) * p.ResolutionX;
    const double y = (p.TopMargin + TimeDepth(p, 100)) * p.ResolutionY;

    const CursorReadout r = ReadCursor(ctx, x, y);
    EXPECT_EQ(r.Trace, 2);
    EXPECT_EQ(r.Sample, 50);
    EXPECT_NEAR(r.TimeMs, 100, 1e-3);
    const float stored = rig.File.Trace(2)[50];
    EXPECT_EQ(r.Stored, stored);
    // Normalised to the peak, then 6 dB: about twice the share of the peak.
    EXPECT_NEAR(r.Drawn, stored / rig.File.TraceInfo[2].PeakAmplitude * 1.9953f, 1e-3);
    const std::string text = CursorText(r, rig.File, "1");
    EXPECT_EQ(text.rfind("Trace 2  Set 1  Channel 2  Line 5  Point 1002  100 ms  stored ", 0), 0u)
        << text;

    // The time-label strip has no trace; the header and below the record have no sample.
    EXPECT_EQ(ReadCursor(ctx, 2, y).Trace, 0);
    EXPECT_EQ(ReadCursor(ctx, x, 10).Sample, -1);
    EXPECT_EQ(ReadCursor(ctx, x, (p.TopMargin + TimeDepth(p, 400)) * p.ResolutionY).Sample, -1);
    EXPECT_EQ(CursorText(ReadCursor(ctx, 2, 10), rig.File, ""), "");
}

}  // namespace
}  // namespace varnel
