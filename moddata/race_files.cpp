/*
 * Moves one race between its files on disk and the tables in memory, with the same code path for
 * loading and saving. Each file goes through TransferBlock, which encodes the table to bytes and
 * then either writes them or reads over them and decodes the result. The files are handled in a
 * fixed order, and the first failure ends the move.
 */
#include "race_files.h"

#include <string>

#include "block_file.h"
#include "mod_paths.h"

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
  // Decoding only after a successful read keeps the table as it was when the file fails.
  if (read == Outcome::Done) table = Decode<Table>(block);
  return read;
}

}  // namespace

std::string RaceFilePath(RaceSet set, int number, std::string_view suffix) {
  return NumberedName("VTRACE\\" + std::string(RacePrefix(set)), number, suffix);
}

std::string StartFilePath(RaceSet set) {
  return set == RaceSet::North ? "VTRACE\\START_N.DAT" : "VTRACE\\START_S.DAT";
}

std::string StatsFilePath(RaceSet set, int fileNumber) {
  return RaceFilePath(set, fileNumber, ".STA");
}

void TransferRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                       Direction direction) {
  // Checked before any file is opened, so a bad index changes nothing on disk or in the tables.
  CheckRaceIndex(raceIndex);
  RaceSetTables& race = tables.Of(set);
  // True when the file was moved; the template argument follows from the table passed in.
  auto moved = [&](std::string_view modPath, auto& table,
                   std::string_view failureText = kOpenFailureText) {
    return TransferBlock(folder, modPath, table, Sharing::Exclusive, failureText, direction) ==
           Outcome::Done;
  };
  // The && chain is what stops the move: after the first false no later file is opened. Files and
  // tables already moved by then stay moved.
  const bool allMoved =
      moved(StartFilePath(RaceSet::North), tables.north.start, "Could not Open START_N.DAT File") &&
      moved(StartFilePath(RaceSet::South), tables.south.start) &&
      moved(RaceFilePath(set, raceIndex, "_A.CHK"), race.checkpointsA) &&
      moved(RaceFilePath(set, raceIndex, "_B.CHK"), race.checkpointsB) &&
      moved(RaceFilePath(set, raceIndex, "_A.CAR"), race.carsA) &&
      moved(RaceFilePath(set, raceIndex, "_B.CAR"), race.carsB);
  if (allMoved) TransferStats(folder, tables, set, raceIndex, direction);
}

void TransferStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                   Direction direction) {
  // Tested here too, since SaveStats comes in without passing through TransferRaceFiles.
  CheckRaceIndex(raceIndex);
  // A file that cannot be opened has shown why; nothing follows it.
  (void)TransferBlock(folder, StatsFilePath(set, StatsFileNumber(raceIndex)), tables.Of(set).stats,
                      Sharing::Shared, kOpenFailureText, direction);
}

}  // namespace moddata
