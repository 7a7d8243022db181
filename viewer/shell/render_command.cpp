/*
 * The `render` subcommand: it registers the options with CLI11, turns them into display settings,
 * gain settings and controls as the viewer's window would hold them, then for each input record
 * loads it and either draws pages on an offscreen QtCanvas and writes each as an image, or walks
 * printed sheets into a PDF or SVG. Control runs from AddRenderCommand's callback into RunRender,
 * then PrepareRender, then RenderRecord or RenderVector for each file. The `written` set is shared
 * across every record of one run so that no two pages get the same file name. PrepareRender and
 * DrawPage also serve a caller that already holds a loaded record.
 */
#include "shell/render_command.h"

#include <CLI/CLI.hpp>
#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/output_names.h"
#include "display/colour_maps.h"
#include "display/display_settings.h"
#include "display/gain.h"
#include "display/mode_names.h"
#include "display/page_redraw.h"
#include "display/time_axis.h"
#include "fields/quoted_path.h"
#include "fields/record_field.h"
#include "fields/short_number.h"
#include "fields/text_rules.h"
#include "loader/loader.h"
#include "shell/gui_app.h"
#include "shell/image_file.h"
#include "shell/print_sheets.h"
#include "shell/qt_canvas.h"
#include "shell/vector_file.h"

namespace varnel {

namespace {

// One sink serves both the drawing code (MessageSink) and trace sorting (LoadSink), so every
// message reaches `err` as a "varnel: " line.
class StreamSink : public MessageSink, public LoadSink {
  public:
    explicit StreamSink(std::ostream& err) : err_(err) {}
    void Show(std::string_view text) override { err_ << "varnel: " << text << '\n'; }
    void Message(const std::string& text) override { Show(text); }

