#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"
#include "snapshots.h"
#include "store_lock.h"

namespace moddata {

// A command's snapshot, taken before it writes, and its turn to write: the
// store's lock, to be held until the command's last write, so no other command
// on the game folder (a second panel, vantorra) writes between the two.
struct KeptSnapshot {
  SnapshotStore store;
  StoreLock lock;
  std::string id;
};

// Before a command writes: a snapshot of the files it may change or delete, in
// the store of the game folder (SnapshotStore::ForGameFolder), taken under the
// store's lock, which it hands on. Throws SnapshotError when none can be kept,
// before anything in the game folder changed.
KeptSnapshot KeepSnapshot(const ModFolder& folder, std::string_view command,
                          const std::vector<std::string>& files);
// The same under a lock of the folder's store the caller took before, to read
// what the command will write with no other writer coming between.
// A race command names its race (SnapshotStore::Take).
KeptSnapshot KeepSnapshot(StoreLock held, const ModFolder& folder, std::string_view command,
                          const std::vector<std::string>& files,
                          const std::optional<KeptRace>& race = std::nullopt);

}  // namespace moddata
