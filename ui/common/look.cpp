#include "look.h"

#include <QApplication>
#include <QStyleFactory>

namespace ui {

void ApplyDesignedLook(QApplication& app) {
  mapdraw::RegisterDesignedFonts();
  // One style everywhere, so the designed sizes fit the same on every desktop.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setFont(DesignedFont(11));
}

}  // namespace ui
