#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

namespace app {

// Everything the program does once its QApplication exists: the designed look,
// start-up in the current directory, the main window shown and the event loop.
// `beforeShow` sees the main window just before it is shown (the start-up
// benchmark watches its first paint there). Returns the exit code, always 0.
int RunPanel(QApplication& app, const std::function<void(QWidget& mainWindow)>& beforeShow = {});

}  // namespace app
