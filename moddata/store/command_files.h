#pragma once

#include <string>
#include <vector>

#include "moddata/races/race_set.h"

namespace moddata {

// The mod files each command that writes may change or delete, as the game
// writes their paths: what a snapshot taken before the command keeps.
// (ResetMod's are FilesResetModChanges, beside it.)

// Save of race k: its four race files, both start files, its statistics file,
// its race text and the set's names file.
std::vector<std::string> FilesSaveChanges(RaceSet set, int raceIndex);
// Reset Stats of race k: its statistics file.
std::vector<std::string> FilesResetStatsChanges(RaceSet set, int raceIndex);
// The pause switch, either way: the save and its backup.
std::vector<std::string> FilesPauseSwitchChanges();
// The package test setters: the save.
std::vector<std::string> FilesTestSetterChanges();

}  // namespace moddata
