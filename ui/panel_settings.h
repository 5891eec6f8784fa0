#pragma once

namespace ui {

// The choices the panel remembers between runs, in the user's settings under
// the program's own organisation and application name (on Linux
// ~/.config/Vantorra/vantorra-panel.conf); never in the game folder.

// Whether every show of the map ends fitted to the race; false until chosen.
bool MapOpensOnRace();
void SetMapOpensOnRace(bool opensOnRace);

}  // namespace ui
