#pragma once

#include <QFont>

namespace mapdraw {

// Tahoma at the designed pixel height, as wide on every machine.
QFont DesignedFont(int pixelSize, bool bold = false);

// Registers Tahoma, regular and bold, from the copy built into the program, so
// no system copy is needed. Needs a QGuiApplication.
void RegisterDesignedFonts();

}  // namespace mapdraw
