// `varnel render FILE... -o OUT.(png|jpg|bmp|tif|gif) [options]`: draws pages of records as
// the viewer would, without a window, and writes each as an image named from a pattern
// (cli/output_names.h): one page of each record, or every page (--all-pages).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/batch.h"
#include "display/display_settings.h"
#include "display/gain_settings.h"
#include "display/page_state.h"
#include "loader/loaded_file.h"

class QImage;

namespace CLI {
class App;
}

namespace varnel {

struct RenderOptions {
    std::string Input;         // the record, when Batch names none
    cli::BatchOptions Batch;   // the records and folders of the command line
    std::string Output;        // a file name, or a pattern of one (cli/output_names.h)
    bool AllPages = false;     // every trace page of each record, from the first one drawn
    std::string SettingsFile;  // start from a saved settings file instead of the defaults
                               // (and from the gain settings beside it, Varnel2.def)

    std::optional<std::string> TracesPerInch, InchesPerSec, Clip;
    std::optional<std::string> Mode;       // a name of kDisplayModes: wiggle, va+, ..., density
    std::optional<std::string> ColourMap;  // density: a name of kColourMaps
    std::optional<bool> OverlayWiggle;     // density: the wiggle drawn over the colours
    std::optional<bool> Gradient;
    std::optional<std::string> ColourFrom, ColourTo;
    std::optional<std::string> GainMode;  // a name of kGainModes: fixed, normalised, agc, ...
    std::optional<float> AgcWindowMs;     // sliding-agc: the window's length
    std::optional<float> Percentile;      // percentile: the |amplitude| percentile
    std::optional<std::string> Gain;      // dB; default: the mode's remembered gain
    std::optional<float> AgcA, AgcB, AgcC;
    std::optional<bool> Filter, LowCut, HighCut;
    std::optional<float> F1, F2, F3, F4;
    std::optional<bool> Sort, RemoveMean;
    std::optional<std::int32_t> FirstTrace;
    std::optional<std::string> Line;  // receiver line to start the page at
    bool Fit = false;                 // the record (or Time) fills the page height
    std::optional<std::string> Time;  // "START-END", ms: the time range shown

    int Width = 1600;
    int Height = 1000;
    float Resolution = 96;
};

// Adds the `render` subcommand to a command-line application.
CLI::App* AddRenderCommand(CLI::App& app);

// Loads, draws and writes each record; messages and errors go to `err` (a folder's own
// problems to standard error). 0 on success, else the failure's status: one record that
// fails does not stop the others.
int RunRender(const RenderOptions& options, std::ostream& err);

// The two steps of RunRender around the load, for a caller that holds the record already
// (the Python package). Messages and errors go to `err` as "varnel: reason" lines.
struct RenderSetup {
    DisplaySettings Settings;  // the record is to be loaded with Settings.RemoveMean and
    GainSettings Gains;        // sorted first when Settings.SortOn is 1
    DisplayControls Controls;
    float TimeStart = 0, TimeEnd = 0;  // --time, ms
};
// The settings (defaults or the settings file) with the options applied; false when an
// option is refused.
bool PrepareRender(const RenderOptions& options, RenderSetup& setup, std::ostream& err);
// Draws the page of `file` as `options` ask into `image` (options.Input names the record).
bool DrawPage(const RenderOptions& options, RenderSetup& setup, const LoadedFile& file,
              QImage& image, std::ostream& err);

}  // namespace varnel
