/*
 * Narrows a snapshot's files to what concerns one race, so that a restore leaves the other races
 * in shared files alone. ScopedToRace goes through the kept files by path: start and statistics
 * files get byte ranges, the names file gets a text merged from now and then, and other files pass
 * whole. TouchesRace answers from what the snapshot lists and reads no file.
 */
#include "race_scope.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "moddata/files/whole_file.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_tables.h"
#include "moddata/races/race_text.h"
#include "snapshot_error.h"

namespace moddata {
namespace {

constexpr std::size_t kWord = 4;

RaceSet OtherSet(RaceSet set) {
  return set == RaceSet::North ? RaceSet::South : RaceSet::North;
}

// A start file holds all X, then all Y, then all Z: a race's start is three words.
std::vector<FileRange> StartRanges(int raceIndex) {
  // Each column is a third of the table. Race index 11 sits at byte 44 of each, so its words start
  // at 44, kColumn + 44 and 2 * kColumn + 44.
  constexpr std::size_t kColumn = kEncodedSize<PositionTable> / 3;
  const std::size_t at = kWord * static_cast<std::size_t>(raceIndex);
  return {{at, kWord}, {kColumn + at, kWord}, {2 * kColumn + at, kWord}};
}

std::vector<FileRange> RecordRanges(int raceIndex) {
  constexpr std::size_t kRecord = kEncodedSize<RaceStatsRecord>;
  // The remainder is the record's place within its own file: race index 37 is record 7 there.
  return {{kRecord * static_cast<std::size_t>(raceIndex % 10), kRecord}};
}

// The names file as it is now with the race's line as the snapshot kept it.
std::string NamesWithKeptLine(const ModFolder& game, const KeptFileBytes& kept,
                              const KeptRace& race) {
  const int raceIndex = race.raceIndex;
  const std::filesystem::path path = game.Resolve(kept.modPath);
  const WholeFile now = ReadWholeFile(path);
  std::error_code ec;
  if (!now.bytes && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    // Written from the defaults, the other races' names would be lost.
    throw SnapshotError("cannot read " + path.string() + " to put back " + RaceWords(race) +
                        "'s name in it: " + now.failure + "; nothing was changed");
  }
  NamesList names = now.bytes ? ParseNamesText(*now.bytes) : DefaultNamesList();
  const NamesList then = kept.bytes ? ParseNamesText(*kept.bytes) : DefaultNamesList();
  const std::optional<std::string> line = NameLine(then, raceIndex);
  // A kept text without a line for the race puts back the default name, so a name given since does
  // not stay.
  SetNameAt(names, raceIndex, line ? *line : NameAt(DefaultNamesList(), raceIndex));
  return NamesFileText(names);
}

}  // namespace

std::string RaceWords(const KeptRace& race) {
  return std::string(race.set == RaceSet::North ? "north " : "south ") +
         std::to_string(race.raceIndex + 1);
}

std::vector<KeptFileBytes> ScopedToRace(const ModFolder& game, const KeptRace& race,
                                        std::vector<KeptFileBytes> kept) {
  const int k = race.raceIndex;
  const std::string owner = RaceWords(race) + "'s ";
  std::vector<KeptFileBytes> scoped;
  for (KeptFileBytes& file : kept) {
    // An absent file gets an empty text, not none: none would have the put-back delete a file the
    // other races still use.
    const auto asPart = [&](std::vector<FileRange> ranges, const char* what) {
      // A shared file that did not exist then held zeros for the race.
      if (!file.bytes) file.bytes.emplace();
      file.ranges = std::move(ranges);
      file.partName = owner + what;
    };
    if (file.modPath == StartFilePath(OtherSet(race.set))) continue;
    if (file.modPath == StartFilePath(race.set)) {
      asPart(StartRanges(k), "start");
    } else if (file.modPath == StatsFilePath(race.set, StatsFileNumber(k))) {
      asPart(RecordRanges(k), "record");
    } else if (file.modPath == NamesFilePath(race.set)) {
      // The merged text is set even where the snapshot found no names file, so the file is written
      // rather than deleted. Without ranges it is replaced whole.
      file.bytes = NamesWithKeptLine(game, file, race);
      file.partName = owner + "name";
    }
    scoped.push_back(std::move(file));
  }
  return scoped;
}

bool TouchesRace(const Snapshot& snapshot, const KeptRace& race) {
  // A race command's snapshot also lists shared files, so the path test below would match it for
  // races it did not concern.
  if (snapshot.race) return *snapshot.race == race;
  const std::string own = RaceFilePaths(race.set, race.raceIndex)[0];
  const std::string record = StatsFilePath(race.set, StatsFileNumber(race.raceIndex));
  return std::any_of(snapshot.files.begin(), snapshot.files.end(), [&](const SnapshotFile& file) {
    return file.modPath == own || file.modPath == record || file.modPath == StartFilePath(race.set);
  });
}

}  // namespace moddata
