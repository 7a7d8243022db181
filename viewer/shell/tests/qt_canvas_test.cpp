#include "qt_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/page_redraw.h"
#include "display/tests/recording_canvas.h"
#include "gui_app.h"

namespace varnel {
namespace {

using testing::MakeRecord;
using testing::RecordingSink;

constexpr QRgb kWhite = 0xFFFFFFFF;

// One trace on a 96 dpi page at 2 traces per inch: 48 pixels per trace, the clip (1) 48
// pixels either side of the axis. The trace is a positive lobe over its first half and a
// negative one over its second, 1.5 spacings high at 0 dB (so clipped).
struct OneTracePage {
    explicit OneTracePage(std::function<float(int, int)> value = Lobes,
                          QtCanvas::FillMethod method = QtCanvas::FillMethod::Lobes)
        : File(MakeRecord(1, 400, 2.0f, value)),
          Settings(DefaultDisplaySettings()),
          Surface(300, 400, 96, 96, method) {
        Controls.TracesPerInch = "2";
        Controls.InchesPerSec = "3";  // 400 samples at 2 ms: 2.4 inches
        Controls.Gain = "0";
        Settings.ColourFrom = 0x00FF0000;  // blue (0x00BBGGRR)
        Settings.ColourTo = 0x000000FF;    // red
    }
    static float Lobes(int, int i) {
        return static_cast<float>(1.5 * std::sin(2 * std::numbers::pi * i / 400.0));
    }
    QImage Draw() {
        EnsureGuiApplication();
        DisplayContext ctx{File, Settings, Page, Surface, Sink, Gains};
        EXPECT_EQ(REDRAWWINDOW(ctx, Controls), RedrawStatus::Drawn);
        return Surface.Image();
    }
    // The whole file fits, so slot 0 stays empty and the trace takes the second slot:
    // margin + two spacings = 48 + 96 px. Row y of the
    // trace is 48 px header + depth; timing lines every 50 samples (28.8 px) are avoided.
    static constexpr int kAxis = 144;
    static constexpr int kPositiveRow = 48 + 43;   // sample 75: 2 ms * 75 * 3 in/s * 96
    static constexpr int kNegativeRow = 48 + 187;  // sample 325

