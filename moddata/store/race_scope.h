#pragma once

#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"
#include "put_back.h"
#include "snapshot_texts.h"
#include "snapshots.h"

namespace moddata {

// A race command (Save, Reset Stats, an import of one race) changes the race's
// own files and its part of files other races share: its start in the start
// file, its record in a statistics file, its line in the names file. Its
// snapshot is restored at that scope, so what the game, vantorra or the panel
// wrote since for the other races stays.

// The files of `kept` as a restore at the race's scope makes them: the race's
// own files whole; of the start and statistics files only the race's start or
// record (ranges, put in place); of the names file the text as it is now with
// the race's line as kept. The other set's start file, which Save keeps too,
// holds nothing of the race and is left out.
std::vector<KeptFileBytes> ScopedToRace(const ModFolder& game, const KeptRace& race,
                                        std::vector<KeptFileBytes> kept);

// Whether a snapshot kept any part of the race: one of its own, or a snapshot
// of its whole set (Reset Vantorra, an import of all races).
bool TouchesRace(const Snapshot& snapshot, const KeptRace& race);

// "north 12", as the command line names a race.
std::string RaceWords(const KeptRace& race);

}  // namespace moddata
