#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"
#include "snapshot_error.h"
#include "snapshot_texts.h"
#include "store_lock.h"
#include "store_upkeep.h"

namespace moddata {

// A copy of the files a command may change or delete, taken before it ran.
struct Snapshot {
  std::string id;  // "<UTC time>-<command>[-<n>]" (snapshot_id.h), also its folder's name
  std::string command;
  std::vector<SnapshotFile> files;  // none when damaged
  // Why it cannot be restored, naming its manifest and the line; empty when whole.
  std::string damaged;
};

// A file as a snapshot keeps it: its bytes, none when it did not exist then.
struct KeptFileBytes {
  std::string modPath;
  std::optional<std::string> bytes;
};

// The snapshots of one game folder, kept outside it, one folder each. A
// snapshot is written under a temporary name and renamed when whole, so one
// cut short by a crash is never listed; the next write to the store removes
// what a crash left. Only folders whose name is a snapshot id are snapshots:
// nothing else in the store, and no symbolic link, is ever listed, restored
// or deleted.
//
// Every call that writes holds the store's StoreLock, taken by itself or
// passed in by a caller that already holds it.
class SnapshotStore {
 public:
  explicit SnapshotStore(std::filesystem::path folder, SnapshotBounds bounds = {});

  // The user's store of a game folder: $XDG_DATA_HOME, else ~/.local/share,
  // then vantorra-panel/snapshots/<the folder's name and a digest of its
  // canonical path>, one for every spelling of the folder. The snapshots of a
  // store named by the path as given (as stores once were) move into it.
  // Throws SnapshotError when neither variable is set or a move fails.
  static SnapshotStore ForGameFolder(const std::filesystem::path& gameFolder);

  const std::filesystem::path& folder() const { return folder_; }

  // The store to this caller alone until the lock is dropped (store_lock.h).
  [[nodiscard]] StoreLock Lock() const { return StoreLock(folder_); }

  // Copies the files, mod paths (mod_files.h) as the panel writes them, byte
  // for byte (noting those that do not exist or cannot be opened) into a new
  // snapshot named after `command` (letters only), then keeps the store within
  // its bounds. Throws SnapshotError, leaving nothing behind, also when a file
  // that opened cannot be read to its end; std::invalid_argument for a
  // command, or a list of paths, no snapshot can hold.
  Snapshot Take(const ModFolder& game, std::string_view command,
                std::span<const std::string> modPaths,
                std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
  Snapshot Take(const StoreLock& held, const ModFolder& game, std::string_view command,
                std::span<const std::string> modPaths,
                std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

  // Every snapshot, damaged ones too, oldest first.
  std::vector<Snapshot> List() const;

  // The files of a snapshot as it keeps them, each copy checked by size and
  // SHA-256; those that could not be read when it was taken are left out.
  // Throws SnapshotError for an unknown or damaged snapshot or copy.
  std::vector<KeptFileBytes> FilesKept(std::string_view id) const;

  // Puts every file of the snapshot back exactly, as the panel writes files,
  // and deletes those it records as absent, after a snapshot "Restore" of the
  // same files, so a restore can be undone too. All or nothing: when a file
  // cannot be put back, those already written go back as they were and the
  // "Restore" snapshot goes too. The snapshot restored from stays in the store.
  // Throws SnapshotError when the snapshot is unknown or damaged, or a file
  // now in place cannot be read to keep it first, before any file changes; or
  // when a file cannot be put back, saying whether all went back as they were.
  void Restore(const ModFolder& game, std::string_view id,
               std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
  void Restore(const StoreLock& held, const ModFolder& game, std::string_view id,
               std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

 private:
  // Throws std::invalid_argument for a lock of another store.
  void CheckHeld(const StoreLock& held) const;
  // Moves the whole snapshots of the store in `other` into this one and
  // removes `other` once empty.
  void TakeInSnapshotsOf(const std::filesystem::path& other);

  std::filesystem::path folder_;
  SnapshotBounds bounds_;
};

}  // namespace moddata