    LoadedFile File;
    DisplaySettings Settings;
    GainSettings Gains;
    PageState Page;
    QtCanvas Surface;
    RecordingSink Sink;
    DisplayControls Controls;
};

bool Filled(const QImage& img, int x, int y) { return img.pixel(x, y) != kWhite; }

TEST(QtCanvas, FillsFollowTheDisplayMode) {
    struct Case {
        std::int32_t mode;
        bool positive, negative;
    };
    const Case cases[] = {
        {kWiggle, false, false},
        {kVaPlus, true, false},
        {kVaMinus, false, true},
        {kVaBoth, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OneTracePage page;
        page.Controls.DisplayMode = c.mode;
        const QImage img = page.Draw();
        // Inside the lobes, well away from the outline.
        EXPECT_EQ(Filled(img, OneTracePage::kAxis + 20, OneTracePage::kPositiveRow), c.positive);
        EXPECT_EQ(Filled(img, OneTracePage::kAxis - 20, OneTracePage::kNegativeRow), c.negative);
        // Never on the wrong side of the axis.
        EXPECT_FALSE(Filled(img, OneTracePage::kAxis - 20, OneTracePage::kPositiveRow));
        EXPECT_FALSE(Filled(img, OneTracePage::kAxis + 20, OneTracePage::kNegativeRow));
        // The outline is clipped at one spacing either way: drawn at the clip, nothing beyond.
        EXPECT_TRUE(Filled(img, OneTracePage::kAxis + 47, OneTracePage::kPositiveRow) ||
                    Filled(img, OneTracePage::kAxis + 48, OneTracePage::kPositiveRow));
        EXPECT_FALSE(Filled(img, OneTracePage::kAxis + 52, OneTracePage::kPositiveRow));
        if (c.positive) {
            EXPECT_EQ(img.pixel(OneTracePage::kAxis + 20, OneTracePage::kPositiveRow), 0xFF0000FFu);
        }
    }
}

TEST(QtCanvas, GradientRunsFromColourToColourAcrossItsRectangle) {
    for (std::int32_t mode : {kVaPlus, kVaBoth}) {
        SCOPED_TRACE(mode);
        OneTracePage page;
        page.Controls.DisplayMode = mode;
        page.Controls.GradientFill = true;
        const QImage img = page.Draw();
        const QColor nearAxis = img.pixelColor(OneTracePage::kAxis + 3, OneTracePage::kPositiveRow);
        const QColor nearClip =
            img.pixelColor(OneTracePage::kAxis + 44, OneTracePage::kPositiveRow);
        EXPECT_GT(nearClip.red(), 200);  // ColourTo at +clip in both modes
        EXPECT_LT(nearClip.blue(), 60);
        if (mode == kVaPlus) {
            EXPECT_GT(nearAxis.blue(), 200);  // from ColourFrom at the axis
        } else {
            EXPECT_NEAR(nearAxis.red(), 128, 20);  // the middle of -clip..+clip
            const QColor negative =
                img.pixelColor(OneTracePage::kAxis - 44, OneTracePage::kNegativeRow);
            EXPECT_GT(negative.blue(), 200);  // ColourFrom at -clip
        }
        // The outline is black with a gradient.
        EXPECT_TRUE(page.Page.TracePen == 0xFF000000);
    }
}

TEST(QtCanvas, LowCutRemovesAnOffsetBeforeFilling) {
    // A constant offset of half a spacing with a little 50 Hz ripple.
    auto offset = [](int, int i) {
        return static_cast<float>(0.5 + 0.05 * std::sin(2 * std::numbers::pi * 50 * i * 0.002));
    };
    OneTracePage plain(offset);
    const QImage unfiltered = plain.Draw();
    EXPECT_TRUE(Filled(unfiltered, OneTracePage::kAxis + 15, OneTracePage::kNegativeRow));

    OneTracePage filtered(offset);
    filtered.Controls.Filter = true;
    const QImage img = filtered.Draw();
    EXPECT_FALSE(Filled(img, OneTracePage::kAxis + 15, OneTracePage::kNegativeRow));
    EXPECT_TRUE(filtered.Sink.Messages.empty());
}

// Mean absolute difference of two pictures per channel, and the share of pixels that differ
// by more than a quarter of the range in some channel.
std::pair<double, double> Difference(const QImage& a, const QImage& b, QRect area) {
    double sum = 0;
    long large = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            sum += d;
            large += d > 64;
            ++n;
        }
    return {sum / n / 255.0, static_cast<double>(large) / n};
}

LoadedFile Gather(int traces) {
    return MakeRecord(traces, 600, 2.0f, [](int t, int i) {
        const double time = i * 0.002;
        const double arrival = 0.05 + 0.004 * t;
        double v = 0.05 * std::sin(1.7 * i + t);
        for (double r : {0.0, 0.25, 0.55, 0.8}) {
            const double dt = time - arrival - r;
            v += std::exp(-dt * dt / 0.0004) * std::sin(2 * std::numbers::pi * 30 * dt);
        }
        return static_cast<float>(v);
    });
}

struct PageRig {
    PageRig(LoadedFile f, QtCanvas::FillMethod method)
        : File(std::move(f)),
          Settings(DefaultDisplaySettings()),
          Surface(800, 500, 96, 96, method) {
        Controls.TracesPerInch = "12";
        Controls.DisplayMode = kVaBoth;
        Controls.GradientFill = true;
        Controls.Clip = "2";
        Controls.GainMode = kNormalisedPeak;
        Controls.Gain = "0";
        Settings.ColourFrom = 0x00FF0000;
    }
    DisplayContext Context() { return {File, Settings, Page, Surface, Sink, Gains}; }
    LoadedFile File;
    DisplaySettings Settings;
    GainSettings Gains;
    PageState Page;
    QtCanvas Surface;
    RecordingSink Sink;
    DisplayControls Controls;
};

TEST(QtCanvas, LobeFillDrawsTheSamePictureAsOnePath) {
    EnsureGuiApplication();
    for (std::int32_t mode : {kVaPlus, kVaMinus, kVaBoth}) {
        SCOPED_TRACE(mode);
        PageRig whole(Gather(40), QtCanvas::FillMethod::WholePath);
        PageRig lobes(Gather(40), QtCanvas::FillMethod::Lobes);
        whole.Controls.DisplayMode = lobes.Controls.DisplayMode = mode;
        DisplayContext a = whole.Context(), b = lobes.Context();
        ASSERT_EQ(REDRAWWINDOW(a, whole.Controls), RedrawStatus::Drawn);
        ASSERT_EQ(REDRAWWINDOW(b, lobes.Controls), RedrawStatus::Drawn);
        const auto [mean, large] =
            Difference(whole.Surface.Image(), lobes.Surface.Image(), QRect(0, 0, 800, 500));
        // Antialiased edges differ a little (polygons against curves); no shape does.
        EXPECT_LT(mean, 0.004);
        EXPECT_LT(large, 0.0005);
    }
}

TEST(QtCanvas, PagingDrawsWhatAFullRedrawDraws) {
    EnsureGuiApplication();
    PageRig paged(Gather(120), QtCanvas::FillMethod::Lobes);
    PageRig full(Gather(120), QtCanvas::FillMethod::Lobes);
    paged.Controls.Clip = full.Controls.Clip = "1";
    DisplayContext a = paged.Context(), b = full.Context();
    ASSERT_EQ(REDRAWWINDOW(a, paged.Controls), RedrawStatus::Drawn);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PageLeftStep(a));
    ASSERT_TRUE(PageRightStep(a));
    full.Page.PageFirstTrace = paged.Page.PageFirstTrace;
    ASSERT_EQ(REDRAWWINDOW(b, full.Controls), RedrawStatus::Drawn);
    ASSERT_EQ(full.Page.PageLastTrace, paged.Page.PageLastTrace);
    // The traces' area below the header, without the slots next to the page's ends: the
    // scrolled picture keeps the excursions of the traces that left the page there.
    const int right = static_cast<int>(full.Page.EndOrigin.X * 96) - 8;
    const auto [mean, large] = Difference(paged.Surface.Image(), full.Surface.Image(),
                                          QRect(48 + 16, 48, right - 64, 452));
    EXPECT_LT(mean, 0.002);
    EXPECT_LT(large, 0.001);
}

TEST(QtCanvas, ScrollMovesPixelsAndReportsTheUncoveredStrip) {
    EnsureGuiApplication();
    QtCanvas c(10, 2, 96, 96);
    c.FillPixels({3, 0, 4, 2}, 0xFF000000);
    PixelRect uncovered = c.ScrollPixels({0, 0, 10, 2}, -2);
    EXPECT_EQ(uncovered.Left, 8);
    EXPECT_EQ(uncovered.Right, 10);
    EXPECT_EQ(c.Image().pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(c.Image().pixel(3, 1), kWhite);
    uncovered = c.ScrollPixels({0, 0, 10, 2}, 50);  // more than the width: all uncovered
    EXPECT_EQ(uncovered.Left, 0);
    EXPECT_EQ(uncovered.Right, 10);
}

// Row spans in world inches from the origin: at 10 dpi a tenth of an inch is a pixel, and
// x = 0 falls on pixel 0's centre (world positions sit on pixel centres).
TEST(QtCanvas, RowSpansCoverWholePixelsInsideAndTheirShareAtTheEnds) {
    EnsureGuiApplication();
    QtCanvas c(40, 6, 10, 10);
    c.DrawLine({0, 0.25f}, {3.9f, 0.25f}, 0xFF0000FF, 1);  // row 3, under the spans
    const RowSpan spans[] = {
        {0.1f, 1.1f},                // row 2: pixels 1.5 .. 11.5
        {-0.05f, 0.4f, 0, 0, 0.5f},  // row 3: half cover, pixels 0 .. 4.5
        {0.1f, 2.1f, 0, 1.0f},       // row 4: fading out over 11.5 .. 21.5
        {0.3f, 0.3f},                // row 5: nothing
    };
    c.FillRowSpans(2, spans, FillStyle{});                    // solid black
    c.DrawLine({0.4f, 0.15f}, {0.6f, 0.15f}, 0xFF0000FF, 1);  // row 2, over them
    const QImage& img = c.Image();
    auto grey = [&](int x, int y) { return qGreen(img.pixel(x, y)); };
    EXPECT_EQ(grey(0, 2), 255);
    EXPECT_NEAR(grey(1, 2), 128, 2);                   // half covered
    EXPECT_EQ(img.pixel(5, 2) & 0xFFFFFF, 0x0000FFu);  // the line drawn after the spans
    EXPECT_NEAR(grey(11, 2), 128, 2);
    EXPECT_EQ(grey(12, 2), 255);
    // Half a cover of black over the blue line drawn before.
    EXPECT_NEAR(qBlue(img.pixel(2, 3)), 128, 2);
    EXPECT_NEAR(qBlue(img.pixel(4, 3)), 192, 2);
    EXPECT_EQ(qBlue(img.pixel(5, 3)), 255);
    // Whole up to pixel 11, then less and less.
    EXPECT_EQ(grey(10, 4), 0);
    EXPECT_NEAR(grey(16, 4), 128, 2);
    EXPECT_GT(grey(19, 4), grey(16, 4));
    EXPECT_LT(grey(13, 4), grey(16, 4));
    EXPECT_NEAR(grey(21, 4), 252, 2);
    EXPECT_EQ(grey(22, 4), 255);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(img.pixel(x, 5), kWhite) << x;
}

TEST(QtCanvas, RowSpansTakeTheGradientAsFillCurveDoes) {
    EnsureGuiApplication();
    FillStyle gradient{true, 0xFF0000FF, 0xFFFF0000, {-1.0f, 0, 2.0f, 1}};
    QtCanvas spans(80, 2, 20, 20), curve(80, 2, 20, 20);
    for (QtCanvas* c : {&spans, &curve}) c->Translate(2.0f, 0);  // the axis at pixel 40
    const RowSpan row[] = {{-1.9f, 1.9f}, {-1.9f, 1.9f}};
    spans.FillRowSpans(0, row, gradient);
    // Tall curves from the axis whose middle rows are the same span.
    for (float side : {-1.9f, 1.9f}) {
        const PointF box[] = {{0, -5}, {side, -5}, {side, -4}, {side, 4}, {side, 5}, {0, 5}};
        curve.FillCurve(box, gradient);
    }
    for (int x = 4; x < 76; ++x) {
        if (x == 40) continue;  // where the two curves meet, each covering half
        const QRgb a = spans.Image().pixel(x, 1), b = curve.Image().pixel(x, 1);
        EXPECT_NEAR(qRed(a), qRed(b), 3) << x;
        EXPECT_NEAR(qBlue(a), qBlue(b), 3) << x;
    }
}

}  // namespace
}  // namespace varnel
