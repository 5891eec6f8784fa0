#pragma once

#include <cstdint>
#include <functional>

#include "mission_record.h"
#include "moddata/files/errors.h"
#include "moddata/files/mod_folder.h"

namespace moddata {

// The file steps of the mission page's buttons. Each works on the run-long
// mission buffer (so a save shorter than its record keeps the values of the
// last record read) and shows its own failures through the folder's reporter;
// the page goes on only when the step was done.

inline constexpr std::string_view kSaveFileFailure =
    "Could not Open Save File / Mod not installed.";

// The mission is paused while the backup of the save exists.
bool IsMissionPaused(const ModFolder& folder);

// Backs the save up, waits for the copy to settle, then marks the mission active
// with all packages collected (which enables racing in the mod). A failed backup
// changes nothing, so the player's save always has a good copy.
Outcome PauseMission(const ModFolder& folder, MissionBlock& missionBuffer,
                     const std::function<void()>& waitAfterBackup);

// Puts the backup back over the save and deletes it; the backup goes only once
// the save is restored, so a failure keeps both files.
Outcome ResumeMission(const ModFolder& folder);

// Sets the packages collected, leaving every other byte of the save as read.
Outcome SetPackagesCollected(const ModFolder& folder, MissionBlock& missionBuffer,
                             std::int32_t packages);

}  // namespace moddata
