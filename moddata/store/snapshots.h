#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"
#include "put_back.h"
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
  // Why it cannot be restored, naming its manifest and the line, or, once its
  // copies are checked (ListChecked), the copy; empty when whole.
  std::string damaged;
  // The race a race command concerned, as its manifest names it; none when
  // damaged, for other commands, and in manifests written before it was named.
  std::optional<KeptRace> race = std::nullopt;
};

// What a restore puts back: the scope of the command the snapshot was taken
// for (a race command's race alone, race_scope.h; every file of the others),
// or every file it kept, whole.
enum class RestoreScope { OfItsCommand, WholeFiles };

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
  // The snapshot of a race command, which names its race: restored at the
  // race's scope (race_scope.h).
  Snapshot Take(const StoreLock& held, const ModFolder& game, std::string_view command,
                std::span<const std::string> modPaths, const std::optional<KeptRace>& race,
                std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

  // Every snapshot, damaged ones too, oldest first. Reads the manifests only,
  // so a snapshot whose copies were damaged since is listed as whole.
  std::vector<Snapshot> List() const;
  // The same, each whole snapshot's copies checked as FilesKept checks them,
  // so a snapshot listed whole is one a restore takes: one a copy of which
  // would be refused is damaged, naming the copy and why.
  std::vector<Snapshot> ListChecked() const;

  // The id of the snapshot a user means, as people type ids: the id itself, a
  // prefix of exactly one id, "last" for the newest or "last~N" for the one N
  // before it. Throws SnapshotError "there is no snapshot X", or for a prefix
  // of several ids "snapshot X is ambiguous: it may be A, B or C".
  std::string IdOf(std::string_view typed) const;

  // The files of a snapshot as it keeps them, each copy a plain file of the
  // store checked by size and SHA-256; those that could not be read when it
  // was taken are left out. Throws SnapshotError for an unknown snapshot, and
  // "snapshot <id> is damaged: <why>" for a damaged manifest or copy.
  std::vector<KeptFileBytes> FilesKept(std::string_view id) const;

  // The files of the snapshot that are not as it keeps them now: what a
  // restore would put back (FilesKept at the scope asked for, less those that
  // already match). Throws as FilesKept does, and for a snapshot that holds no
  // file it could read.
  std::vector<KeptFileBytes> FilesToRestore(const ModFolder& game, std::string_view id,
                                            RestoreScope scope = RestoreScope::OfItsCommand) const;

  // Puts every file of the snapshot back exactly, as the panel writes files,
  // and deletes those it records as absent, after a snapshot "Restore" of the
  // files it changes, so a restore can be undone too; a file already as the
  // snapshot keeps it is left alone. All or nothing: when a file cannot be put
  // back, those already written go back as they were and the "Restore"
  // snapshot goes too. The snapshot restored from stays in the store. Returns
  // the files it changed, none when every file already matched.
  // Throws SnapshotError when the snapshot is unknown or damaged, or a file
  // now in place cannot be read to keep it first, before any file changes; or
  // when a file cannot be put back, saying whether all went back as they were.
  std::vector<KeptFileBytes> Restore(
      const ModFolder& game, std::string_view id,
      std::chrono::system_clock::time_point when = std::chrono::system_clock::now(),
      RestoreScope scope = RestoreScope::OfItsCommand);
  std::vector<KeptFileBytes> Restore(
      const StoreLock& held, const ModFolder& game, std::string_view id,
      std::chrono::system_clock::time_point when = std::chrono::system_clock::now(),
      RestoreScope scope = RestoreScope::OfItsCommand);

  // What a command that failed part way does with its own snapshot: every file
  // made as the snapshot keeps it (put_back.h), at a race command's scope,
  // without a snapshot of what it replaces, which is only the command's
  // unfinished work. Throws
  // SnapshotError when the snapshot is unknown or damaged.
  PutBackReport PutBack(const StoreLock& held, const ModFolder& game, std::string_view id) const;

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
