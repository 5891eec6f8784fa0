#pragma once

#include <QStringList>
#include <filesystem>
#include <optional>
#include <ostream>

namespace app {

// What the panel was asked to do on its command line.
struct PanelOptions {
  // Set when the program ends here: after --help or --version (0), or a usage
  // error (2).
  std::optional<int> exitCode;
  // --game-folder DIR: work in DIR instead of the current directory.
  std::optional<std::filesystem::path> gameFolder;
  // --choose-game-folder: ask for the game folder first.
  bool chooseGameFolder = false;
};

// Reads the arguments (the program's name first) before any window system is
// needed, so --help and --version work without a display. Help and the
// version go to `out`; a usage error, with the usage, to `err`.
PanelOptions ParsePanelArguments(const QStringList& arguments, std::ostream& out,
                                 std::ostream& err);

// A game folder given that does not exist, or is no folder, ends the program
// with 1 and a line on `err`, as `vantorra` does, before any window: the box
// of a mod not installed is for a folder without the mod. None when the folder
// may be used, or none was given.
std::optional<int> RefuseMissingGameFolder(const PanelOptions& options, std::ostream& err);

}  // namespace app
