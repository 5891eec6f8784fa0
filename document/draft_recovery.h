#pragma once

#include <filesystem>
#include <vector>

#include "moddata/races/race_set.h"
#include "race_document.h"

namespace document {

// A race's unsaved draft, kept when the program had to end without asking.
struct RecoveredDraft {
  moddata::RaceSet set = moddata::RaceSet::North;
  int raceIndex = 0;
  RaceDraft draft;

  bool operator==(const RecoveredDraft&) const = default;
};

// Where the unsaved drafts of a game folder are kept: the user's data folder,
// never the game folder. Throws moddata::SnapshotError when there is none.
std::filesystem::path RecoveryFileOf(const std::filesystem::path& gameFolder);

// Writes the drafts whole or not at all (a new file renamed over the old).
// False when it could not.
[[nodiscard]] bool WriteRecovery(const std::filesystem::path& file,
                                 const std::vector<RecoveredDraft>& drafts);

// The drafts a file holds; none when there is no file or it is damaged. An
// entry that is not a whole draft of a race 1..50 is left out.
std::vector<RecoveredDraft> ReadRecovery(const std::filesystem::path& file);

}  // namespace document
