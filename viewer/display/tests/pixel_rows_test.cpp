#include "display/pixel_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "display/page_redraw.h"
#include "display/time_axis.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::MakeRecord;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::uint32_t> Kept(std::vector<float> x, SampleRows rows) {
    std::vector<std::uint32_t> kept = {99};  // replaced, not appended to
    KeepRowExtremes(x, rows, kept);
    return kept;
}

TEST(PixelRows, KeepsFirstSmallestLargestAndLastOfEachRow) {
    struct Case {
        const char* what;
        std::vector<float> x;
        SampleRows rows;
        std::vector<std::uint32_t> kept;
    };
    const Case cases[] = {
        // Four samples a row: rows 0 1 2 hold samples 0-3, 4-7, 8-9.
        {"extremes in the middle",
         {0, 5, -5, 1, 2, 2, 2, 2, 7, 3},
         {0.0, 0.25},
         {0, 1, 2, 3, 4, 7, 8, 9}},
        {"largest before smallest", {0, -5, 5, 1}, {0.0, 0.25}, {0, 1, 2, 3}},
        {"extremes at the ends", {-5, 1, 2, 5}, {0.0, 0.25}, {0, 3}},
        // The row edge between samples 2 and 3 (row = floor(0.3 + j / 3)).
        {"rows off the samples' grid", {0, 9, 0, 0, -9, 0}, {0.3, 1.0 / 3}, {0, 1, 2, 3, 4, 5}},
        {"one sample a row", {1, 2, 3}, {0.5, 1.0}, {0, 1, 2}},
        {"a NaN is never an extreme beside numbers",
         {kNaN, 1, kNaN, -1, kNaN, 3},
         {0.0, 1.0 / 6},
         {0, 3, 5}},
        {"a run of NaN keeps its ends", {kNaN, kNaN, kNaN}, {0.0, 0.25}, {0, 2}},
        {"nothing", {}, {0.0, 0.25}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kept(c.x, c.rows), c.kept);
    }
}

TEST(PixelRows, DenseAboveOneAndAHalfSamplesARow) {
    EXPECT_FALSE((SampleRows{0.0, 1.0}).Dense());
    EXPECT_FALSE((SampleRows{0.0, 1 / 1.5}).Dense());
    EXPECT_TRUE((SampleRows{0.0, 1 / 1.6}).Dense());
    EXPECT_FALSE((SampleRows{0.0, 0.0}).Dense());  // no page laid out
    EXPECT_FALSE((SampleRows{NAN, 0.1}).Dense());
}

// A loud trace of `samples` samples fitted to a 600-pixel page: 537 rows of traces.
DisplayRig DenseRig(int samples, float nanEvery = 0) {
    DisplayRig rig(MakeRecord(2, samples, 1.0f, [=](int t, int i) {
        if (nanEvery > 0 && i % static_cast<int>(nanEvery) == 3) return kNaN;
        return static_cast<float>(std::sin(0.37 * i * t) + 0.2 * std::sin(3.1 * i));
    }));
    rig.Controls.FitTime = true;
    rig.Controls.DisplayMode = kVaBoth;
    rig.Controls.GainMode = kFixedGain;
    rig.Controls.Gain = "0";
    return rig;
}

// The curve's points as depths in pixel rows of the page.
std::int64_t RowOf(const DisplayRig& rig, const testing::RecordedCurve& c, std::size_t k) {
    return static_cast<std::int64_t>(
        std::floor((c.Origin.Y + c.Points[k].Y) * rig.Page.ResolutionY + 0.5));
}

TEST(PixelRows, DenseTracesAreDrawnWithAtMostFourPointsARowFromTheirSamples) {
    for (int samples : {400, 5000}) {
        SCOPED_TRACE(samples);
        DisplayRig exact = DenseRig(samples, 7), reduced = DenseRig(samples, 7);
        exact.Page.EverySample = true;
        DisplayContext a = exact.Context(), b = reduced.Context();
        ASSERT_EQ(REDRAWWINDOW(a, exact.Controls), RedrawStatus::Drawn);
        ASSERT_EQ(REDRAWWINDOW(b, reduced.Controls), RedrawStatus::Drawn);
        ASSERT_EQ(exact.Surface.Fills.size(), 2u);
        ASSERT_EQ(reduced.Surface.Fills.size(), 2u);
        for (const auto* curves : {&exact.Surface.Fills, &exact.Surface.Strokes}) {
            const auto& all = (*curves)[1].Points;
            const auto& few = (curves == &exact.Surface.Fills ? reduced.Surface.Fills
                                                              : reduced.Surface.Strokes)[1]
                                  .Points;
            EXPECT_EQ(all.size(), static_cast<std::size_t>(samples) + 1);
            if (samples == 400) {
                EXPECT_EQ(few.size(), all.size());  // under 1.5 samples a row: every sample
                continue;
            }
            EXPECT_LT(few.size(), all.size() / 2);
            // Each kept point is a sample as the exact curve draws it (NaN on the axis,
            // clipped alike), ends included; never more than four in a row.
            std::size_t at = 0;
            std::map<std::int64_t, int> perRow;
            for (std::size_t k = 0; k < few.size(); ++k) {
                while (at < all.size() && all[at].Y != few[k].Y) ++at;
                ASSERT_LT(at, all.size()) << k;
                EXPECT_EQ(few[k].X, all[at].X) << k;
                if (k > 0 && k + 1 < few.size()) {
                    EXPECT_LE(++perRow[RowOf(reduced, reduced.Surface.Fills[1], k)], 4);
                }
            }
            EXPECT_EQ(few.back().Y, all.back().Y);
        }
    }
}

TEST(PixelRows, TimeZoomDrawsOnlyTheShownSamplesAndFewerARow) {
    DisplayRig rig = DenseRig(20000);
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    const std::size_t whole = rig.Surface.Strokes[1].Points.size();
    // 37 samples a row over the whole record, about one a row in a 600 ms window.
    ASSERT_TRUE(ZoomTime(rig.Page, rig.File, 1000, 1600));
    rig.Surface.Clear();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    const auto& zoomed = rig.Surface.Strokes[1].Points;
    const SampleSpan span = VisibleSamples(rig.Page, rig.File);
    EXPECT_EQ(zoomed.size(), static_cast<std::size_t>(span.Last - span.First + 3));
    EXPECT_LT(whole, 4u * 540);
    EXPECT_GT(whole, 540u);
}

}  // namespace
}  // namespace varnel
