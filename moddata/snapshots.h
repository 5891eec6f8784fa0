#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "mod_folder.h"

namespace moddata {

// One file as a snapshot keeps it.
struct SnapshotFile {
  enum class State {
    Kept,    // its bytes are in the snapshot
    Absent,  // it did not exist: a restore deletes it
    Unread,  // it could not be read (held, a folder): the command meets it as it
             // is, and a restore leaves it alone
  };
  std::string modPath;  // as the game writes it, e.g. "VTOR\\VTRSAVE.SAV"
  State state = State::Absent;
  std::uint64_t size = 0;
  std::string sha256;

  bool operator==(const SnapshotFile&) const = default;
};

// A copy of the files a command may change or delete, taken before it ran.
struct Snapshot {
  std::string id;  // "<UTC time>-<command>", also its folder's name
  std::string command;
  std::vector<SnapshotFile> files;
};

// What a store keeps at the most; the oldest go first, but a reset's snapshot
// stays while it is among the newest `resetsKeptAmong`.
struct SnapshotBounds {
  std::size_t snapshots = 500;
  std::uint64_t bytes = std::uint64_t{64} << 20;
  std::size_t resetsKeptAmong = 20;
};

// A snapshot that could not be written, or restored; the message says why.
class SnapshotError : public ModError {
 public:
  using ModError::ModError;
};

// The snapshots of one game folder, kept outside it, one folder each. A
// snapshot is written under a temporary name and renamed when whole, so one
// cut short by a crash is never listed.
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

  // Copies the files byte for byte (noting those that do not exist) into a new
  // snapshot named after `command`, then keeps the store within its bounds.
  // Throws SnapshotError, leaving nothing behind, also when a file that opened
  // cannot be read to its end.
  Snapshot Take(const ModFolder& game, std::string_view command,
                std::span<const std::string> modPaths,
                std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
  // The whole snapshots, oldest first.
  std::vector<Snapshot> List() const;
  // Puts every file of the snapshot back exactly, as the panel writes files,
  // and deletes those it records as absent, after a snapshot "Restore" of the
  // same files, so a restore can be undone too. Throws SnapshotError when the
  // snapshot is unknown or damaged, before any file changes.
  void Restore(const ModFolder& game, std::string_view id,
               std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

 private:
  // The store's index with the snapshot just taken, oldest removed while
  // beyond the bounds.
  void KeepWithinBounds(const std::string& newest, std::uint64_t newestBytes);
  // Moves the whole snapshots of the store in `other` into this one and
  // removes `other` once empty.
  void TakeInSnapshotsOf(const std::filesystem::path& other);

  std::filesystem::path folder_;
  SnapshotBounds bounds_;
};

}  // namespace moddata