  private:
    std::ostream& err_;
};

// A colour as "#RRGGBB" or a colour name, as the settings' 0x00BBGGRR value.
bool SettingsColour(const std::string& text, std::int32_t& out) {
    const QColor c = QColor::fromString(QString::fromStdString(text));
    if (!c.isValid()) return false;
    // Packs the channels as 0x00BBGGRR, red in the low byte: "#FF8000" gives 0xFF | 0x80 << 8 |
    // 0x00 << 16 = 0x0080FF.
    out = c.red() | (c.green() << 8) | (c.blue() << 16);
    return true;
}

// The progress line is cleared first so the message starts on a line of its own. It always returns
// false, so callers can write `return Fail(...)`.
bool Fail(std::ostream& err, const std::string& text) {
    cli::ClearProgressLine();
    err << "varnel: " << text << '\n';
    return false;
}

// The three scale options, which the settings keep as four-character texts.
struct BoxOption {
    const char* Option;
    const char* Meaning;  // "traces per inch"
    // HUGE_VAL means there is no upper bound; the refusal message then asks only for a value
    // greater than 0.
    double Below;         // the value must be above 0 and below this
};
constexpr BoxOption kTracesPerInch{"--traces-per-inch", "traces per inch", HUGE_VAL};
constexpr BoxOption kInchesPerSec{"--inches-per-second", "inches per second", HUGE_VAL};
constexpr BoxOption kClip{"--clip", "the clip (in trace spacings)", 5};

// Puts an option's number into its settings box, spelled so that the box holds exactly
// the value given; else says why not. A density above the resolution (`atMost`, when not
// 0) is drawn as the resolution, one trace a pixel, as the window would.
template <std::size_t N>
bool BoxNumber(const BoxOption& b, const std::string& text, double atMost, char (&box)[N],
               std::ostream& err) {
    const std::string shown = std::string(b.Option) + " " + text + ": ";
    const std::string trimmed(TrimBlanks(text));
    char* end = nullptr;
    // strtod is skipped for empty text, so `end` stays null only in that case, and the `||` below
    // stops at `trimmed.empty()` before `*end` is read.
    double value = trimmed.empty() ? 0 : std::strtod(trimmed.c_str(), &end);
    if (trimmed.empty() || *end != '\0' || !std::isfinite(value))
        return Fail(err, shown + "not a number");
    // Written as negated comparisons; this refuses 0 and negatives, and a value at the bound. For
    // example, --clip 5 fails because 5 < 5 is false.
    if (!(value > 0) || !(value < b.Below))
        return Fail(
            err, shown + b.Meaning +
                     (std::isfinite(b.Below) ? " must be above 0 and below " + NumberText(b.Below)
                                             : std::string(" must be greater than 0")));
    // Clamping: 200 traces per inch on a 96 dpi surface becomes 96, one trace a pixel column.
    if (atMost > 0 && value > atMost) value = atMost;
    // N is the box's array size, so the spelling must fit the characters the settings keep. When
    // none fits, the message offers a nearby value that does, if there is one.
    const std::optional<std::string> fits = ShortNumberText(value, N);
    if (!fits) {
        const std::string nearest = NearestShortNumberText(value, N);
        return Fail(err, shown + "the settings keep " + b.Meaning + " in " + std::to_string(N) +
                             " characters, too few for this value" +
                             (nearest.empty() ? "" : "; the nearest that fits is " + nearest));
    }
    SetField(box, *fits);
    return true;
}

// The row of `rows` a command-line name picks: its code in `code`, or false after saying
// which names there are.
template <typename Row, std::size_t N>
bool PickRow(const Row (&rows)[N], const std::string& name, const char* what, std::int32_t& code,
             std::ostream& err) {
    // A null row means the name is unknown. The refusal lists every accepted name so the user can
    // pick one.
    const Row* row = RowNamed(rows, name);
    if (!row)
        return Fail(err, std::string("unknown ") + what + " \"" + name + "\" (" +
                             RowNames(rows, ", ", ", ") + ")");
    code = row->Code;
    return true;
}

// Settings and controls as the viewer's window would hold them after the user set the
// options.
bool ApplyOptions(const RenderOptions& o, DisplaySettings& s, GainSettings& g, DisplayControls& c,
                  std::ostream& err) {
    // The mode starts from what the loaded settings encode. It is written back by
    // SetDisplayModeFlags so the settings and the controls agree. It is chosen before the
    // densities because densityLimit depends on it.
    c.DisplayMode = SettingsDisplayMode(s, g);
    if (o.Mode && !PickRow(kDisplayModes, *o.Mode, "display mode", c.DisplayMode, err))
        return false;
    SetDisplayModeFlags(s, g, c.DisplayMode);
    c.ColourMap = g.ColourMap;
    if (o.ColourMap && !PickRow(kColourMaps, *o.ColourMap, "colour map", c.ColourMap, err))
        return false;
    g.ColourMap = c.ColourMap;
    // The chained assignment keeps the control and the gain setting equal, whether the option was
    // given or not.
    c.OverlayWiggle = g.OverlayWiggle = o.OverlayWiggle.value_or(g.OverlayWiggle);
    // A mode whose traces may share a pixel column takes a density above the resolution.
    const double densityLimit = DisplayModeOf(c.DisplayMode).SharesColumns ? 0 : o.Resolution;
    if (o.TracesPerInch &&
        !BoxNumber(kTracesPerInch, *o.TracesPerInch, densityLimit, s.TracesPerInchText, err))
        return false;
    if (o.InchesPerSec && !BoxNumber(kInchesPerSec, *o.InchesPerSec, 0, s.InchesPerSecText, err))
        return false;
    if (o.Clip && !BoxNumber(kClip, *o.Clip, 0, s.ClipText, err)) return false;
    // The controls take their text back from the boxes, so they hold exactly what the settings
    // keep. When an option is absent, this is the value from the defaults or the settings file.
    c.TracesPerInch = std::string(TrimBlanks(FieldText(s.TracesPerInchText)));
    c.InchesPerSec = std::string(TrimBlanks(FieldText(s.InchesPerSecText)));
    c.Clip = std::string(TrimBlanks(FieldText(s.ClipText)));

    c.GradientFill = o.Gradient.value_or(s.GradientOn == 1);
    if (o.ColourFrom && !SettingsColour(*o.ColourFrom, s.ColourFrom))
        return Fail(err, "not a colour: \"" + *o.ColourFrom + "\"");
    if (o.ColourTo && !SettingsColour(*o.ColourTo, s.ColourTo))
        return Fail(err, "not a colour: \"" + *o.ColourTo + "\"");

    // The gain mode is picked before the gain because the default gain text is the mode's
    // remembered gain, formatted with kSingleDigits.
    c.GainMode = SettingsGainMode(s, g);
    if (o.GainMode && !PickRow(kGainModes, *o.GainMode, "gain mode", c.GainMode, err)) return false;
    SetGainModeFlags(s, g, c.GainMode);
    c.Gain = o.Gain ? *o.Gain : NumberText(RememberedGain(s, g, c.GainMode), kSingleDigits);
    if (o.AgcWindowMs) {
        // The window length is range-checked here because it goes straight into the gain settings.
        if (!UsableAgcWindow(*o.AgcWindowMs))
            return Fail(err, "--agc-window " + NumberText(*o.AgcWindowMs, kSingleDigits) +
                                 ": the window must be " + NumberText(kShortestAgcWindowMs) +
                                 " to " + NumberText(kLongestAgcWindowMs) + " ms");
        g.AgcWindowMs = *o.AgcWindowMs;
    }
    if (o.Percentile) {
        if (!UsablePercentile(*o.Percentile))
            return Fail(err, "--percentile " + NumberText(*o.Percentile, kSingleDigits) +
                                 ": the percentile must be above 0 and at most 100");
        g.Percentile = *o.Percentile;
    }
    // The AGC curve values are copied into the settings as given.
    if (o.AgcA) s.GainA = *o.AgcA;
    if (o.AgcB) s.GainB = *o.AgcB;
    if (o.AgcC) s.GainC = *o.AgcC;

    // The filter switch falls back to the settings' FilterOn. The cut switches and corners change
    // the settings only when given.
    c.Filter = o.Filter.value_or(s.FilterOn == 1);
    if (o.LowCut) s.LowCutOn = *o.LowCut;
    if (o.HighCut) s.HighCutOn = *o.HighCut;
    if (o.F1) s.LowCutF1 = *o.F1;
    if (o.F2) s.LowCutF2 = *o.F2;
    if (o.F3) s.HighCutF3 = *o.F3;
    if (o.F4) s.HighCutF4 = *o.F4;
    if (o.Sort) s.SortOn = *o.Sort;
    if (o.RemoveMean) s.RemoveMean = *o.RemoveMean;
    return true;
}

// "START-END" in ms, both numbers, START below END.
bool TimeRange(const std::string& text, float& start, float& end, std::ostream& err) {
    const std::string shown = "--time " + text + ": ";
    // The search starts at index 1 so that a leading minus is not taken as the separator. For
    // "-5-10" the dash found is at index 2, a is "-5", and the START check below refuses it. For
    // "0-1500" the dash is at index 1.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return Fail(err, shown + "give START-END in ms, e.g. 0-1500");
    const std::string a(TrimBlanks(text.substr(0, dash))), b(TrimBlanks(text.substr(dash + 1)));
    char *endA = nullptr, *endB = nullptr;
    const double va = a.empty() ? NAN : std::strtod(a.c_str(), &endA);
    const double vb = b.empty() ? NAN : std::strtod(b.c_str(), &endB);
    if (a.empty() || b.empty() || *endA != '\0' || *endB != '\0' || !std::isfinite(va) ||
        !std::isfinite(vb))
        return Fail(err, shown + "give START-END in ms, e.g. 0-1500");
    // Negated comparisons again: "100-100" is refused because 100 > 100 is false.
    if (!(va >= 0) || !(vb > va)) return Fail(err, shown + "START must be 0 or more and below END");
    start = static_cast<float>(va);
    end = static_cast<float>(vb);
    return true;
}

// Maps a redraw outcome to a message; true only when the page was drawn.
bool Drawn(RedrawStatus status, std::ostream& err) {
    switch (status) {
        case RedrawStatus::Drawn:
            return true;
        case RedrawStatus::NoFile:
            return Fail(err, "no record loaded");
        case RedrawStatus::BadTracesPerInch:
            return Fail(err, "traces per inch must be greater than 0");
        case RedrawStatus::BadInchesPerSec:
            return Fail(err, "inches per second must be greater than 0");
        case RedrawStatus::GroupNotFound:
            // The loader's sink has already printed this reason, so nothing more is said.
            return false;  // the sink has said "Can't find the starting point"
    }
    // Reached only for a status value outside the listed cases.
    return false;
}

}  // namespace

CLI::App* AddRenderCommand(CLI::App& app) {
    // The options live in a shared_ptr because CLI11 fills them, and runs the callback, after this
    // function has returned. `o` is just a shorter name for the same object.
    auto options = std::make_shared<RenderOptions>();
    CLI::App* cmd = app.add_subcommand(
        "render", "Draw one page of a record as the viewer would and save it as an image");
    RenderOptions& o = *options;
    cli::AddBatchOptions(*cmd, o.Batch, "SEG-D or SEG-2");
    cmd->add_option("-o,--output", o.Output,
                    "image file: .png, .jpg, .bmp, .tif or .gif, or vector: .pdf (every page "
                    "of a record in one file) or .svg; for many records or pages a "
                    "pattern: {name} (file name without extension), {file}, {dir}, {index}, "
                    "{page}, e.g. 'qc/{name}-p{page}.png'")
        ->required();
    cmd->add_flag("--all-pages", o.AllPages,
                  "draw every trace page of each record (from the first page drawn), one "
                  "file per page");
    cmd->add_option("--settings", o.SettingsFile, "start from this settings file (Varnel.def)");
    cmd->add_option("--traces-per-inch", o.TracesPerInch, "\"Traces/Inch X\" (default 10)");
    cmd->add_option("--inches-per-second", o.InchesPerSec, "\"Inches/Sec Y\" (default 3)");
    cmd->add_option("--clip", o.Clip, "clip in trace spacings, above 0 and below 5 (default 1)");
    cmd->add_option("--mode", o.Mode,
                    RowNames(kDisplayModes, ", ", " or ") + " (default " +
                        std::string(DisplayModeOf(kDefaultDisplayMode).Name) + ")");
    // CLI11 gives a switch pair's std::optional a false value even when neither spelling is
    // on the command line, which would turn off the cuts that default on: each switch not
    // given is emptied again before the options are applied.
    auto switches = std::make_shared<std::vector<std::pair<CLI::Option*, std::optional<bool>*>>>();
    // Each switch pair is recorded along with its option so that the callback can tell whether
    // either spelling was given.
    auto addSwitch = [&](const char* names, std::optional<bool>& value, const char* what) {
        switches->emplace_back(cmd->add_flag(names, value, what), &value);
    };
    cmd->add_option("--colormap,--colourmap", o.ColourMap,
                    "density: " + RowNames(kColourMaps, ", ", " or ") + " (default " +
                        std::string(ColourMapOf(kDefaultColourMap).Name) + ")");
    addSwitch("--overlay-wiggle,!--no-overlay-wiggle", o.OverlayWiggle,
              "density: draw the wiggle over the colours");
    addSwitch("--gradient,!--no-gradient", o.Gradient, "gradient fill");
    cmd->add_option("--colour-from", o.ColourFrom, "fill colour, #RRGGBB or a name (black)");
    cmd->add_option("--colour-to", o.ColourTo, "second gradient colour (red)");
    cmd->add_option("--gain-mode", o.GainMode,
                    RowNames(kGainModes, ", ", " or ") + " (default " +
                        std::string(GainModeOf(SettingsGainMode(DefaultDisplaySettings())).Name) +
                        ")");
    cmd->add_option("--gain", o.Gain,
                    "display gain in dB (default: the mode's, 24, 6, 12, -6 or 0)");
    cmd->add_option("--agc-window", o.AgcWindowMs,
                    "sliding-agc: window length in ms, centred on each sample (default 500)");
    cmd->add_option("--percentile", o.Percentile,
                    "percentile: this percentile of |amplitude| over the page is one trace "
                    "spacing (default 99)");
    cmd->add_option("--agc-a", o.AgcA, "AGC curve A, dB per second (default 1)");
    cmd->add_option("--agc-b", o.AgcB, "AGC curve B, power of time (default 2)");
    cmd->add_option("--agc-c", o.AgcC, "AGC curve C, dB (default 20)");
    addSwitch("--filter,!--no-filter", o.Filter, "filter the traces");
    cmd->add_option("--f1", o.F1, "low-cut corner F1, Hz (default 5)");
    cmd->add_option("--f2", o.F2, "low-cut corner F2, Hz (default 12)");
    cmd->add_option("--f3", o.F3, "high-cut corner F3, Hz (default 100)");
    cmd->add_option("--f4", o.F4, "high-cut corner F4, Hz (default 150)");
    addSwitch("--low-cut,!--no-low-cut", o.LowCut, "apply the low cut (default on)");
    addSwitch("--high-cut,!--no-high-cut", o.HighCut, "apply the high cut (default on)");
    addSwitch("--sort,!--no-sort", o.Sort, "sort the traces by receiver line and point");
    addSwitch("--remove-mean,!--keep-mean", o.RemoveMean, "subtract each trace's mean");
    cmd->add_option("--first-trace", o.FirstTrace, "first trace of the page (default 1)");
    cmd->add_option("--line", o.Line, "start the page at this receiver line");
    cmd->add_flag("--fit", o.Fit, "scale time so that the record (or --time) fills the height");
    cmd->add_option("--time", o.Time, "time range shown, START-END in ms (e.g. 0-1500)");
    // CLI11 refuses sizes outside 64 to 20000 pixels before the callback runs.
    cmd->add_option("--width", o.Width, "surface width in pixels (default 1600)")
        ->check(CLI::Range(64, 20000));
    cmd->add_option("--height", o.Height, "surface height in pixels (default 1000)")
        ->check(CLI::Range(64, 20000));
    cmd->add_option("--dpi", o.Resolution, "surface resolution, pixels per inch (default 96)")
        ->check(CLI::Range(24.0, 1200.0));
    // Switches not given are emptied first so that the settings keep their own values. A non-zero
    // status is thrown as CLI::RuntimeError so the application exits with it.
    cmd->callback([options, switches]() {
        for (auto& [option, value] : *switches)
            if (option->count() == 0) value->reset();
        const int status = RunRender(*options, std::cerr);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return cmd;
}

namespace {

// Loads a record as the options ask (messages said, the rejection once); false when it
// cannot be shown.
bool LoadForRender(const std::string& input, const DisplaySettings& settings, LoadResult& loaded,
                   std::ostream& err) {
    // Mean removal is a load option, so it must be taken from the settings before the load.
    // Sorting happens afterwards, on the loaded file.
    LoadOptions loadOptions;
    loadOptions.RemoveMean = settings.RemoveMean == 1;
    CollectingSink loadMessages;
    loaded = LoadRecord(input, loadOptions, loadMessages);
    // The reason a file is rejected is said once, on the "Cannot load file" line.
    for (const std::string& m : loadMessages.Messages)
        if (loaded.Loaded || m != loaded.Error) err << "varnel: " << m << '\n';
    if (!loaded.Loaded) {
        return Fail(err, "Cannot load file " + QuotedPath(input) +
                             (loaded.Error.empty() ? "" : ": " + loaded.Error));
    }
    if (settings.SortOn == 1) {
        // Sorting reports through a StreamSink on the same stream.
        StreamSink sink(err);
        SORTTRACES(loaded.File, sink);
    }
    return true;
}

// The first page the options ask for: the start trace or line, then the time range.
bool DrawFirstPage(const RenderOptions& o, RenderSetup& setup, DisplayContext& ctx,
                   std::ostream& err) {
    // Each option changes the page state and then redraws, in this order: the default first page,
    // --first-trace, --line, then --time. A later step starts from the page the earlier one left.
    DisplayControls& controls = setup.Controls;
    if (!Drawn(OpenPage(ctx, controls), err)) return false;
    if (o.FirstTrace) {
        ctx.Page.PageFirstTrace = *o.FirstTrace;
        if (!Drawn(REDRAWWINDOW(ctx, controls), err)) return false;
    }
    if (o.Line && !Drawn(JumpToTraceGroup(ctx, controls, *o.Line), err)) return false;
    if (o.Time) {
        // ZoomTime refuses a range the record does not hold; the message gives the record's length
        // in whole ms.
        if (!ZoomTime(ctx.Page, ctx.File, setup.TimeStart, setup.TimeEnd))
            return Fail(err, "--time " + *o.Time + ": the record holds 0-" +
                                 NumberText(std::nearbyint(RecordMs(ctx.File))) + " ms");
        if (!Drawn(REDRAWWINDOW(ctx, controls), err)) return false;
    }
    return true;
}

// The page after the one drawn, when --all-pages asks for it and the record has one.
bool NextPage(const RenderOptions& o, RenderSetup& setup, DisplayContext& ctx, bool& drawn,
              std::ostream& err) {
    drawn = false;
    const PageState& page = ctx.Page;
    // No next page when --all-pages is off, the last trace drawn reaches the record's count, or
    // the page holds no traces. This returns true with `drawn` false, meaning "done". For example,
    // with 240 traces, a page of 1–120 leads to a page starting at 121. After 121–240, 240 >= 240
    // stops.
    if (!o.AllPages || page.PageLastTrace >= ctx.File.TraceCount ||
        page.PageLastTrace < page.PageFirstTrace)
        return true;
    ctx.Page.PageFirstTrace = page.PageLastTrace + 1;
    drawn = Drawn(REDRAWWINDOW(ctx, setup.Controls), err);
    return drawn;
}

// The file name of one page; false (said) when the pattern fails or names a file this
// command has written already.
bool PageFileName(const RenderOptions& o, const cli::OutputPlace& place,
                  std::set<std::string>& written, std::string& name, std::ostream& err) {
    std::string error;
    // The pattern is filled from the record path, its index and the page number. An empty result
    // means it failed, with `error` saying why when it can.
    name = cli::OutputName(o.Output, place, error);
    if (name.empty()) return Fail(err, error.empty() ? "the output name is empty" : error);
    // The set covers every page of every record in this run, so a pattern that maps two pages to
    // one name is refused instead of overwriting the first.
    if (!written.insert(name).second)
        return Fail(err, "the output name " + o.Output + " gives " + QuotedPath(place.Record) +
                             " page " + std::to_string(place.Page) + " the name " +
                             QuotedPath(name) + ", already written for another page");
    return true;
}

// One record: loaded, each page drawn and written.
bool RenderRecord(const RenderOptions& o, RenderSetup setup, ImageFileType type,
                  const std::string& input, int index, std::set<std::string>& written,
                  std::ostream& err) {
    // `setup` arrives by value, so control changes made while drawing this record do not carry
    // over to the next one.
    LoadResult loaded;
    if (!LoadForRender(input, setup.Settings, loaded, err)) return false;
    const LoadedFile& file = loaded.File;
    // Qt's fonts and painting need a gui application object, so it is ensured before the canvas is
    // made.
    EnsureGuiApplication();
    QtCanvas surface(o.Width, o.Height, o.Resolution, o.Resolution);
    // A null image here means the pixel buffer could not be allocated.
    if (surface.Image().isNull())
        return Fail(err, "there is not enough memory for a " + std::to_string(o.Width) + " x " +
                             std::to_string(o.Height) + " picture");
    StreamSink sink(err);
    PageState page;
    page.FileName = input;
    // The context refers to the local page, surface and sink, all of which outlive it within this
    // function.
    DisplayContext ctx{file, setup.Settings, page, surface, sink, setup.Gains};
    if (!DrawFirstPage(o, setup, ctx, err)) return false;
    for (int number = 1;; ++number) {
        std::string name;
        if (!PageFileName(o, {input, index, number}, written, name, err)) return false;
        // An empty return means the file was written; otherwise it holds the reason.
        const std::string problem = WriteImageFile(surface.Image(), name, type);
        if (!problem.empty()) return Fail(err, problem);
        // NextPage redraws the surface in place, so the loop writes the same canvas each time with
        // the next page's number.
        bool more = false;
        if (!NextPage(o, setup, ctx, more, err)) return false;
        if (!more) return true;
    }
}

// One record as vector sheets (the printed page): a PDF of every sheet, or an SVG a sheet.
// The page is --width x --height at --dpi, in inches; the time range fills it unless a
// scale alone (--inches-per-second without --fit or --time) spreads it over sheets.
bool RenderVector(const RenderOptions& o, const RenderSetup& setup, VectorFileType type,
                  const std::string& input, int index, std::set<std::string>& written,
                  std::ostream& err) {
    LoadResult loaded;
    if (!LoadForRender(input, setup.Settings, loaded, err)) return false;
    const LoadedFile& file = loaded.File;
    EnsureGuiApplication();
    SheetJob job;
    job.File = &file;
    job.FileName = input;
    job.Settings = setup.Settings;
    job.Gains = setup.Gains;
    job.Controls = setup.Controls;
    job.FirstTrace = o.FirstTrace.value_or(1);
    // This mirrors the line jump without a window. The search starts at group 1, so group 0 is
    // never matched. The value is compared as a float to each group's GroupValue.
    if (o.Line) {
        const double line = TextValue(*o.Line);
        std::size_t g = 1;
        while (g < file.TraceGroups.size() &&
               file.TraceGroups[g].GroupValue != static_cast<float>(line))
            ++g;
        if (g >= file.TraceGroups.size()) return Fail(err, "Can't find the starting point");
        // The group's first trace is rounded to the nearest whole trace.
        job.FirstTrace = static_cast<std::int32_t>(std::nearbyint(file.TraceGroups[g].FirstTrace));
    }
    if (o.Time) {
        // Only the start is checked against the record's length here.
        if (setup.TimeStart >= RecordMs(file))
            return Fail(err, "--time " + *o.Time + ": the record holds 0-" +
                                 NumberText(std::nearbyint(RecordMs(file))) + " ms");
        job.StartMs = setup.TimeStart;
        job.EndMs = setup.TimeEnd;
    }
    // Time fills the sheet unless --inches-per-second is the only scale given. With
    // --inches-per-second 3 alone, Fit is false and the record spreads over sheets. Adding --fit
    // or --time makes it fit again.
    job.Fit = o.Fit || o.Time || !o.InchesPerSec;
    job.AllPages = o.AllPages;
    // Pixels at the resolution become inches: 1600 x 1000 at 96 dpi gives about 16.67 x 10.42
    // inches.
    const double width = o.Width / o.Resolution, height = o.Height / o.Resolution;
    const QString title = QString::fromStdString(std::filesystem::path(input).filename().string());
    SheetWalk walk(job);
    for (int number = 1;; ++number) {
        std::string name;
        if (!PageFileName(o, {input, index, number}, written, name, err)) return false;
        QString problem;
        // A PDF takes every sheet of the walk in one file, written once at 600 dpi, so the loop
        // ends after it.
        if (type == VectorFileType::Pdf) {
            const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Inch),
                                     QPageLayout::Portrait, QMarginsF());
            problem = WritePdf(walk, name, layout, 600, title);
            if (!problem.isEmpty()) return Fail(err, problem.toStdString());
            return true;
        }
        // An SVG holds one sheet; walk.Next moves to the next sheet, and the loop ends when there
        // is none.
        problem = WriteSvg(walk, name, width, height, title);
        if (!problem.isEmpty()) return Fail(err, problem.toStdString());
        if (!walk.Next()) return true;
    }
}

}  // namespace

bool PrepareRender(const RenderOptions& o, RenderSetup& setup, std::ostream& err) {
    // Defaults are used unless a settings file is named. The gain settings are read from the path
    // GainSettingsPath derives from it. Notes from either read are printed, but they do not stop
    // the render.
    setup.Settings = DefaultDisplaySettings();
    setup.Gains = GainSettings();
    if (!o.SettingsFile.empty()) {
        std::string note;
        setup.Settings = ReadDisplaySettings(o.SettingsFile, &note);
        if (!note.empty()) err << "varnel: " << note << '\n';
        note.clear();
        setup.Gains = ReadGainSettings(GainSettingsPath(o.SettingsFile), &note);
        if (!note.empty()) err << "varnel: " << note << '\n';
    }
    setup.Controls = DisplayControls();
    if (!ApplyOptions(o, setup.Settings, setup.Gains, setup.Controls, err)) return false;
    // FitTime is set after ApplyOptions so that the command line decides it.
    setup.Controls.FitTime = o.Fit;
    if (o.Time && !TimeRange(*o.Time, setup.TimeStart, setup.TimeEnd, err)) return false;
    return true;
}

// Draws only the first page the options ask for, on a canvas local to this call.
bool DrawPage(const RenderOptions& o, RenderSetup& setup, const LoadedFile& file, QImage& out,
              std::ostream& err) {
    StreamSink sink(err);
    EnsureGuiApplication();
    QtCanvas surface(o.Width, o.Height, o.Resolution, o.Resolution);
    if (surface.Image().isNull())
        return Fail(err, "there is not enough memory for a " + std::to_string(o.Width) + " x " +
                             std::to_string(o.Height) + " picture");
    PageState page;
    page.FileName = o.Input;
    DisplayContext ctx{file, setup.Settings, page, surface, sink, setup.Gains};
    if (!DrawFirstPage(o, setup, ctx, err)) return false;
    // QImage shares its data between copies, so `out` keeps the picture after the canvas is
    // destroyed.
    out = surface.Image();
    return true;
}

int RunRender(const RenderOptions& o, std::ostream& err) {
    // The extension picks the writer; at most one of the two types is known for a given name.
    const ImageFileType type = ImageTypeOfPath(o.Output);
    const VectorFileType vector = VectorTypeOfPath(o.Output);
    if (type == ImageFileType::Unknown && vector == VectorFileType::Unknown)
        return Fail(err, "the output name must end in .png, .jpg, .bmp, .tif, .gif, .pdf or .svg"),
               1;

    RenderSetup setup;
    if (!PrepareRender(o, setup, err)) return 1;
    cli::BatchOptions batch = o.Batch;
    // A lone Input stands for the batch when the batch names no records.
    if (batch.Inputs.empty()) batch.Inputs = {o.Input};
    int failures = 0;
    // Records the batch cannot list are counted in `failures`.
    const std::vector<std::string> files = cli::BatchFiles(batch, failures);
    // A PDF holds every page of its record.
    const std::string problem = cli::OutputPatternProblem(
        o.Output, files.size() > 1, o.AllPages && vector != VectorFileType::Pdf);
    if (!problem.empty()) return Fail(err, problem), 2;

    std::set<std::string> written;
    try {
        cli::RunFiles(
            files, batch.Progress, failures, [&](const std::string& file, int index, int) {
                const bool done = vector != VectorFileType::Unknown
                                      ? RenderVector(o, setup, vector, file, index, written, err)
                                      : RenderRecord(o, setup, type, file, index, written, err);
                // A record that cannot be drawn or written is turned into status 1 by throwing.
                // The exception's exit code is what this function returns.
                if (!done) throw CLI::RuntimeError(1);
            });
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();
    }
    return 0;
}

}  // namespace varnel
