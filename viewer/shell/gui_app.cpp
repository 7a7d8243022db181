#include "shell/gui_app.h"

#include <QApplication>
#include <cstdlib>

namespace varnel {

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "varnel";
    static char* argv[] = {name, nullptr};
    // A widget application, so that windows and dialogs can follow in the same process.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace varnel
