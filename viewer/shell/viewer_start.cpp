#include "shell/viewer_start.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "shell/prompts.h"

namespace varnel {

bool KernelLoaded(int32_t (*loadStatus)(char* reason, int32_t reasonSize)) {
    char reason[1024] = "";
    if (loadStatus(reason, static_cast<int32_t>(sizeof reason)) == VLK_STATUS_OK) return true;
    const std::string text =
        std::string("The signal kernel cannot be loaded, so the viewer cannot start.\n") + reason;
    std::cerr << "varnel: " << text << (text.back() == '\n' ? "" : "\n");
    if (EnsureWidgetApplication()) CurrentPrompts().Message(nullptr, QString::fromStdString(text));
    return false;
}

void AddViewerArgument(CLI::App& app) {
    app.add_option("FILE", "SEG-D record to open in the viewer");
}

int StartViewer(CLI::App& app, int, char**) {
    if (!KernelLoaded()) return 1;
    const CLI::Option* file = app.get_option("FILE");
    return MAINENTRY(file->count() > 0 ? QString::fromStdString(file->as<std::string>())
                                       : QString());
}

}  // namespace varnel
