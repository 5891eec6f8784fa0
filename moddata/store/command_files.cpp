/*
 * Builds each command's list from the path helpers; mod_files.cpp joins these lists, so a path
 * missing here can also fail IsModFilePath.
 */
#include "command_files.h"

#include <array>

#include "moddata/files/mod_paths.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_text.h"

namespace moddata {

std::vector<std::string> FilesSaveChanges(RaceSet set, int raceIndex) {
  const std::array<std::string, 4> own = RaceFilePaths(set, raceIndex);
  std::vector<std::string> files(own.begin(), own.end());
  // Nine paths with the four above: both start files whichever set is saved, the other three
  // following `set`.
  files.insert(files.end(), {StartFilePath(RaceSet::North), StartFilePath(RaceSet::South),
                             StatsFilePath(set, StatsFileNumber(raceIndex)),
                             RaceTextPath(set, raceIndex), std::string(NamesFilePath(set))});
  return files;
}

std::vector<std::string> FilesResetStatsChanges(RaceSet set, int raceIndex) {
  // The same expression as in FilesSaveChanges, so both name one file.
  return {StatsFilePath(set, StatsFileNumber(raceIndex))};
}

std::vector<std::string> FilesPauseSwitchChanges() {
  return {std::string(kMissionSavePath), std::string(kMissionBackupPath)};
}

std::vector<std::string> FilesTestSetterChanges() {
  return {std::string(kMissionSavePath)};
}

}  // namespace moddata
