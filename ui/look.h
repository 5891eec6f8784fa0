#pragma once

#include <QFont>

class QApplication;

namespace ui {

// Tahoma at the designed pixel height, as wide on every machine.
QFont DesignedFont(int pixelSize, bool bold = false);

// Registers Tahoma, regular and bold, from the copy built into the program and
// makes Tahoma 11 px the font of every control.
void ApplyDesignedLook(QApplication& app);

}  // namespace ui
