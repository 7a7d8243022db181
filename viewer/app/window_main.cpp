// The window program, varnel-window: the viewer, and every subcommand (the window's and the
// command line's), from the tables of window_commands.h. `varnel` starts it for everything
// it does not run itself.
#include <CLI/CLI.hpp>

#include "app/window_commands.h"

int main(int argc, char** argv) {
    using namespace varnel::app;
    CLI::App app{kDescription, kProgram};
    AddLineCommands(app, false);
    for (AddCommand add : kWindowCommands) add(app);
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
