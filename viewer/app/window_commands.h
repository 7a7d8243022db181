// The subcommands that draw with Qt, one line each, and what the window program does
// without a subcommand. A new subcommand adds its line here (or in line_commands.h when it
// needs no window system) and its library to viewer/app/CMakeLists.txt.
#pragma once

#include "app/line_commands.h"
#include "shell/analysis_commands.h"
#include "shell/render_command.h"
#include "shell/viewer_start.h"

namespace varnel::app {

// clang-format off
inline const AddCommand kWindowCommands[] = {
    varnel::AddRenderCommand,
    varnel::AddSpectrumCommand,
    varnel::AddPlotHeaderCommand,
};
// clang-format on

// Without a subcommand: the viewer (`varnel [FILE] [--watch FOLDER]`).
inline int (*const kWithoutCommand)(CLI::App& app, int argc, char** argv) = varnel::StartViewer;

}  // namespace varnel::app
