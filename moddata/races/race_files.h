#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "moddata/files/mod_folder.h"
#include "race_set.h"
#include "race_stats.h"
#include "race_tables.h"

namespace moddata {

// "VTRACE\\<prefix><number><suffix>": a file of the set, such as
// RaceFilePath(North, 6, "_A.CHK") == "VTRACE\\N_6_A.CHK".
std::string RaceFilePath(RaceSet set, int number, std::string_view suffix);

// The mod paths of race k's own files, in the order they are moved: its
// checkpoints "_A.CHK" and "_B.CHK", then its cars "_A.CAR" and "_B.CAR".
std::array<std::string, 4> RaceFilePaths(RaceSet set, int raceIndex);

// "VTRACE\\START_N.DAT" or "VTRACE\\START_S.DAT": the start positions of all 50
// races of the set.
std::string StartFilePath(RaceSet set);

// "VTRACE\\N_g.STA" or "VTRACE\\S_g.STA": statistics file g (0..9) of the set.
std::string StatsFilePath(RaceSet set, int fileNumber);

enum class Direction { Load, Save };

// Moves race k of the set between its files and the tables, one file after the
// other: VTRACE\START_N.DAT, VTRACE\START_S.DAT (both start tables, whichever set
// is moved), then the set's k_A.CHK, k_B.CHK, k_A.CAR and k_B.CAR, each opened
// exclusively, and last the statistics file k div 5, opened shared: the game
// may be writing it. At the first file that cannot be opened (or written) its
// failure text is shown and the move stops: the files after it are not touched
// and their tables keep what they held. Throws std::out_of_range for a race
// index outside 0..49.
//
// A save writes only what belongs to race k. The start files and the statistics
// file serve other races too, which the game, `vantorra` or another panel may
// have written since they were loaded: each is read again and written back in
// one open, with race k's start, or its three thresholds, put into what is
// there; the tables then hold what was written. The checkpoint and car files
// hold race k alone and are written from the tables.
void TransferRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                       Direction direction);
inline void LoadRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  TransferRaceFiles(folder, tables, set, raceIndex, Direction::Load);
}
inline void SaveRaceFiles(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex) {
  TransferRaceFiles(folder, tables, set, raceIndex, Direction::Save);
}

// Changes the record of race k in its statistics file as the file is now: read
// and written back in one shared open, so the other records, and the fields the
// change leaves alone, keep what the game last wrote. The set's statistics
// table then holds what was written. A file that cannot be opened shows
// "Could not Open File" and the table keeps what it held.
void UpdateRaceStats(const ModFolder& folder, RaceTables& tables, RaceSet set, int raceIndex,
                     const std::function<void(RaceStatsRecord&)>& change);

}  // namespace moddata
