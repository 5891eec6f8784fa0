/*
 * Reads and writes one yes/no choice through a settings object built afresh for each call, so
 * nothing is cached here and both functions must share one key.
 */
#include "panel_settings.h"

#include <QSettings>

namespace ui {
namespace {

QSettings PanelSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantorra"),
                   QStringLiteral("vantorra-panel"));
}

constexpr QLatin1String kMapOpensOnRace("map/opensOnRace");

}  // namespace

bool MapOpensOnRace() {
  return PanelSettings().value(kMapOpensOnRace, false).toBool();
}

void SetMapOpensOnRace(bool opensOnRace) {
  PanelSettings().setValue(kMapOpensOnRace, opensOnRace);
}

}  // namespace ui
