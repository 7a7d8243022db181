// Traces drawn at pixel resolution against the curve through every sample, on node-like
// records from the record writer: the same picture to the eye.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "display/page_redraw.h"
#include "display/tests/recording_canvas.h"
#include "display/time_axis.h"
#include "gui_app.h"
#include "loader/loader.h"
#include "qt_canvas.h"
#include "segdwriter/synthetic_shot.h"

namespace varnel {
namespace {

using testing::RecordingSink;

class QuietLoad : public LoadSink {};

// 40 seismic traces of `samples` samples at 1 ms, as 24-bit counts.
const LoadedFile& Shot(int samples) {
    static std::map<int, LoadedFile> shots;
    if (auto it = shots.find(samples); it != shots.end()) return it->second;
    segdwriter::ShotOptions options;
    options.seismicTraces = 40;
    options.auxTraces = 0;
    options.samples = samples;
    options.formatCode = segdwriter::kFormatInt24;
    options.badTraces = true;  // a NaN trace among them
    const auto path = std::filesystem::temp_directory_path() /
                      ("pixel_rows_" + std::to_string(samples) + "_" + std::to_string(::getpid()) +
                       ".segd");  // tests run side by side
    segdwriter::WriteRecordFile(segdwriter::SyntheticShotPlan(options), path.string());
    QuietLoad sink;
    LoadResult r = LoadRecord(path.string(), LoadOptions{}, sink);
    std::filesystem::remove(path);
    EXPECT_TRUE(r.Loaded) << r.Error;
    return shots.emplace(samples, std::move(r.File)).first->second;
}

struct Picture {
    std::int32_t Mode = kVaPlus;
    bool Gradient = false;
    float ZoomStartMs = 0, ZoomEndMs = 0;  // none when equal
};

QImage Draw(const LoadedFile& f, const Picture& what, bool everySample) {
    DisplaySettings settings = DefaultDisplaySettings();
    settings.ColourFrom = 0x00FF0000;
    settings.ColourTo = 0x000000FF;
    GainSettings gains;
    PageState page;
    page.EverySample = everySample;
    QtCanvas surface(800, 500, 96, 96);
    RecordingSink sink;
    DisplayControls c;
    c.TracesPerInch = "6";
    c.DisplayMode = what.Mode;
    c.GradientFill = what.Gradient;
    c.FitTime = true;
    c.GainMode = kNormalisedPeak;
    c.Gain = "6";
    DisplayContext ctx{f, settings, page, surface, sink, gains};
    EXPECT_EQ(REDRAWWINDOW(ctx, c), RedrawStatus::Drawn);
    if (what.ZoomEndMs > what.ZoomStartMs) {
        EXPECT_TRUE(ZoomTime(page, f, what.ZoomStartMs, what.ZoomEndMs));
        EXPECT_EQ(REDRAWWINDOW(ctx, c), RedrawStatus::Drawn);
    }
    return surface.Image().copy();
}

// The share of pixels that differ by more than a quarter of the range in some channel.
double Differing(const QImage& a, const QImage& b) {
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                           std::abs(qBlue(p) - qBlue(q))}) > 64;
        }
    return static_cast<double>(n) / (a.width() * a.height());
}

TEST(PixelRowsPicture, DenseTracesLookTheSameAsTheCurveThroughEverySample) {
    EnsureGuiApplication();
    struct Case {
        int samples;
        Picture what;
    };
    // 440 rows of traces: 11 and 45 samples a row, and 9 a row in the zoom window.
    const Case cases[] = {
        {5001, {kWiggle}},
        {5001, {kVaPlus, true}},
        {5001, {kVaMinus}},
        {20001, {kVaBoth, true}},
        {20001, {kVaPlus, false, 4000, 8000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.samples << " samples, mode " << c.what.Mode);
        const LoadedFile& f = Shot(c.samples);
        EXPECT_LT(Differing(Draw(f, c.what, true), Draw(f, c.what, false)), 0.01);
    }
}

TEST(PixelRowsPicture, FewSamplesARowDrawEveryOne) {
    EnsureGuiApplication();
    // 601 samples on 440 rows, and a zoom window of 400 samples out of 20001.
    for (const auto& [samples, what] : {std::pair{601, Picture{kVaBoth, true}},
                                        std::pair{20001, Picture{kVaPlus, false, 100, 500}}}) {
        SCOPED_TRACE(samples);
        const LoadedFile& f = Shot(samples);
        EXPECT_EQ(Draw(f, what, true), Draw(f, what, false));
    }
}

}  // namespace
}  // namespace varnel
