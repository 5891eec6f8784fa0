#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_problem.h"
#include "moddata/files/mod_folder.h"
#include "race_set.h"
#include "race_tables.h"

namespace moddata {

// A race as 102 lines of text people can read, edit and pass around:
//   GSB: <gold> <silver> <bronze>          thresholds in milliseconds
//   StartXYZ: <x> <y> <z>                  start position
//   XYZC: <x> <y> <z> <car id>             checkpoints 1..100, one per line
// Lines end in CR LF; reals are written as C's "%f" writes them.

// The text of race k of the set's tables.
std::string RaceText(const RaceSetTables& tables, int raceIndex);

// "VTRACE\\N_k.txt" or "VTRACE\\S_k.txt": where race k of the set is exported.
std::string RaceTextPath(RaceSet set, int raceIndex);

// Writes race k of the set to its text file, replacing the file, opened so the
// game may read it meanwhile. Shows "Could not Open File" or the write failure
// text when it cannot.
void ExportRaceText(const ModFolder& folder, const RaceTables& tables, RaceSet set, int raceIndex);

// The caller words a file that cannot be opened.
enum class [[nodiscard]] ImportResult{Read, NotOpened};

// Reads a race text file the user picked into race k of the set's tables. Lines
// count by position, labels are never compared, and each line stores its values
// up to the first one that does not scan; what the file does not supply keeps
// its value. Lines are taken as a fixed-size line read takes them: at most 254
// characters for the first two, 78 for the others, the rest of a longer line
// being read as the next line. LF or CR LF line ends.
ImportResult ImportRaceText(const std::filesystem::path& file, RaceTables& tables, RaceSet set,
                            int raceIndex);

// Reads race text as ImportRaceText does into race k of the set's tables, and
// lists every line that does not read whole: a value that does not scan or is
// followed by more than white space, an empty line, a line longer than the
// reader's room, and text after the 102nd line. A file of fewer lines is one
// problem at line 0. Lines count as the file's, a cut line's rest not being one.
// A line's problem names the row it was read into, for KeepStoredRows.
[[nodiscard]] std::vector<ExchangeProblem> ReadRaceText(std::string_view text,
                                                        RaceSetTables& tables, int raceIndex);

}  // namespace moddata
