#include "display/time_axis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/page_redraw.h"
#include "display/trace_draw.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::FlatRecord;

// A 4 s record (2000 samples of 2 ms) on 800 x 600 pixels at 96 dpi: 5.65 in of traces.
constexpr float kArea = 600 / 96.0f - 0.5f - 0.1f;

float LastDepth(const testing::RecordingCanvas& c) {
    return c.Strokes.empty() ? -1 : c.Strokes.back().Points.back().Y;
}

TEST(TimeAxis, FitShowsTheWholeRecordAndTheBoxScaleShowsItsTop) {
    DisplayRig rig(FlatRecord(5, 2000, 2));
    DisplayContext ctx = rig.Context();
    rig.Controls.FitTime = true;
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_FLOAT_EQ(rig.Page.ShownEndMs, 4000);
    EXPECT_FLOAT_EQ(rig.Page.SecondsPerInch, 4.0f / kArea);
    EXPECT_NEAR(LastDepth(rig.Surface), kArea, 1e-4);
    EXPECT_EQ(ShownRangeText(rig.Page, rig.File), "0-4000 of 4000 ms");
    EXPECT_FALSE(ScrollTime(rig.Page, rig.File, 100));  // everything is shown

    // 3 inches a second: the top 1883 ms, then scrolled, never beyond the end.
    rig.Controls.FitTime = false;
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(ShownRangeText(rig.Page, rig.File), "0-1883 of 4000 ms");
    EXPECT_EQ(VisibleSamples(rig.Page, rig.File).Last, 943);
    EXPECT_TRUE(ScrollTime(rig.Page, rig.File, 1000));
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(ShownRangeText(rig.Page, rig.File), "1000-2883 of 4000 ms");
    EXPECT_TRUE(ScrollTime(rig.Page, rig.File, 1e9f));
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(ShownRangeText(rig.Page, rig.File), "2117-4000 of 4000 ms");
    EXPECT_FALSE(ScrollTime(rig.Page, rig.File, 10));
    EXPECT_TRUE(ScrollTime(rig.Page, rig.File, -1e9f));
    EXPECT_FLOAT_EQ(rig.Page.TopTimeMs, 0);
}

TEST(TimeAxis, ZoomDrawsOnlyTheWindowAndWholeRecordUndoesIt) {
    DisplayRig rig(FlatRecord(5, 2000, 2));
    DisplayContext ctx = rig.Context();
    EXPECT_TRUE(ZoomTime(rig.Page, rig.File, 1500, 1000));  // either order
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(ShownRangeText(rig.Page, rig.File), "1000-1500 of 4000 ms");
    const SampleSpan span = VisibleSamples(rig.Page, rig.File);
    EXPECT_EQ(span.First, 499);
    EXPECT_EQ(span.Last, 751);
    const auto& pts = rig.Surface.Strokes.back().Points;
    ASSERT_EQ(pts.size(), static_cast<std::size_t>(span.Last - span.First + 3));
    EXPECT_NEAR(pts[2].Y, 0, 1e-5);  // sample 500, 1000 ms, at the top of the traces
    EXPECT_NEAR(TimeDepth(rig.Page, 1500), kArea, 1e-4);
    EXPECT_NEAR(DepthTime(rig.Page, kArea / 2), 1250, 1e-2);

    // Timing lines inside the window only, a tenth of the usual step apart.
    std::vector<std::string> labels;
    for (const auto& t : rig.Surface.Texts)
        if (t.Text.find(" mS") != std::string::npos) labels.push_back(t.Text);
    EXPECT_EQ(labels.front(), "1000 mS");
    EXPECT_EQ(labels.back(), "1500 mS");

    EXPECT_TRUE(ScrollTime(rig.Page, rig.File, 3000));  // the window keeps its length
    EXPECT_FLOAT_EQ(rig.Page.ZoomStartMs, 3500);
    EXPECT_FLOAT_EQ(rig.Page.ZoomEndMs, 4000);
    WholeRecord(rig.Page);
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(ShownRangeText(rig.Page, rig.File), "0-1883 of 4000 ms");

    // Windows that show no trace are refused and leave the page as it was.
    for (auto [a, b] : {std::pair{5.0f, 6.0f}, {NAN, 100.0f}, {5000.0f, 6000.0f}})
        EXPECT_FALSE(ZoomTime(rig.Page, rig.File, a, b)) << a << " " << b;
    EXPECT_FALSE(Zoomed(rig.Page));
}

// Every text drawn in one row, as [left, right] in inches across the page.
std::vector<std::pair<float, float>> RowExtents(const testing::RecordingCanvas& c, float y) {
    std::vector<std::pair<float, float>> out;
    for (const auto& t : c.Texts) {
        if (t.Layout.Y != y) continue;
        const float w = c.TextWidth(t.Text);
        const float left = t.Origin.X + t.Layout.X +
                           (t.Align == TextAlign::Near     ? 0
                            : t.Align == TextAlign::Centre ? (t.Layout.Width - w) / 2
                                                           : t.Layout.Width - w);
        out.push_back({left, left + w});
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TimeAxis, LabelsNeitherOverlapNorLeaveThePage) {
    // Dense traces with four-digit points; a 30 s record fitted on a short page.
    DisplayRig rig(FlatRecord(300, 15000, 2), 300, 300);
    DisplayContext ctx = rig.Context();
    rig.Controls.TracesPerInch = "24";
    rig.Controls.FitTime = true;
    rig.Page.FileName = "/data/records/a-long-file-name.segd";
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    const float width = 300 / 96.0f, height = 300 / 96.0f;
    for (float row : {-0.15f, -0.25f, -0.35f, -0.5f}) {
        const auto e = RowExtents(rig.Surface, row);
        ASSERT_FALSE(e.empty()) << row;
        for (std::size_t i = 0; i < e.size(); ++i) {
            EXPECT_GE(e[i].first, 0) << row;
            EXPECT_LE(e[i].second, width) << row;
            if (i > 0) {
                EXPECT_LT(e[i - 1].second, e[i].first) << row << " label " << i;
            }
        }
    }
    EXPECT_TRUE(rig.Surface.TextsEqual(rig.Page.Banner).empty());  // no room beside the name

    // The time labels: left-aligned inside the margin, one under another, all on the page.
    float lastBottom = -1;
    int labels = 0, fiveDigits = 0;
    for (const auto& t : rig.Surface.Texts) {
        if (t.Text.find(" mS") == std::string::npos) continue;
        ++labels;
        fiveDigits += t.Text.size() == 8;  // "12000 mS"
        EXPECT_EQ(t.Align, TextAlign::Near);
        EXPECT_GE(t.Origin.X + t.Layout.X, 0);
        const float top = t.Origin.Y + t.Layout.Y;
        EXPECT_GT(top, lastBottom) << t.Text;
        EXPECT_GT(top, rig.Page.TopMargin) << t.Text;  // clear of the "Channel" caption
        EXPECT_LE(top + 0.13f, height) << t.Text;
        lastBottom = top + 0.13f;
    }
    EXPECT_GE(labels, 3);
    EXPECT_GT(fiveDigits, 0);

    // A wide page has room for the banner.
    DisplayRig wide(FlatRecord(300, 100, 2), 1600, 300);
    DisplayContext wideCtx = wide.Context();
    ASSERT_EQ(REDRAWWINDOW(wideCtx, wide.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(wide.Surface.TextsEqual(wide.Page.Banner).size(), 1u);
}

}  // namespace
}  // namespace varnel
