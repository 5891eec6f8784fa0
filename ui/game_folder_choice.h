#pragma once

#include <filesystem>
#include <optional>

namespace ui {

// Asks for the game folder in a folder picker that opens where the last choice
// was (the home folder the first time), and remembers the choice. Nothing when
// the user cancels.
std::optional<std::filesystem::path> ChooseGameFolder();

}  // namespace ui
