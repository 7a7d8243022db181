// Record.render: one page drawn as `varnel render` draws it, as an RGB numpy array, on Qt's
// offscreen platform (no window, no display needed).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "bindings.h"
#include "loader/loader.h"
#include "record_handle.h"
#include "shell/render_command.h"

namespace py = pybind11;

namespace varnel::python {
namespace {

// The last "varnel: reason" line the render wrote, without the program's name.
std::string LastReason(const std::string& text) {
    // Keeps the last non-empty line and strips a leading "varnel: ": "note\nvarnel: bad clip\n"
    // gives "bad clip".
    std::string last;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    const std::string prefix = "varnel: ";
    if (last.rfind(prefix, 0) == 0) last.erase(0, prefix.size());
    // The fallback covers a render that failed without writing anything.
    return last.empty() ? "the page could not be drawn" : last;
}

py::array_t<std::uint8_t> Render(const RecordHandle& r, const RenderOptions& given) {
    // A copy, so setting Input to the record's path leaves the caller's options object unchanged.
    RenderOptions o = given;
    o.Input = r.Path;
    std::ostringstream err;
    RenderSetup setup;
    // Options are checked before any reload or drawing, so bad options cost no file read.
    if (!PrepareRender(o, setup, err)) Raise(ModuleErrors().RenderError, LastReason(err.str()));
    // A script never opens a window: Qt's offscreen platform unless the caller chose one.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // Sorting and removing the mean change the traces: those pages are drawn from a fresh
    // load, leaving this record (and the arrays viewing it) as they are.
    LoadResult fresh;
    const LoadedFile* file = &r.File;
    // When either option is set, a fresh load is sorted or mean-removed instead, so the record's
    // own store and its numpy views stay untouched. file then points into fresh, which lives until
    // the function returns.
    if (setup.Settings.RemoveMean == 1 || setup.Settings.SortOn == 1) {
        {
            py::gil_scoped_release unlocked;
            CollectingSink sink;
            fresh = LoadRecord(r.Path, {.RemoveMean = setup.Settings.RemoveMean == 1}, sink);
            if (fresh.Loaded && setup.Settings.SortOn == 1) SORTTRACES(fresh.File, sink);
        }
        if (!fresh.Loaded)
            Raise(ModuleErrors().LoadError, "Cannot load file " + r.Path + ": " + fresh.Error);
        file = &fresh.File;
    }
    QImage image;
    if (!DrawPage(o, setup, *file, image, err))
        Raise(ModuleErrors().RenderError, LastReason(err.str()));
    // Qt pads each scanline to a multiple of 4 bytes, so rows are copied one at a time: a width of
    // 101 gives 303 pixel bytes out of a 304-byte scanline.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The array is height × width × 3, one byte per channel in RGB order.
    py::array_t<std::uint8_t> out({rgb.height(), rgb.width(), 3});
    std::uint8_t* to = out.mutable_data();
    const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(to + static_cast<std::size_t>(y) * rowBytes, rgb.constScanLine(y), rowBytes);
    return out;
}

}  // namespace

void AddRender(py::module_& m) {
    // A default constructor plus read-write fields under snake_case names; dpi maps to Resolution.
    py::class_<RenderOptions>(m, "RenderOptions", "The options of `varnel render`.")
        .def(py::init<>())
        .def_readwrite("settings_file", &RenderOptions::SettingsFile)
        .def_readwrite("traces_per_inch", &RenderOptions::TracesPerInch)
        .def_readwrite("inches_per_second", &RenderOptions::InchesPerSec)
        .def_readwrite("clip", &RenderOptions::Clip)
        .def_readwrite("mode", &RenderOptions::Mode)
        .def_readwrite("gradient", &RenderOptions::Gradient)
        .def_readwrite("colour_from", &RenderOptions::ColourFrom)
        .def_readwrite("colour_to", &RenderOptions::ColourTo)
        .def_readwrite("gain_mode", &RenderOptions::GainMode)
        .def_readwrite("agc_window_ms", &RenderOptions::AgcWindowMs)
        .def_readwrite("percentile", &RenderOptions::Percentile)
        .def_readwrite("gain", &RenderOptions::Gain)
        .def_readwrite("filter", &RenderOptions::Filter)
        .def_readwrite("low_cut", &RenderOptions::LowCut)
        .def_readwrite("high_cut", &RenderOptions::HighCut)
        .def_readwrite("f1", &RenderOptions::F1)
        .def_readwrite("f2", &RenderOptions::F2)
        .def_readwrite("f3", &RenderOptions::F3)
        .def_readwrite("f4", &RenderOptions::F4)
        .def_readwrite("sort", &RenderOptions::Sort)
        .def_readwrite("remove_mean", &RenderOptions::RemoveMean)
        .def_readwrite("first_trace", &RenderOptions::FirstTrace)
        .def_readwrite("line", &RenderOptions::Line)
        .def_readwrite("fit", &RenderOptions::Fit)
        .def_readwrite("time", &RenderOptions::Time)
        .def_readwrite("width", &RenderOptions::Width)
        .def_readwrite("height", &RenderOptions::Height)
        .def_readwrite("dpi", &RenderOptions::Resolution);
    // The record's path, not its loaded store, is what PrepareRender and a reload read.
    m.def("render", &Render, py::arg("record"), py::arg("options"),
          "The page as a height x width x 3 uint8 array: see varnel.Record.render.");
}

}  // namespace varnel::python
