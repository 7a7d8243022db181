/*
 * Starts the viewer from the command line. StartViewer first checks the signal kernel with
 * KernelLoaded and exits with status 1 when it is missing. Otherwise it passes the FILE and
 * --watch values to MAINENTRY. Those options are looked up by name, so AddViewerArgument must have
 * been called on the same app.
 */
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
    // The message always ends with exactly one newline, whether or not the loader's reason ended
    // with one.
    std::cerr << "varnel: " << text << (text.back() == '\n' ? "" : "\n");
    if (EnsureWidgetApplication()) CurrentPrompts().Message(nullptr, QString::fromStdString(text));
    return false;
}

void AddViewerArgument(CLI::App& app) {
    app.add_option("FILE", "SEG-D record to open in the viewer");
    app.add_option("--watch",
                   "Follow a folder a recorder writes into: each new record opens "
                   "once it is complete")
        ->type_name("FOLDER")
        ->check(CLI::ExistingDirectory);
}

int StartViewer(CLI::App& app, int, char**) {
    if (!KernelLoaded()) return 1;
    const CLI::Option* file = app.get_option("FILE");
    const CLI::Option* watch = app.get_option("--watch");
    const auto text = [](const CLI::Option* o) {
        return o->count() > 0 ? QString::fromStdString(o->as<std::string>()) : QString();
    };
    return MAINENTRY(text(file), text(watch));
}

}  // namespace varnel
