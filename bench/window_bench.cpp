// The viewer window at work on the demo record (243 traces x 5001 samples): Open (load and
// first page), a full redraw ("Gain Set") and one paging step (the Left key), each followed
// by the repaint that shows it. Compare the three side by side: a paging step should cost a
// small fraction of a full redraw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "drawing_surface.h"
#include "loader/loader.h"
#include "main_window.h"
#include "prompts.h"
#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

namespace {

using namespace varnel;

struct Rig {
    Rig() {
        static int argc = 1;
        static char name[] = "window_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        window = std::make_unique<MainWindow>(DefaultDisplaySettings(), settings, prompts);
        window->resize(1280, 800);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
    }
    void Open() {
        if (!window->OpenPath(QStringLiteral(VARNEL_DEMO_RECORD))) std::abort();
        window->Surface()->repaint();
    }
    SilentPrompts prompts;  // the benchmark never waits on a dialog
    std::string settings = (std::filesystem::temp_directory_path() / "window_bench.def").string();
    std::unique_ptr<MainWindow> window;
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void OpenRecord(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) rig.Open();
}
BENCHMARK(OpenRecord)->Unit(benchmark::kMillisecond);

void FullRedraw(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.Open();
    for (auto _ : state) {
        rig.window->Command(ctl::GainSet);
        rig.window->Surface()->repaint();
    }
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

// Back and forth across the file, one trace per key press; `repaint` shows each step.
void PageBackAndForth(benchmark::State& state, bool repaint) {
    Rig& rig = TheRig();
    rig.Open();
    bool forward = true;
    for (auto _ : state) {
        if (rig.window->Page().PageLastTrace >= rig.window->File().TraceCount) forward = false;
        if (rig.window->Page().PageFirstTrace <= 1) forward = true;
        QTest::keyClick(rig.window.get(), forward ? Qt::Key_Left : Qt::Key_Right);
        if (repaint) rig.window->Surface()->repaint();
    }
}

void PagingStep(benchmark::State& state) { PageBackAndForth(state, true); }
BENCHMARK(PagingStep)->Unit(benchmark::kMillisecond);

// A paging step's two halves: the key's drawing into the page's image, and the repaint
// that shows the image.
void PagingKeyOnly(benchmark::State& state) { PageBackAndForth(state, false); }
BENCHMARK(PagingKeyOnly)->Unit(benchmark::kMillisecond);
void RepaintOnly(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.Open();
    for (auto _ : state) rig.window->Surface()->repaint();
}
BENCHMARK(RepaintOnly)->Unit(benchmark::kMillisecond);

// A survey of two 100 MB records (1000 traces x 25000 samples, 4 bytes each) in a folder of
// its own, deleted at the end of the run.
struct Survey {
    Survey() {
        std::filesystem::create_directories(dir);
        segdwriter::ShotOptions o;
        o.seismicTraces = 1000;
        o.auxTraces = 0;
        o.samples = 25000;
        for (const char* name : {"shot1.segd", "shot2.segd"})
            segdwriter::WriteRecordFile(segdwriter::SyntheticShotPlan(o), (dir / name).string());
    }
    ~Survey() { std::filesystem::remove_all(dir); }
    std::string Record(int n) const {
        return (dir / ("shot" + std::to_string(n) + ".segd")).string();
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "varnel-window-bench-survey";
};

Survey& TheSurvey() {
    static Survey survey;
    return survey;
}

// The next record of the survey (Ctrl+PgDn, then back): should cost its load plus one
// redraw, LoadRecord100MB + FullRedraw100MB.
void NextRecord100MB(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.window->OpenPath(QString::fromStdString(TheSurvey().Record(1)))) std::abort();
    int step = +1;
    for (auto _ : state) {
        if (!rig.window->StepRecord(step)) std::abort();
        rig.window->Surface()->repaint();
        step = -step;
    }
}
BENCHMARK(NextRecord100MB)->Unit(benchmark::kMillisecond)->Iterations(6);

// The same two records through Open (the window's load with its progress bar, facts and
// first page), for comparison.
void OpenRecord100MB(benchmark::State& state) {
    Rig& rig = TheRig();
    int n = 1;
    for (auto _ : state) {
        if (!rig.window->OpenPath(QString::fromStdString(TheSurvey().Record(n)))) std::abort();
        rig.window->Surface()->repaint();
        n = 3 - n;
    }
}
BENCHMARK(OpenRecord100MB)->Unit(benchmark::kMillisecond)->Iterations(6);

void LoadRecord100MB(benchmark::State& state) {
    const std::string path = TheSurvey().Record(2);
    for (auto _ : state) {
        varnel::LoadSink sink;
        const varnel::LoadResult r = varnel::LoadRecord(path, {}, sink);
        if (!r.Loaded) std::abort();
    }
}
BENCHMARK(LoadRecord100MB)->Unit(benchmark::kMillisecond)->Iterations(6);

void FullRedraw100MB(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.window->OpenPath(QString::fromStdString(TheSurvey().Record(1)))) std::abort();
    for (auto _ : state) {
        rig.window->Command(ctl::GainSet);
        rig.window->Surface()->repaint();
    }
}
BENCHMARK(FullRedraw100MB)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
