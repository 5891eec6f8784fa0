#include "look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

namespace ui {

QFont DesignedFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  // Texts keep the font's own widths whatever hinting the desktop prefers (full
  // hinting widens them), so the fixed-size labels fit on every machine.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

void ApplyDesignedLook(QApplication& app) {
  // Built into the program, so no system copy is needed.
  for (const char* file : {":/fonts/tahoma.ttf", ":/fonts/tahomabd.ttf"}) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  }
  // One style everywhere, so the designed sizes fit the same on every desktop.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setFont(DesignedFont(11));
}

}  // namespace ui
