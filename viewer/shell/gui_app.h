// A Qt application object for drawing without a window: text needs one even on a QImage.
#pragma once

namespace varnel {

// Creates the process's QGuiApplication unless one exists, on Qt's offscreen platform when
// no display is reachable (no DISPLAY or WAYLAND_DISPLAY, and no QT_QPA_PLATFORM chosen).
void EnsureGuiApplication();

}  // namespace varnel
