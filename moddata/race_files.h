#pragma once

#include <string>
#include <string_view>

#include "mod_folder.h"
#include "race_set.h"
#include "race_tables.h"

namespace moddata {

// "VTRACE\\<prefix><number><suffix>": a file of the set, such as
// RaceFilePath(North, 6, "_A.CHK") == "VTRACE\\N_6_A.CHK".
std::string RaceFilePath(RaceSet set, int number, std::string_view suffix);

// "VTRACE\\START_N.DAT" or "VTRACE\\START_S.DAT": the start positions of all 50
// races of the set.
std::string StartFilePath(RaceSet set);

// "VTRACE\\N_g.STA" or "VTRACE\\S_g.STA": statistics file g (0..9) of the set.
std::string StatsFilePath(RaceSet set, int fileNumber);

enum class Direction { Load, Save };

// Moves race k of the set between its files and the tables, one file after the
// other: VTRACE\START_N.DAT, VTRACE\START_S.DAT (both start tables, whichever set
// is moved), then the set's k_A.CHK, k_B.CHK, k_A.CAR and k_B.CAR, each opened
// exclusively, and last the statistics file (TransferStats). At the first file
// that cannot be opened (or written) its failure text is shown and the move
// stops: the files after it are not touched and their tables keep what they
// held. Throws std::out_of_range for a race index outside 0..49.
void TransferRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                       Direction direction);
inline void LoadRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  TransferRaceFiles(folder, tables, set, raceIndex, Direction::Load);
}
inline void SaveRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  TransferRaceFiles(folder, tables, set, raceIndex, Direction::Save);
}

// Moves the whole statistics group of race k, all ten records, between the
// tables and statistics file k div 5 of the set, opened shared: the game may be
// writing it. A file that cannot be opened shows "Could not Open File".
void TransferStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                   Direction direction);
inline void SaveStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  TransferStats(folder, tables, set, raceIndex, Direction::Save);
}

}  // namespace moddata
