/*
 * Looks a path up, by exact match, in the union of the commands' file lists, built at the first
 * call.
 */
#include "mod_files.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "command_files.h"
#include "moddata/mission/mod_reset.h"
#include "moddata/races/race_set.h"

namespace moddata {
namespace {

// Every file some command writes: the lists the commands keep snapshots of.
std::set<std::string, std::less<>> AllModFiles() {
  // `std::less<>` lets `contains` take a string_view without making a string.
  std::set<std::string, std::less<>> files;
  const auto add = [&files](const std::vector<std::string>& paths) {
    files.insert(paths.begin(), paths.end());
  };
  // FilesResetStatsChanges is not added: its one path is already in the same race's save list.
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    for (int raceIndex = 0; raceIndex < kRacesPerSet; ++raceIndex) {
      add(FilesSaveChanges(set, raceIndex));
    }
  }
  add(FilesResetModChanges());
  add(FilesPauseSwitchChanges());
  add(FilesTestSetterChanges());
  return files;
}

}  // namespace

bool IsModFilePath(std::string_view modPath) {
  static const std::set<std::string, std::less<>> files = AllModFiles();
  return files.contains(modPath);
}

}  // namespace moddata
