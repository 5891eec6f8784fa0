/*
 * Keeps the panel's remembered choices in a native, per-user QSettings store. Each getter and
 * setter opens its own short-lived QSettings object, so no settings object outlives a call. A key
 * never written reads back as false or an empty string.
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
constexpr QLatin1String kLastGameFolder("start/lastGameFolder");

}  // namespace

bool MapOpensOnRace() {
  return PanelSettings().value(kMapOpensOnRace, false).toBool();
}

void SetMapOpensOnRace(bool opensOnRace) {
  PanelSettings().setValue(kMapOpensOnRace, opensOnRace);
}

QString LastGameFolder() {
  return PanelSettings().value(kLastGameFolder).toString();
}

void SetLastGameFolder(const QString& folder) {
  PanelSettings().setValue(kLastGameFolder, folder);
}

}  // namespace ui
