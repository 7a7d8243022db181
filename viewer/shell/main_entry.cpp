/*
 * Starts the viewer. Without a widget application it explains why on stderr and returns 1;
 * otherwise it reads the display settings, runs the main dialog and returns 0 once that closes.
 */
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "display/display_settings.h"
#include "shell/main_window.h"
#include "shell/prompts.h"
#include "shell/viewer_start.h"

namespace varnel {

int MAINENTRY(const QString& initialFile, const QString& watchFolder) {
    QString why;
    if (!EnsureWidgetApplication(&why)) {
        std::cerr << "varnel: cannot show the viewer: " << why.toStdString()
                  << ". `varnel render FILE -o PICTURE.png` draws a record without a display.\n";
        return 1;
    }
    const std::string path = SettingsPath();
    std::string note;
    const DisplaySettings settings = ReadDisplaySettings(path, &note);
    if (!note.empty()) {
        // Said once the window is up, over it.
        QTimer::singleShot(0, [note] {
            CurrentPrompts().Message(QApplication::activeWindow(), QString::fromStdString(note));
        });
    }
    SHOWDIALOG(nullptr, settings, path, initialFile, watchFolder);
    return 0;
}

}  // namespace varnel
