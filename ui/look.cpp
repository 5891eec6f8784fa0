#include "look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStyleFactory>

namespace ui {

QFont DesignedFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void ApplyDesignedLook(QApplication& app) {
  for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
  }
  // One style everywhere, so the designed sizes fit the same on every desktop.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setFont(DesignedFont(11));
}

}  // namespace ui
