#include "race_files.h"

#include <array>
#include <string>

#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"

namespace moddata {
namespace {

// One block file <-> one table. A read starts from the table's own bytes, so a
// short file replaces only its front and the rest keeps what the table held.
template <class Table>
Outcome TransferBlock(const ModFolder& folder, std::string_view modPath, Table& table,
                      Sharing sharing, std::string_view failureText, Direction direction) {
  EncodedBlock<Table> block = Encode(table);
  if (direction == Direction::Save) {
    return WriteBlock(folder, modPath, block, sharing, failureText);
  }
  const Outcome read = ReadBlock(folder, modPath, block, sharing, failureText);
  if (read == Outcome::Done) table = Decode<Table>(block);
  return read;
}

}  // namespace

std::string RaceFilePath(RaceSet set, int number, std::string_view suffix) {
  return NumberedName(InRaceFolder(RacePrefix(set)), number, suffix);
}

std::array<std::string, 4> RaceFilePaths(RaceSet set, int raceIndex) {
  return {RaceFilePath(set, raceIndex, "_A.CHK"), RaceFilePath(set, raceIndex, "_B.CHK"),
          RaceFilePath(set, raceIndex, "_A.CAR"), RaceFilePath(set, raceIndex, "_B.CAR")};
}

std::string StartFilePath(RaceSet set) {
  return InRaceFolder(set == RaceSet::North ? "START_N.DAT" : "START_S.DAT");
}

std::string StatsFilePath(RaceSet set, int fileNumber) {
  return RaceFilePath(set, fileNumber, ".STA");
}

void TransferRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                       Direction direction) {
  CheckRaceIndex(raceIndex);
  RaceSetTables& race = tables.Of(set);
  auto moved = [&](std::string_view modPath, auto& table,
                   std::string_view failureText = kOpenFailureText) {
    return TransferBlock(folder, modPath, table, Sharing::Exclusive, failureText, direction) ==
           Outcome::Done;
  };
  // A save puts this race's start into each start file as it is now: the other
  // races' starts stay as whoever wrote them last left them.
  const auto k = static_cast<std::size_t>(raceIndex);
  auto started = [&](RaceSet startSet, std::string_view failureText) {
    PositionTable& starts = tables.Of(startSet).start;
    if (direction == Direction::Load) return moved(StartFilePath(startSet), starts, failureText);
    const PositionTable ours = starts;
    return UpdateValue<PositionTable>(
               folder, StartFilePath(startSet), starts,
               [&](PositionTable& read) {
                 if (startSet != set) return;
                 read.x[k] = ours.x[k];
                 read.y[k] = ours.y[k];
                 read.z[k] = ours.z[k];
               },
               Sharing::Exclusive, failureText) == Outcome::Done;
  };
  const auto [checkpointsA, checkpointsB, carsA, carsB] = RaceFilePaths(set, raceIndex);
  const bool allMoved = started(RaceSet::North, "Could not Open START_N.DAT File") &&
                        started(RaceSet::South, kOpenFailureText) &&
                        moved(checkpointsA, race.checkpointsA) &&
                        moved(checkpointsB, race.checkpointsB) && moved(carsA, race.carsA) &&
                        moved(carsB, race.carsB);
  if (!allMoved) return;
  if (direction == Direction::Load) {
    // A file that cannot be opened has shown why; nothing follows it.
    (void)TransferBlock(folder, StatsFilePath(set, StatsFileNumber(raceIndex)), race.stats,
                        Sharing::Shared, kOpenFailureText, direction);
    return;
  }
  // The thresholds are what Save sets; the game's results, of this race and the
  // others of the file, stay as it last wrote them.
  const std::array<std::int32_t, 3> thresholds = RecordOfRace(race.stats, raceIndex).thresholds;
  UpdateRaceStats(folder, tables, set, raceIndex,
                  [&](RaceStatsRecord& record) { record.thresholds = thresholds; });
}

void UpdateRaceStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                     const std::function<void(RaceStatsRecord&)>& change) {
  CheckRaceIndex(raceIndex);
  // A file that cannot be opened has shown why; the tables keep what they held.
  (void)UpdateValue<StatsGroup>(
      folder, StatsFilePath(set, StatsFileNumber(raceIndex)), tables.Of(set).stats,
      [&](StatsGroup& read) { change(RecordOfRace(read, raceIndex)); }, Sharing::Shared,
      kOpenFailureText);
}

}  // namespace moddata
