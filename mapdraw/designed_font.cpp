#include "designed_font.h"

#include <QFontDatabase>

namespace mapdraw {

QFont DesignedFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  // Texts keep the font's own widths whatever hinting the desktop prefers (full
  // hinting widens them), so the fixed-size labels fit on every machine.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

void RegisterDesignedFonts() {
  for (const char* file : {":/fonts/tahoma.ttf", ":/fonts/tahomabd.ttf"}) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  }
}

}  // namespace mapdraw
