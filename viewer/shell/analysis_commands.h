// `varnel spectrum FILE --traces A-B [--time S-E] [--taper NAME] [--json | -o PICTURE]` and
// `varnel plot-header FILE FIELD [--traces A-B] [--json | -o PICTURE]`: the spectrum and
// header plot panels' figures without a window, as a table, JSON or a picture.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "display/amplitude_spectrum.h"
#include "display/header_plot.h"
#include "shell/analysis_plot.h"

namespace CLI {
class App;
}

namespace varnel {

struct SpectrumOptions {
    std::string Input;
    std::optional<std::string> Traces;  // "A-B" or "A"; default every trace
    std::optional<std::string> Time;    // "S-E" in ms; default the whole trace
    std::string Taper = "none";
    bool Json = false;
    std::string Output;      // a picture instead of the table
    bool AllTraces = false;  // auxiliary traces too
};

struct PlotHeaderOptions {
    std::string Input;
    std::string Field;
    std::optional<std::string> Traces;
    bool Json = false;
    std::string Output;
};

CLI::App* AddSpectrumCommand(CLI::App& app);
CLI::App* AddPlotHeaderCommand(CLI::App& app);

// Load, compute and write to `out` (or the picture); messages go to `err`. 0 on success,
// 1 for a file that cannot be used, 2 for options that cannot be.
int RunSpectrum(const SpectrumOptions& options, std::ostream& out, std::ostream& err);
int RunPlotHeader(const PlotHeaderOptions& options, std::ostream& out, std::ostream& err);

}  // namespace varnel
