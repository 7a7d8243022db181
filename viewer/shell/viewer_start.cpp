#include "shell/viewer_start.h"

#include <CLI/CLI.hpp>

namespace varnel {

void AddViewerArgument(CLI::App& app) {
    app.add_option("FILE", "SEG-D record to open in the viewer");
}

int StartViewer(CLI::App& app, int, char**) {
    const CLI::Option* file = app.get_option("FILE");
    return MAINENTRY(file->count() > 0 ? QString::fromStdString(file->as<std::string>())
                                       : QString());
}

}  // namespace varnel
