// The varnel program: its subcommands come from one table; with no subcommand it shows
// its usage.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/cli.h"
#include "shell/analysis_commands.h"
#include "shell/render_command.h"
#include "shell/viewer_start.h"

namespace {

// Every subcommand, one line each: a function that adds the subcommand (options and
// callback) to the application. A subcommand from another library adds its line here and
// its library to varnel_app in viewer/app/CMakeLists.txt.
using AddCommand = CLI::App* (*)(CLI::App& app);
// clang-format off
const AddCommand kCommands[] = {
    varnel::cli::AddInfoCommand,
    varnel::cli::AddHeadersCommand,
    varnel::cli::AddSamplesCommand,
    varnel::cli::AddConvertCommand,
    varnel::AddRenderCommand,
    varnel::AddSpectrumCommand,
    varnel::AddPlotHeaderCommand,
};
// clang-format on

// What the program does when no subcommand is given: the viewer (`varnel [FILE]`).
int (*const kWithoutCommand)(CLI::App& app, int argc, char** argv) = varnel::StartViewer;

// Parse errors on one line, naming the program.
std::string OneLineFailure(const CLI::App*, const CLI::Error& e) {
    return std::string("varnel: ") + e.what() + " (see --help)\n";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Varnel: a viewer for seismic field records in the SEG-D format", "varnel"};
    app.require_subcommand(0, 1);
    app.failure_message(OneLineFailure);
    for (AddCommand add : kCommands) add(app);
    varnel::AddViewerArgument(app);
    try {
        app.parse(argc, argv);
        // A subcommand's results are only given when all of them reached standard output.
        if (!app.get_subcommands().empty()) varnel::cli::FinishOutput();
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (app.get_subcommands().empty()) return kWithoutCommand(app, argc, argv);
    return 0;
}
