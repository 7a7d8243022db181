/*
 * Implements the command-line spectrum and plot-header subcommands. Each Add function binds CLI
 * options to a shared options struct, and its callback runs the matching Run function. A nonzero
 * status is thrown as CLI::RuntimeError. Each Run function checks the options it can check without
 * the file (exit 2), then loads the record (exit 1), then resolves the trace range against the
 * record's trace count. After computing, it writes exactly one of three outputs: a picture through
 * PlotImage, one JSON object, or a two-column text table. Every failure prints one "varnel: " line
 * to err.
 */
#include "shell/analysis_commands.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "display/mode_names.h"
#include "fields/quoted_path.h"
#include "fields/text_rules.h"
#include "loader/loader.h"
#include "shell/gui_app.h"
#include "shell/image_file.h"

namespace varnel {

namespace {

constexpr int kExitFile = 1, kExitOptions = 2;
const QSize kPictureSize(1200, 700);

// Prints the message and hands back the status, so a caller can write `return Fail(...)`.
int Fail(std::ostream& err, const std::string& text, int status) {
    err << "varnel: " << text << '\n';
    return status;
}

// Accepts only a trimmed string that strtod consumes completely and whose value is finite. "12x",
// "inf" and blanks all fail. Checking t.empty() first keeps end, which is still null for an empty
// string, from being read.
bool Number(const std::string& text, double& v) {
    const std::string t(TrimBlanks(text));
    char* end = nullptr;
    v = t.empty() ? NAN : std::strtod(t.c_str(), &end);
    return !t.empty() && *end == '\0' && std::isfinite(v);
}

// "A-B" or "A" (then B = A): two numbers, A not above B. A dash after the first character
// separates them, so a range may start below 0 where that means anything.
bool Range(const std::string& text, double& a, double& b) {
    // The search starts at index 1 so that a leading minus sign belongs to the first number.
    // "-5-3" gives -5 and 3, and "3-1" fails because A is above B. An exponent such as "1e-3" is
    // split at its dash and rejected.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return Number(text, a) && ((b = a), true);
    return Number(text.substr(0, dash), a) && Number(text.substr(dash + 1), b) && a <= b;
}

bool TraceRange(const std::optional<std::string>& text, const LoadedFile& f, std::int32_t& first,
                std::int32_t& last, std::ostream& err) {
    // With no --traces option, the range is every trace of the record.
    first = 1, last = f.TraceCount;
    if (!text) return true;
    double a = 0, b = 0;
    // Trace numbers must be whole, so "1.5-3" is refused here rather than being truncated.
    if (!Range(*text, a, b) || a != std::floor(a) || b != std::floor(b)) {
        Fail(err, "--traces " + *text + ": give A-B, trace numbers, e.g. 1-120", kExitOptions);
        return false;
    }
    // For example, "0-10" or "1-500" on a 480-trace record fails with the record's range in the
    // message.
    if (a < 1 || b > f.TraceCount) {
        Fail(err,
             "--traces " + *text + ": the record holds traces 1-" + std::to_string(f.TraceCount),
             kExitOptions);
        return false;
    }
    first = static_cast<std::int32_t>(a), last = static_cast<std::int32_t>(b);
    return true;
}

// Loads with default options. On failure the message includes the loader's error only when there
// is one.
bool Load(const std::string& path, LoadResult& r, std::ostream& err) {
    CollectingSink sink;
    r = LoadRecord(path, LoadOptions{}, sink);
    if (r.Loaded) return true;
    Fail(err, "Cannot load file " + QuotedPath(path) + (r.Error.empty() ? "" : ": " + r.Error),
         kExitFile);
    return false;
}

// JSON has no NaN or infinity, so such values are written as null.
nlohmann::ordered_json Finite(double v) {
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

// Writes the picture; 0, or the failure's status.
int WritePicture(const PlotPicture& plot, const std::string& path, std::ostream& err) {
    // The name is checked before EnsureGuiApplication, so a bad extension fails without starting
    // Qt.
    const ImageFileType type = ImageTypeOfPath(path);
    if (type == ImageFileType::Unknown)
        return Fail(err, "the picture's name must end in .png, .jpg, .bmp, .tif or .gif",
                    kExitOptions);
    // Painting text on a QImage needs a Qt GUI application object, so one is ensured before
    // PlotImage.
    EnsureGuiApplication();
    const QImage image = PlotImage(plot, kPictureSize);
    // A null image means the pixel buffer could not be allocated.
    if (image.isNull()) return Fail(err, "there is not enough memory for the picture", kExitFile);
    const std::string problem = WriteImageFile(image, path, type);
    return problem.empty() ? 0 : Fail(err, problem, kExitFile);
}

// Splits on '/' only, so a path with backslashes is kept whole.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The taper, the --json/-o conflict and --time are all checked before the file is loaded, because
// none of them needs the record. The trace range does need the record, so it is checked after
// loading.
int RunSpectrum(const SpectrumOptions& o, std::ostream& out, std::ostream& err) {
    const TaperRow* taper = RowNamed(kTapers, o.Taper);
    if (!taper)
        return Fail(err,
                    "unknown taper \"" + o.Taper + "\" (" + RowNames(kTapers, ", ", ", ") + ")",
                    kExitOptions);
    if (o.Json && !o.Output.empty()) return Fail(err, "give --json or -o, not both", kExitOptions);
    SpectrumRequest request;
    request.Taper = taper;
    // Auxiliary traces are skipped unless --all-traces is given.
    request.SeismicOnly = !o.AllTraces;
    if (o.Time) {
        double a = 0, b = 0;
        // Range allows A equal to B, but a spectrum needs a window of nonzero length, so END must
        // exceed START. For example, "0-500" gives 0 to 500 ms, while "100" and "200-100" fail.
        if (!Range(*o.Time, a, b) || !(a >= 0) || !(b > a))
            return Fail(err, "--time " + *o.Time + ": give START-END in ms, START below END",
                        kExitOptions);
        request.StartMs = static_cast<float>(a), request.EndMs = static_cast<float>(b);
    }
    LoadResult loaded;
    if (!Load(o.Input, loaded, err)) return kExitFile;
    const LoadedFile& f = loaded.File;
    if (!TraceRange(o.Traces, f, request.FirstTrace, request.LastTrace, err)) return kExitOptions;
    AmplitudeSpectrum s;
    // AverageSpectrum reports a problem as text; empty text means s was filled.
    if (const std::string why = AverageSpectrum(f, request, s); !why.empty())
        return Fail(err, why, kExitOptions);

    const std::string traces =
        std::to_string(request.FirstTrace) + "-" + std::to_string(request.LastTrace);
    if (!o.Output.empty()) {
        // The title shows the window that the spectrum reports in s.StartMs and s.EndMs, not the
        // text of --time.
        const std::string title = FileName(o.Input) + "   traces " + traces + "   " +
                                  NumberText(s.StartMs) + "-" + NumberText(s.EndMs) + " ms   " +
                                  std::string(taper->Caption);
        return WritePicture(SpectrumPicture(s, title), o.Output, err);
    }
    if (o.Json) {
        nlohmann::ordered_json j;
        j["file"] = o.Input;
        j["traces"] = {request.FirstTrace, request.LastTrace};
        j["traces_averaged"] = s.Traces;
        j["time_ms"] = {s.StartMs, s.EndMs};
        j["samples"] = s.Samples;
        j["taper"] = taper->Name;
        j["nyquist_hz"] = s.NyquistHz;
        j["peak_hz"] = s.PeakHz;
        j["frequency_hz"] = s.FrequencyHz;
        j["db"] = s.Db;
        out << j.dump(2) << '\n';
        return 0;
    }
    // The default output is a commented header line, then one "frequency dB" pair per line.
    out << "# frequency_hz db\n";
    for (std::size_t i = 0; i < s.Db.size(); ++i)
        out << NumberText(s.FrequencyHz[i], kSingleDigits) << ' '
            << NumberText(s.Db[i], kSingleDigits) << '\n';
    return 0;
}

// Follows RunSpectrum's order: field and option checks, then load, then trace range. A plot
// failure is a file status (1), not an options status.
int RunPlotHeader(const PlotHeaderOptions& o, std::ostream& out, std::ostream& err) {
    const PlotFieldRow* field = RowNamed(kPlotFields, o.Field);
    if (!field)
        return Fail(err,
                    "unknown field \"" + o.Field + "\" (" + RowNames(kPlotFields, ", ", ", ") + ")",
                    kExitOptions);
    if (o.Json && !o.Output.empty()) return Fail(err, "give --json or -o, not both", kExitOptions);
    LoadResult loaded;
    if (!Load(o.Input, loaded, err)) return kExitFile;
    const LoadedFile& f = loaded.File;
    std::int32_t first = 1, last = 1;
    if (!TraceRange(o.Traces, f, first, last, err)) return kExitOptions;
    HeaderRecords records;
    const HeaderRecords* readable = nullptr;
    // Fields not taken from the trace data are read through HeaderRecords, which is opened only
    // then. For trace fields, readable stays null.
    if (!field->FromTrace) {
        std::string why;
        if (!records.Open(o.Input, f, why))
            return Fail(err, "Cannot read the trace headers of " + QuotedPath(o.Input) + ": " + why,
                        kExitFile);
        readable = &records;
    }
    HeaderPlot plot;
    if (const std::string why = PlotHeaderValues(f, *field, first, last, readable, plot);
        !why.empty())
        return Fail(err, why, kExitFile);

    if (!o.Output.empty())
        return WritePicture(
            HeaderPlotPicture(plot, FileName(o.Input) + "   " + std::string(field->Caption)),
            o.Output, err);
    if (o.Json) {
        nlohmann::ordered_json j;
        j["file"] = o.Input;
        j["field"] = field->Name;
        j["caption"] = field->Caption;
        j["unit"] = field->Unit;
        j["traces"] = plot.Traces;
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        // Missing values become null through Finite, so the values array keeps one entry per
        // trace.
        for (double v : plot.Values) values.push_back(Finite(v));
        j["values"] = values;
        out << j.dump(2) << '\n';
        return 0;
    }
    out << "# trace " << field->Name << '\n';
    for (std::size_t i = 0; i < plot.Traces.size(); ++i)
        out << plot.Traces[i] << ' '
            << (std::isfinite(plot.Values[i]) ? NumberText(plot.Values[i], kDoubleDigits) : "-")
            << '\n';
    return 0;
}

CLI::App* AddSpectrumCommand(CLI::App& app) {
    // The options are shared between the option bindings and the callback, so they outlive this
    // function until the app parses and runs.
    auto o = std::make_shared<SpectrumOptions>();
    CLI::App* cmd = app.add_subcommand(
        "spectrum", "Average amplitude spectrum (dB against frequency) of a run of traces");
    cmd->add_option("FILE", o->Input, "record")->required();
    cmd->add_option("--traces", o->Traces, "traces A-B (default all)");
    cmd->add_option("--time", o->Time, "time range START-END in ms (default the whole trace)");
    cmd->add_option("--taper", o->Taper, RowNames(kTapers, ", ", " or ") + " (default none)");
    cmd->add_flag("--all-traces", o->AllTraces, "average auxiliary traces too");
    cmd->add_flag("--json", o->Json, "print one JSON object");
    cmd->add_option("-o,--output", o->Output, "draw the spectrum into this picture (.png, ...)");
    cmd->callback([o] {
        const int status = RunSpectrum(*o, std::cout, std::cerr);
        // Throwing carries the status out through CLI11's run, so the process exit code matches
        // RunSpectrum's 1 or 2.
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return cmd;
}

CLI::App* AddPlotHeaderCommand(CLI::App& app) {
    auto o = std::make_shared<PlotHeaderOptions>();
    CLI::App* cmd =
        app.add_subcommand("plot-header", "One trace header value plotted across the traces");
    cmd->add_option("FILE", o->Input, "record")->required();
    cmd->add_option("FIELD", o->Field, RowNames(kPlotFields, ", ", " or "))->required();
    cmd->add_option("--traces", o->Traces, "traces A-B (default all)");
    cmd->add_flag("--json", o->Json, "print one JSON object");
    cmd->add_option("-o,--output", o->Output, "draw the plot into this picture (.png, ...)");
    cmd->callback([o] {
        // Works the same way as the spectrum callback: a nonzero status becomes CLI::RuntimeError.
        const int status = RunPlotHeader(*o, std::cout, std::cerr);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return cmd;
}

}  // namespace varnel
