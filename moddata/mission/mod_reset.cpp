#include "mod_reset.h"

#include <algorithm>
#include <array>

#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_stats.h"
#include "package_flags.h"

namespace moddata {
namespace {

constexpr std::array<std::string_view, 6> kDeletedOnReset = {
    FileOf(Quadrant::NW).path, FileOf(Quadrant::NE).path, FileOf(Quadrant::SW).path,
    FileOf(Quadrant::SE).path, kMissionSavePath,          kMissionBackupPath};

// Reads the group from the file into zeros (what a short or new file does not
// supply stays 0), clears the records of the races this file serves and writes
// it back in the same open; the other five records go back as read.
void ResetStatsFile(const ModFolder& folder, RaceSet set, int fileNumber) {
  StatsGroup group{};
  // A file that cannot be cleared has shown why; the reset goes on with the next.
  (void)UpdateValue<StatsGroup>(
      folder, StatsFilePath(set, fileNumber), group,
      [fileNumber](StatsGroup& read) {
        for (int race = 0; race < kRacesPerSet; ++race) {
          if (StatsFileNumber(race) == fileNumber) ResetRaceStats(RecordOfRace(read, race));
        }
      },
      Sharing::Shared, kOpenFailureText);
}

}  // namespace

std::vector<std::string> FilesResetModChanges() {
  std::vector<std::string> files(kDeletedOnReset.begin(), kDeletedOnReset.end());
  for (int fileNumber = 0; fileNumber <= StatsFileNumber(kRacesPerSet - 1); ++fileNumber) {
    for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
      files.push_back(StatsFilePath(set, fileNumber));
    }
  }
  return files;
}

void ResetMod(const ModFolder& folder) {
  // A file already gone is what a delete wants; one that stays is the game's
  // to recreate, so no failure stops the reset.
  for (const std::string_view path : kDeletedOnReset) (void)DeleteModFile(folder, path);
  // File by file (N_0, S_0, N_1, S_1, ...): each file is opened once, and North
  // comes before South as for every race index.
  for (int fileNumber = 0; fileNumber <= StatsFileNumber(kRacesPerSet - 1); ++fileNumber) {
    for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
      ResetStatsFile(folder, set, fileNumber);
    }
  }
}

}  // namespace moddata
