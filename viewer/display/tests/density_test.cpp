// The density display: the colour maps' values, the cells a page draws for known amplitudes
// in each gain mode, and traces sharing a pixel column combined so that a loud one shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/colour_maps.h"
#include "display/page_redraw.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::MakeRecord;

TEST(ColourMaps, KnownValuesGiveKnownColours) {
    const struct {
        std::int32_t map;
        float value;
        Argb colour;
    } cases[] = {
        {kGreyMap, -1, 0xFFFFFFFF},          {kGreyMap, 1, 0xFF000000},
        {kGreyMap, 0, 0xFF808080},           {kRedWhiteBlueMap, -1, 0xFF0000FF},
        {kRedWhiteBlueMap, 0, 0xFFFFFFFF},   {kRedWhiteBlueMap, 1, 0xFFFF0000},
        {kRedWhiteBlueMap, 7, 0xFFFF0000},  // beyond the clip: the end colour
        {kRedWhiteBlueMap, NAN, 0xFFFFFFFF}, {kRedWhiteBlueMap, 0.5f, 0xFFFF8080},
        {kViridisMap, 0, 0xFF440154},        {kViridisMap, 1, 0xFFFDE725},
        {kViridisMap, -1, 0xFFFDE725},  // |amplitude|
        {kViridisMap, 0.5f, 0xFF21918C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ColourMapOf(c.map).Name) + " " + std::to_string(c.value));
        const ColourMapRow& row = ColourMapOf(c.map);
        EXPECT_EQ(MapColour(ColourTableOf(c.map), row.Signed, c.value), c.colour);
    }
    EXPECT_EQ(ColourMapOf(99).Code, kDefaultColourMap);
}

// The last colour drawn into each pixel of the surface (0 where nothing was).
std::vector<Argb> Composite(const testing::RecordingCanvas& s, int width, int height) {
    std::vector<Argb> out(static_cast<std::size_t>(width) * height, 0);
    for (const auto& image : s.Images) {
        const int w = image.Rect.Right - image.Rect.Left;
        for (int y = image.Rect.Top; y < image.Rect.Bottom; ++y)
            for (int x = image.Rect.Left; x < image.Rect.Right; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    out[static_cast<std::size_t>(y) * width + x] =
                        image.Pixels[static_cast<std::size_t>(y - image.Rect.Top) * w +
                                     (x - image.Rect.Left)];
    }
    return out;
}

DisplayRig DensityRig(LoadedFile f, const char* tracesPerInch, std::int32_t gainMode) {
    DisplayRig rig(std::move(f), 800, 600, 96);
    rig.Controls.DisplayMode = kDensity;
    rig.Controls.TracesPerInch = tracesPerInch;
    rig.Controls.GainMode = gainMode;
    rig.Controls.Gain = "0";
    rig.Controls.Clip = "1";
    return rig;
}

// Constant traces of -1, 0, 0.5 and 1 (the clip being one trace spacing): blue, white, pink
// and red cells down each whole slot, in fixed gain; in normalised peak each trace reaches
// the clip whatever its level.
TEST(DensityDisplay, CellsFollowTheAmplitudeAndTheGainMode) {
    const float levels[] = {-1, 0, 0.5f, 1};
    const struct {
        std::int32_t gain;
        Argb expected[4];
    } cases[] = {
        {kFixedGain, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF8080, 0xFFFF0000}},
        {kNormalisedPeak, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        DisplayRig rig = DensityRig(
            MakeRecord(4, 50, 2.0f, [&](int t, int) { return levels[t - 1]; }), "8", c.gain);
        DisplayContext ctx = rig.Context();
        ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
        ASSERT_EQ(rig.Surface.Images.size(), 4u);
        for (int t = 0; t < 4; ++t) {
            const auto& image = rig.Surface.Images[static_cast<std::size_t>(t)];
            EXPECT_EQ(image.Rect.Right - image.Rect.Left, 12);  // 96 / 8 pixels a slot
            EXPECT_GT(image.Rect.Bottom - image.Rect.Top, 10);
            for (Argb p : image.Pixels) ASSERT_EQ(p, c.expected[t]) << "trace " << t + 1;
        }
    }
}

// 400 traces at 960 traces an inch (ten a pixel column at 96 dpi): one loud trace among
// silent ones still colours its column; the density stays as given and paging stops, as a
// trace is less than a pixel.
TEST(DensityDisplay, TracesSharingAColumnCombineAndKeepALoudOne) {
    DisplayRig rig =
        DensityRig(MakeRecord(400, 100, 2.0f, [](int t, int) { return t == 237 ? -1.0f : 0.0f; }),
                   "960", kFixedGain);
    DisplayContext ctx = rig.Context();
    ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
    EXPECT_EQ(rig.Controls.TracesPerInch, "960");
    EXPECT_EQ(rig.Page.PageLastTrace, 400);
    const std::vector<Argb> picture = Composite(rig.Surface, 800, 600);
    const float axis = rig.Page.LeftMargin + (237 - rig.Page.PageFirstTrace + 1) / 960.0f;
    const int loud = static_cast<int>(std::floor(axis * 96));
    const int row = rig.Page.ScrollRect.Top + 20;
    int blue = 0;
    for (int x = rig.Page.ScrollRect.Left; x < 800; ++x) {
        const Argb p = picture[static_cast<std::size_t>(row) * 800 + x];
        if (p == 0xFF0000FF) {
            ++blue;
            EXPECT_EQ(x, loud);
        } else if (p != 0) {
            EXPECT_EQ(p, 0xFFFFFFFFu) << x;
        }
    }
    EXPECT_EQ(blue, 1);
    EXPECT_FALSE(PageRightStep(ctx));
}

TEST(DensityDisplay, OverlayDrawsTheWiggleOverTheCells) {
    for (bool overlay : {false, true}) {
        DisplayRig rig =
            DensityRig(MakeRecord(3, 40, 2.0f, [](int, int i) { return std::sin(0.3f * i); }), "10",
                       kFixedGain);
        rig.Controls.OverlayWiggle = overlay;
        rig.Controls.ColourMap = kViridisMap;
        DisplayContext ctx = rig.Context();
        ASSERT_EQ(REDRAWWINDOW(ctx, rig.Controls), RedrawStatus::Drawn);
        EXPECT_EQ(rig.Surface.Images.size(), 3u);
        EXPECT_EQ(rig.Surface.Strokes.size(), overlay ? 3u : 0u);
        EXPECT_TRUE(rig.Surface.Fills.empty());
    }
}

}  // namespace
}  // namespace varnel
