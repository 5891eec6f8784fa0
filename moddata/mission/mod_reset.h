#pragma once

#include <string>
#include <vector>

#include "moddata/files/mod_folder.h"

namespace moddata {

// Starts the mod over: deletes the package files, the mission save and its
// backup (a file already gone is fine), then clears the results of every race
// of both race sets, keeping the medal thresholds. Each statistics file is
// worked on from its own content alone, so no record of one file can end up in
// another; a file that cannot be opened shows "Could not Open File", is left as
// it is, and the reset goes on with the next.
void ResetMod(const ModFolder& folder);

// Every file ResetMod deletes or changes: the four package files, the save and
// its backup, and the statistics files of both sets.
std::vector<std::string> FilesResetModChanges();

}  // namespace moddata
