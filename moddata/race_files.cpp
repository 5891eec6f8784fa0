#include "race_files.h"

#include <string>

#include "block_file.h"
#include "mod_paths.h"

namespace moddata {
namespace {

// One block file <-> one table. A read starts from the table's own bytes, so a
// short file replaces only its front and the rest keeps what the table held.
template <class Table>
int TransferBlock(const ModFolder& folder, std::string_view modPath, Table& table, Sharing sharing,
                  std::string_view failureText, Direction direction) {
  EncodedBlock<Table> block = Encode(table);
  if (direction == Direction::Save) {
    return WriteBlock(folder, modPath, block, sharing, failureText);
  }
  const int result = ReadBlock(folder, modPath, block, sharing, failureText);
  if (result == 0) table = Decode<Table>(block);
  return result;
}

std::string RaceFileName(RaceSet set, int number, std::string_view suffix) {
  return NumberedName("VTRACE\\" + std::string(RacePrefix(set)), number, suffix);
}

}  // namespace

int TransferRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                      Direction direction) {
  CheckRaceIndex(raceIndex);
  RaceSetTables& race = tables.Of(set);
  auto moved = [&](std::string_view modPath, auto& table,
                   std::string_view failureText = kRaceFileOpenFailure) {
    return TransferBlock(folder, modPath, table, Sharing::Exclusive, failureText, direction) == 0;
  };
  const bool allMoved =
      moved("VTRACE\\START_N.DAT", tables.north.start, "Could not Open START_N.DAT File") &&
      moved("VTRACE\\START_S.DAT", tables.south.start) &&
      moved(RaceFileName(set, raceIndex, "_A.CHK"), race.checkpointsA) &&
      moved(RaceFileName(set, raceIndex, "_B.CHK"), race.checkpointsB) &&
      moved(RaceFileName(set, raceIndex, "_A.CAR"), race.carsA) &&
      moved(RaceFileName(set, raceIndex, "_B.CAR"), race.carsB);
  if (!allMoved) return 1;
  TransferStats(folder, tables, set, raceIndex, direction);
  return 0;
}

int TransferStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                  Direction direction) {
  CheckRaceIndex(raceIndex);
  return TransferBlock(folder, StatsFilePath(set, StatsFileNumber(raceIndex)), tables.Of(set).stats,
                       Sharing::Shared, kRaceFileOpenFailure, direction);
}

std::string StatsFilePath(RaceSet set, int fileNumber) {
  return RaceFileName(set, fileNumber, ".STA");
}

}  // namespace moddata
