// `varnel convert RECORD -o OUT.sgy`: the record as a SEG-Y file (cli/segy_export.h).
#include <memory>
#include <string>

#include "cli/cli.h"
#include "cli/segy_export.h"
#include "fields/quoted_path.h"

namespace varnel::cli {
namespace {

struct ConvertOptions {
    std::string file;
    std::string output;
};

}  // namespace

CLI::App* AddConvertCommand(CLI::App& app) {
    // The options live behind a shared pointer because the callback runs after this function
    // returns, and CLI11 writes the parsed values into the same object the callback reads.
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* sub = app.add_subcommand(
        "convert",
        "Write a record as SEG-Y (revision 1, big-endian IEEE float samples, format 5), its "
        "textual, binary and trace headers filled from the record's headers");
    sub->add_option("FILE", options->file, "SEG-D record")->required();
    sub->add_option("-o,--output", options->output, "SEG-Y file to write (.sgy)")->required();
    sub->callback([options] {
        // A record that cannot be loaded ends the command here, before WriteSegy is called.
        const LoadResult r = LoadOrFail(options->file);
        // WriteSegy reports a problem as text rather than failing itself; an empty string means
        // the file was written.
        const std::string problem = WriteSegy(r.File, options->file, options->output);
        if (!problem.empty()) Fail("Cannot write " + QuotedPath(options->output) + ": " + problem);
    });
    return sub;
}

}  // namespace varnel::cli
