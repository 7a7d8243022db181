// The phases of `varnel render` on a 1600 x 1000 page of the demo record: loading, drawing
// the page, and writing it in each format through the render command's writer. The PNG
// encoder's compression settings run side by side on the same page (into memory), with the
// size each gives, to show what the chosen one costs against Qt's default. Run from the
// build's bin folder; QT_QPA_PLATFORM=offscreen is chosen when there is no display.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/page_redraw.h"
#include "gui_app.h"
#include "image_file.h"
#include "loader/loader.h"
#include "qt_canvas.h"

namespace varnel {
namespace {

class QuietSink : public MessageSink, public LoadSink {
  public:
    void Show(std::string_view) override {}
};

LoadedFile Load() {
    QuietSink sink;
    LoadResult r = LoadRecord(VARNEL_DEMO_RECORD, LoadOptions{}, sink);
    if (!r.Loaded) {
        std::fprintf(stderr, "cannot load %s: %s\n", VARNEL_DEMO_RECORD, r.Error.c_str());
        std::exit(1);
    }
    return std::move(r.File);
}

const LoadedFile& Demo() {
    static const LoadedFile file = Load();
    return file;
}

// The page `varnel render` draws by default (fitted in time, as with --fit).
struct RenderedPage {
    RenderedPage() : Settings(DefaultDisplaySettings()), Surface(1600, 1000, 96, 96) {
        EnsureGuiApplication();
        Controls.FitTime = true;
    }
    RedrawStatus Draw() {
        DisplayContext ctx{Demo(), Settings, Page, Surface, Sink, Gains};
        return OpenPage(ctx, Controls);
    }
    DisplaySettings Settings;
    GainSettings Gains;
    PageState Page;
    QtCanvas Surface;
    QuietSink Sink;
    DisplayControls Controls;
};

const QImage& Picture() {
    static RenderedPage page;
    static const bool drawn = page.Draw() == RedrawStatus::Drawn;
    if (!drawn) std::exit(1);
    return page.Surface.Image();
}

void LoadPhase(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Load().TraceCount);
}

void DrawPhase(benchmark::State& state) {
    Demo();
    RenderedPage page;
    for (auto _ : state) {
        page.Draw();
        benchmark::DoNotOptimize(page.Surface.Image().constBits());
    }
}

// Writing the page as the render command does, to a file in the temporary folder.
void WritePhase(benchmark::State& state, ImageFileType type, const char* extension) {
    const QImage& picture = Picture();
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("render_bench.") + extension))
            .string();
    for (auto _ : state) {
        const std::string problem = WriteImageFile(picture, path, type);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}

// Qt's PNG encoder at one quality (-1: its default) into memory.
void PngQuality(benchmark::State& state) {
    const QImage& picture = Picture();
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(static_cast<int>(state.range(0)));
        if (state.range(1) >= 0) writer.setCompression(static_cast<int>(state.range(1)));
        if (!writer.write(picture)) {
            state.SkipWithError("the PNG encoder failed");
            break;
        }
        bytes = buffer.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(LoadPhase)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPhase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePhase, png, ImageFileType::Png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePhase, jpeg, ImageFileType::Jpeg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePhase, bmp, ImageFileType::Bmp, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePhase, tiff, ImageFileType::Tiff, "tif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePhase, gif, ImageFileType::Gif, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK(PngQuality)
    ->Args({-1, -1})
    ->Args({-1, 1})
    ->Args({-1, 9})
    ->Args({50, -1})
    ->Args({85, -1})
    ->Args({100, -1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
