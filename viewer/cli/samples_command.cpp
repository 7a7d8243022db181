// `varnel samples`: one trace's values as the loader stores them, one per line.
#include <charconv>
#include <iostream>
#include <string>

#include "cli/cli.h"

namespace varnel::cli {
namespace {

// The values CLI11 fills from the samples command line; trace is 1-based and stays 0 until the
// required --trace option sets it.
struct SamplesOptions {
    std::string file;
    std::int32_t trace = 0;
    bool removeMean = false;
};

void Run(const SamplesOptions& o) {
    const LoadResult r = LoadOrFail(o.file, {.RemoveMean = o.removeMean});
    const LoadedFile& f = r.File;
    // Trace numbers run from 1 to TraceCount, so --trace 0, or --trace 244 on a 243-trace record,
    // fails here with status 2 before any output.
    if (o.trace < 1 || o.trace > f.TraceCount)
        Fail("--trace " + std::to_string(o.trace) + " is outside the record's traces 1-" +
                 std::to_string(f.TraceCount),
             2);
    const float* x = f.Trace(o.trace);
    // Lines are gathered in one string and written at once; 32 bytes hold any float's shortest
    // text.
    std::string out;
    char buf[32];
    for (std::int32_t s = 0; s < f.SamplesPerTrace; ++s) {
        // The shortest text that reads back as the same float.
        const auto end = std::to_chars(buf, buf + sizeof buf, x[s]).ptr;
        out.append(buf, end);
        out += '\n';
    }
    std::cout << out;
}

}  // namespace

CLI::App* AddSamplesCommand(CLI::App& app) {
    // Shared so the options outlive this function: CLI11 writes into its fields and the callback
    // reads them later.
    auto options = std::make_shared<SamplesOptions>();
    CLI::App* sub = app.add_subcommand(
        "samples",
        "Print one trace's samples as loaded (after the loader's scaling), one per "
        "line");
    sub->add_option("FILE", options->file, "SEG-D or SEG-2 record")->required();
    sub->add_option("--trace", options->trace, "Trace number, from 1 in file order")->required();
    sub->add_flag("--remove-mean", options->removeMean, "Subtract each trace's mean");
    sub->callback([options] { Run(*options); });
    return sub;
}

}  // namespace varnel::cli
