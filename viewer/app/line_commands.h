// The subcommands that need no window system, one line each. The `varnel` program runs them
// itself, without loading Qt; the window program (`varnel-window`) runs them too, beside its
// own (window_commands.h).
#pragma once

#include <CLI/CLI.hpp>

#include "cli/cli.h"

namespace varnel::app {

// A function that adds a subcommand (options and callback) to the application.
using AddCommand = CLI::App* (*)(CLI::App& app);

// clang-format off
inline const AddCommand kLineCommands[] = {
    varnel::cli::AddInfoCommand,
    varnel::cli::AddHeadersCommand,
    varnel::cli::AddSamplesCommand,
    varnel::cli::AddConvertCommand,
};
// clang-format on

// The program's name and description, as --help and every message give them.
inline constexpr const char* kProgram = "varnel";
inline constexpr const char* kDescription =
    "Varnel: a viewer for seismic field records in the SEG-D format";

// Parse errors on one line, naming the program.
inline std::string OneLineFailure(const CLI::App*, const CLI::Error& e) {
    return std::string(kProgram) + ": " + e.what() + " (see --help)\n";
}

// The program with the command-line subcommands; `needsSubcommand` when it does nothing
// without one.
inline void AddLineCommands(CLI::App& app, bool needsSubcommand) {
    app.require_subcommand(needsSubcommand ? 1 : 0, 1);
    app.failure_message(OneLineFailure);
    for (AddCommand add : kLineCommands) add(app);
}

}  // namespace varnel::app
