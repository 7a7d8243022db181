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
#include "main_window.h"
#include "prompts.h"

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

void PagingStep(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.Open();
    bool forward = true;
    for (auto _ : state) {
        // Back and forth across the file, one trace per key press.
        if (rig.window->Page().PageLastTrace >= rig.window->File().TraceCount) forward = false;
        if (rig.window->Page().PageFirstTrace <= 1) forward = true;
        QTest::keyClick(rig.window.get(), forward ? Qt::Key_Left : Qt::Key_Right);
        rig.window->Surface()->repaint();
    }
}
BENCHMARK(PagingStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
