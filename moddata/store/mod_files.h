#pragma once

#include <string_view>

namespace moddata {

// Whether `modPath` is, exactly as the panel writes it ("VTOR\\VTRSAVE.SAV"),
// one of the mod's own files that a command of the panel may change or delete:
// the mission save and its backup, the package files, the start files, every
// race's files and text, the statistics files and the names files. A path
// from outside the program (a snapshot's manifest) names a file to write only
// when this holds, so it can never reach beyond the game folder's mod files.
bool IsModFilePath(std::string_view modPath);

}  // namespace moddata
