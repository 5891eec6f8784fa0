#pragma once

#include "mapdraw/designed_font.h"

class QApplication;

namespace ui {

using mapdraw::DesignedFont;

// Registers the designed font and makes Tahoma 11 px the font of every control.
void ApplyDesignedLook(QApplication& app);

}  // namespace ui
