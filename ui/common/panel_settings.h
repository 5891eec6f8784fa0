#pragma once

#include <QString>

namespace ui {

// The choices the panel remembers between runs, in the user's settings under
// the program's own organisation and application name (on Linux
// ~/.config/Vantorra/vantorra-panel.conf); never in the game folder.

// Whether every show of the map ends fitted to the race; false until chosen.
bool MapOpensOnRace();
void SetMapOpensOnRace(bool opensOnRace);

// The game folder last chosen in the folder picker; empty until one was.
QString LastGameFolder();
void SetLastGameFolder(const QString& folder);

}  // namespace ui
