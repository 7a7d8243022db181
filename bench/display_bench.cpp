// A page of the demo record at 1600 x 1000 pixels, 96 dpi, gradient variable-area fill:
// the full redraw with the fill cut into lobes against the plain one-path fill, and one
// paging step. Run from the build's bin folder; QT_QPA_PLATFORM=offscreen is chosen when
// there is no display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "display/amplitude_spectrum.h"
#include "display/page_redraw.h"
#include "gui_app.h"
#include "loader/loader.h"
#include "qt_canvas.h"
#include "segdwriter/synthetic_shot.h"

namespace varnel {
namespace {

class QuietSink : public MessageSink, public LoadSink {
  public:
    void Show(std::string_view) override {}
};

const LoadedFile& Demo() {
    static const LoadedFile file = [] {
        QuietSink sink;
        LoadResult r = LoadRecord(VARNEL_DEMO_RECORD, LoadOptions{}, sink);
        if (!r.Loaded) {
            std::fprintf(stderr, "cannot load %s: %s\n", VARNEL_DEMO_RECORD, r.Error.c_str());
            std::exit(1);
        }
        return std::move(r.File);
    }();
    return file;
}

// A synthetic shot of 128 seismic traces of `samples` samples at 1 ms, written by the
// record writer and loaded once per length.
const LoadedFile& Shot(int samples) {
    static std::map<int, LoadedFile> files;
    auto it = files.find(samples);
    if (it != files.end()) return it->second;
    segdwriter::ShotOptions options;
    options.seismicTraces = 128;
    options.auxTraces = 0;
    options.samples = samples;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("display_bench_" + std::to_string(samples) + ".segd");
    segdwriter::WriteRecordFile(segdwriter::SyntheticShotPlan(options), path.string());
    QuietSink sink;
    LoadResult r = LoadRecord(path.string(), LoadOptions{}, sink);
    std::filesystem::remove(path);
    if (!r.Loaded) {
        std::fprintf(stderr, "cannot load the %d-sample shot: %s\n", samples, r.Error.c_str());
        std::exit(1);
    }
    return files.emplace(samples, std::move(r.File)).first->second;
}

struct Page {
    Page(const char* density, std::int32_t mode, QtCanvas::FillMethod method,
         const LoadedFile& file = Demo())
        : File(file), Settings(DefaultDisplaySettings()), Surface(1600, 1000, 96, 96, method) {
        Controls.TracesPerInch = density;
        Controls.DisplayMode = mode;
        Controls.GradientFill = true;
        Controls.GainMode = kNormalisedPeak;
        Controls.Gain = "6";
        Settings.ColourFrom = 0x00FF0000;
        Settings.ColourTo = 0x000000FF;
    }
    DisplayContext Context() { return {File, Settings, State, Surface, Sink, Gains}; }
    const LoadedFile& File;
    DisplaySettings Settings;
    GainSettings Gains;
    PageState State;
    QtCanvas Surface;
    QuietSink Sink;
    DisplayControls Controls;
};

// Arguments: traces per inch (8 or 16: about 128 or 256 trace slots), display mode.
void FullPage(benchmark::State& state, QtCanvas::FillMethod method) {
    EnsureGuiApplication();
    const std::string density = std::to_string(state.range(0));
    Page page(density.c_str(), static_cast<std::int32_t>(state.range(1)), method);
    DisplayContext ctx = page.Context();
    for (auto _ : state) {
        REDRAWWINDOW(ctx, page.Controls);
        benchmark::DoNotOptimize(page.Surface.Image().constBits());
    }
    state.counters["traces"] = page.State.PageLastTrace - page.State.PageFirstTrace + 1;
    state.counters["samples"] = Demo().SamplesPerTrace;
}

void FullPageLobes(benchmark::State& state) { FullPage(state, QtCanvas::FillMethod::Lobes); }
void FullPageWholePath(benchmark::State& state) {
    FullPage(state, QtCanvas::FillMethod::WholePath);
}

// 128 traces fitted to the page height (about 940 rows) in variable area, by samples per
// trace: drawn at pixel resolution, a trace costs about the same whatever its length.
void FullPageBySamples(benchmark::State& state) {
    EnsureGuiApplication();
    const LoadedFile& file = Shot(static_cast<int>(state.range(0)));
    Page page("8", kVaPlus, QtCanvas::FillMethod::Lobes, file);
    page.Controls.FitTime = true;
    DisplayContext ctx = page.Context();
    for (auto _ : state) {
        REDRAWWINDOW(ctx, page.Controls);
        benchmark::DoNotOptimize(page.Surface.Image().constBits());
    }
    state.counters["traces"] = page.State.PageLastTrace - page.State.PageFirstTrace + 1;
}

void PagingStep(benchmark::State& state) {
    EnsureGuiApplication();
    const std::string density = std::to_string(state.range(0));
    Page page(density.c_str(), kVaPlus, QtCanvas::FillMethod::Lobes);
    DisplayContext ctx = page.Context();
    REDRAWWINDOW(ctx, page.Controls);
    if (page.State.PageLastTrace >= Demo().TraceCount) {
        state.SkipWithError("the whole record fits on the page");
        return;
    }
    bool left = true;
    for (auto _ : state) {
        // Back and forth across the record, one trace per step.
        if (!(left ? PageLeftStep(ctx) : PageRightStep(ctx))) {
            left = !left;
            continue;
        }
        benchmark::DoNotOptimize(page.Surface.Image().constBits());
    }
}

// The gain modes that take their scale from the data against the fixed gain, on the same
// page (16 traces per inch, variable area): the sliding-window AGC and the percentile
// scaling should stay within 1.5 times the fixed-gain redraw. The demo is in millivolts, so
// at 0 dB the fixed gain draws small swings that are cheap to fill; Normalised Peak draws
// swings of the size the data-driven modes draw, and shows what their gains alone cost.
void FullPageInGainMode(benchmark::State& state) {
    EnsureGuiApplication();
    Page page("16", kVaPlus, QtCanvas::FillMethod::Lobes);
    page.Controls.GainMode = static_cast<std::int32_t>(state.range(0));
    page.Controls.Gain = "0";
    DisplayContext ctx = page.Context();
    for (auto _ : state) {
        REDRAWWINDOW(ctx, page.Controls);
        benchmark::DoNotOptimize(page.Surface.Image().constBits());
    }
    state.SetLabel(std::string(GainModeOf(page.Controls.GainMode).Name));
}

// The sliding-window gains alone over every trace of the demo (500 ms window), to tell
// their cost from the drawing's: AGC draws every trace loud, which costs the painter more.
void SlidingAgcGainsOnly(benchmark::State& state) {
    const LoadedFile& f = Demo();
    std::vector<float> gains(static_cast<std::size_t>(f.SamplesPerTrace));
    const auto half = static_cast<std::size_t>(250 / f.SampleInterval);
    for (auto _ : state) {
        for (std::int32_t t = 1; t <= f.TraceCount; ++t)
            SlidingRmsGains(f.Trace(t), gains.size(), half, gains.data());
        benchmark::DoNotOptimize(gains.data());
    }
    state.counters["samples"] = static_cast<double>(f.TraceCount) * f.SamplesPerTrace;
}

// A node-like record: `traces` seismic traces of `samples` samples at 2 ms (band-limited
// noise with an event), in raw counts.
LoadedFile NodeRecord(int traces, int samples) {
    LoadedFile f;
    f.SampleInterval = 2;
    f.SamplesPerTrace = samples;
    f.TraceCount = f.SeisTraceCount = traces;
    f.TraceData.assign(f.Rows() * static_cast<std::size_t>(traces + 1), 0.0f);
    f.TraceInfo.resize(static_cast<std::size_t>(traces) + 1);
    std::uint32_t seed = 12345;
    for (int t = 1; t <= traces; ++t) {
        float peak = 0, smooth = 0;
        for (int i = 0; i < samples; ++i) {
            seed = seed * 1664525u + 1013904223u;
            smooth = 0.8f * smooth + static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            const float d = (i - 200.0f - 0.5f * t) / 20.0f;
            const float v = 2000.0f * smooth + 50000.0f * std::exp(-d * d) * std::sin(0.4f * i);
            f.Trace(t)[i] = v;
            peak = std::max(peak, std::fabs(v));
        }
        TRACEINFO& info = f.TraceInfo[static_cast<std::size_t>(t)];
        std::memcpy(info.Kind, "Seis", 4);
        info.ChannelNumber = t;
        info.PeakAmplitude = peak;
    }
    f.FileLoaded = true;
    return f;
}

// 600 traces x 1,501 samples on one 1600 x 1000 page (48 traces an inch at 96 dpi: two
// pixels a trace), in the density display against variable-area fill. The density page
// should take no longer than the variable-area one.
void NodePage(benchmark::State& state) {
    EnsureGuiApplication();
    static const LoadedFile file = NodeRecord(600, 1501);
    Page page("48", static_cast<std::int32_t>(state.range(0)), QtCanvas::FillMethod::Lobes);
    page.Controls.GradientFill = false;
    DisplayContext ctx{file, page.Settings, page.State, page.Surface, page.Sink, page.Gains};
    for (auto _ : state) {
        REDRAWWINDOW(ctx, page.Controls);
        benchmark::DoNotOptimize(page.Surface.Image().constBits());
    }
    state.counters["traces"] = page.State.PageLastTrace - page.State.PageFirstTrace + 1;
    state.SetLabel(std::string(DisplayModeOf(page.Controls.DisplayMode).Name));
}

// The average spectrum of a 240-trace page of 5,001 samples: at most 50 ms.
void PageSpectrum(benchmark::State& state) {
    static const LoadedFile file = NodeRecord(240, 5001);
    SpectrumRequest r;
    r.FirstTrace = 1;
    r.LastTrace = 240;
    AmplitudeSpectrum s;
    for (auto _ : state) {
        AverageSpectrum(file, r, s);
        benchmark::DoNotOptimize(s.Db.data());
    }
}

BENCHMARK(NodePage)->Arg(kVaPlus)->Arg(kDensity)->Unit(benchmark::kMillisecond);
BENCHMARK(PageSpectrum)->Unit(benchmark::kMillisecond);

// The percentile scale alone over the page of FullPageInGainMode: the even sample of its
// seismic samples and the selection, as each full redraw makes them.
void PercentileScaleOnly(benchmark::State& state) {
    EnsureGuiApplication();
    Page page("16", kVaPlus, QtCanvas::FillMethod::Lobes);
    page.Controls.GainMode = kPercentile;
    DisplayContext ctx = page.Context();
    REDRAWWINDOW(ctx, page.Controls);
    for (auto _ : state) {
        PreparePercentile(ctx);
        benchmark::DoNotOptimize(page.State.PercentileFactor);
    }
    state.counters["ranked"] = static_cast<double>(page.State.PercentileSamples.size());
}

BENCHMARK(SlidingAgcGainsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(PercentileScaleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(FullPageInGainMode)
    ->Arg(kFixedGain)
    ->Arg(kNormalisedPeak)
    ->Arg(kSlidingAgc)
    ->Arg(kPercentile)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FullPageLobes)->ArgsProduct({{8, 16}, {kVaPlus, kVaBoth}})->Unit(benchmark::kMillisecond);
BENCHMARK(FullPageWholePath)
    ->ArgsProduct({{8, 16}, {kVaPlus, kVaBoth}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FullPageBySamples)
    ->Arg(1001)
    ->Arg(5001)
    ->Arg(10001)
    ->Arg(20001)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PagingStep)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
