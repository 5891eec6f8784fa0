#pragma once

#include <QFont>

class QApplication;

namespace ui {

// Tahoma at the designed pixel height.
QFont DesignedFont(int pixelSize, bool bold = false);

// Loads Tahoma where the system has it outside the font path (Wine ships one)
// and makes Tahoma 11 px the font of every control.
void ApplyDesignedLook(QApplication& app);

}  // namespace ui
