#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace moddata {

// A snapshot store to one writer at a time, across processes: an flock on the
// store's ".lock" file, held until the StoreLock is dropped (or its process
// ends, also by a crash). Every write to a store (a snapshot taken, the index
// rewritten, old snapshots pruned, a store moved in, a restore) happens under
// it, so two commands at once each keep their own snapshot and anything
// unfinished a writer finds in the store was left by one that died.
//
// SnapshotStore takes it for each call by itself; a command that wants the
// store for its whole run holds one (SnapshotStore::Lock) and passes it to each
// call. Not reentrant: flock belongs to an open file, so a second StoreLock on
// the same store waits for the first even in the same process (and gives up
// after its patience).
class StoreLock {
 public:
  static constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(10);

  // Creates the store's folder when missing and waits up to `patience` for the
  // lock, then writes who holds it into the lock file (LockHolder). Throws
  // SnapshotError when the folder or its lock file cannot be made, or
  // StoreBusy, "another command is writing snapshots of this game folder",
  // when the wait ends without the lock.
  explicit StoreLock(std::filesystem::path store, std::chrono::milliseconds patience = kPatience);
  ~StoreLock();
  StoreLock(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  StoreLock& operator=(StoreLock&&) = delete;

  // The store it holds.
  const std::filesystem::path& store() const { return store_; }

 private:
  std::filesystem::path store_;
  int fd_ = -1;
};

// Who holds the lock of `store` as its holder wrote it: "vantorra (process
// 4242)"; empty when that cannot be read.
std::string LockHolder(const std::filesystem::path& store);

}  // namespace moddata
