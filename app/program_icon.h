#pragma once

#include <QApplication>

namespace app {

// Gives every window of the program its icon just after the first window (the
// main window, or a box of start-up) has painted, so that the first paint need
// not wait for it; task bars and window switchers follow a window's icon when it
// changes. It is the drawing the desktop entry installs, built into the program:
// desktops find the installed one through the entry (the program names it), and
// a window manager that reads the window's own icon gets the same without a
// search of the desktop's icon themes, which takes longer than the first paint.
void SetProgramIconAfterFirstPaint(QApplication& app);

}  // namespace app
