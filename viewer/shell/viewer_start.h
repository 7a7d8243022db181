// Starting the viewer: MAINENTRY, and the `varnel` program's start without a subcommand
// (`varnel` or `varnel FILE`).
#pragma once

#include <QString>
#include <cstdint>

#include "kelvo.h"

namespace CLI {
class App;
}

namespace varnel {

// Starts the viewer: a Qt application, the settings read (or the defaults), the main window
// run until it closes; `initialFile`, when given, is opened first and `watchFolder`
// followed (each new record opened once complete). The program's exit status: 0, or 1 when
// no window can be shown (no display).
int MAINENTRY(const QString& initialFile = {}, const QString& watchFolder = {});

// The optional FILE argument of `varnel FILE`, and `--watch FOLDER`.
void AddViewerArgument(CLI::App& app);
// What the program does without a subcommand: the viewer, opening FILE and watching FOLDER
// when given; or
// exit status 1 when the signal kernel is not loaded.
int StartViewer(CLI::App& app, int argc, char** argv);

// True when the signal kernel is loaded (`loadStatus` says so). Otherwise says why, with the
// loader's reason, on stderr and in a message, and returns false: the filters need it.
bool KernelLoaded(int32_t (*loadStatus)(char* reason, int32_t reasonSize) = vlkLoadStatus);

}  // namespace varnel
