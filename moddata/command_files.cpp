/*
 * Names the mod files that each command changes, as lists of paths, without opening any of them.
 */
#include "command_files.h"

#include "mod_paths.h"
#include "race_files.h"
#include "race_stats.h"
#include "race_text.h"

namespace moddata {

std::vector<std::string> FilesSaveChanges(RaceSet set, int raceIndex) {
  return {RaceFilePath(set, raceIndex, "_A.CHK"),
          RaceFilePath(set, raceIndex, "_B.CHK"),
          RaceFilePath(set, raceIndex, "_A.CAR"),
          RaceFilePath(set, raceIndex, "_B.CAR"),
          StartFilePath(RaceSet::North),
          StartFilePath(RaceSet::South),
          StatsFilePath(set, StatsFileNumber(raceIndex)),
          RaceTextPath(set, raceIndex),
          std::string(NamesFilePath(set))};
}

std::vector<std::string> FilesResetStatsChanges(RaceSet set, int raceIndex) {
  // StatsFileNumber maps the race here as it does in FilesSaveChanges, so both lists name the same
  // stats file for a race.
  return {StatsFilePath(set, StatsFileNumber(raceIndex))};
}

std::vector<std::string> FilesPauseSwitchChanges() {
  return {std::string(kMissionSavePath), std::string(kMissionBackupPath)};
}

std::vector<std::string> FilesTestSetterChanges() {
  return {std::string(kMissionSavePath)};
}

}  // namespace moddata
