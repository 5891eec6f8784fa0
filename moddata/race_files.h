#pragma once

#include <string>
#include <string_view>

#include "mod_folder.h"
#include "race_set.h"
#include "race_tables.h"

namespace moddata {

// What a race or statistics file that cannot be opened shows.
inline constexpr std::string_view kRaceFileOpenFailure = "Could not Open File";

enum class Direction { Load, Save };

// Moves race k of the set between its files and the tables, one file after the
// other: VTRACE\START_N.DAT, VTRACE\START_S.DAT (both start tables, whichever set
// is moved), then the set's k_A.CHK, k_B.CHK, k_A.CAR and k_B.CAR, each opened
// exclusively, and last the statistics file (TransferStats). At the first file
// that cannot be opened (or written) its failure text is shown and the move
// stops: the files after it are not touched and their tables keep what they
// held. Returns 1 then, otherwise 0, also when only the statistics file failed
// (it reports that itself).
// Throws std::out_of_range for a race index outside 0..49.
int TransferRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                      Direction direction);

inline int LoadRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  return TransferRaceFiles(folder, tables, set, raceIndex, Direction::Load);
}

inline int SaveRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  return TransferRaceFiles(folder, tables, set, raceIndex, Direction::Save);
}

// Moves the whole statistics group of race k, all ten records, between the
// tables and statistics file k div 5 of the set, opened shared: the game may be
// writing it. Returns 0, or 1 after "Could not Open File".
int TransferStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                  Direction direction);

inline int LoadStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  return TransferStats(folder, tables, set, raceIndex, Direction::Load);
}

inline int SaveStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  return TransferStats(folder, tables, set, raceIndex, Direction::Save);
}

// "VTRACE\\N_g.STA" or "VTRACE\\S_g.STA": statistics file g (0..9) of the set.
std::string StatsFilePath(RaceSet set, int fileNumber);

}  // namespace moddata
