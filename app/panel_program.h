#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

#include "command_line.h"

namespace app {

// Everything the program does once its QApplication exists: the designed look,
// the game folder (the current directory, the one given, or the one chosen),
// start-up there, the main window shown and the event loop. `beforeShow` sees
// the main window just before it is shown (the start-up benchmark watches its
// first paint there). Returns the exit code, always 0.
int RunPanel(QApplication& app, const PanelOptions& options = {},
             const std::function<void(QWidget& mainWindow)>& beforeShow = {});

}  // namespace app
