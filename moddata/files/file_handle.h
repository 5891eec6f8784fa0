#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "errors.h"
#include "system_reason.h"

namespace moddata {

// Whether other programs (the game above all) may use a file while it is open.
// Mapped onto flock(): a lock another open holds that conflicts fails the open.
enum class Sharing { Shared, Exclusive };

enum class OpenMode {
  OpenOrCreate,  // read and write; a missing file is created empty, nothing is cut
  OpenExisting,  // read and write; a missing file fails and nothing is created
  ReadOnly,      // read; a missing file fails; others may read but not write
};

// One open file of the mod. Every open asks for write access except ReadOnly, and
// so, like on Windows, fails on a read-only file (no write permission bit), even
// for root. A shared open lets others read and write; a read-only open lets
// others read but not write (a writer takes the exclusive lock).
class FileHandle {
 public:
  FileHandle(const std::filesystem::path& path, OpenMode mode, Sharing sharing);
  // A new file with a unique name beside `target`
  // ("<target>.vantorra-tmp-<pid>-<random hex>"), for writing a replacement
  // that is renamed over it; `created` receives its path. Such files of
  // processes that are gone, which a crash left, are removed first.
  static FileHandle CreateBeside(const std::filesystem::path& target,
                                 std::filesystem::path& created);
  // A new file of this name, for a folder no other process writes in; fails
  // when the name is taken.
  static FileHandle CreateNew(const std::filesystem::path& file);
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), error_(other.error_), lockRefused_(other.lockRefused_) {}
  FileHandle& operator=(FileHandle&&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why the open failed, in words for the user, and its errno.
  std::string FailureReason() const;
  int ErrorNumber() const { return error_; }
  // The same in plain words completing "the file ...": "is read-only".
  std::string Refusal(Access access) const;

  // Reads up to buffer.size() bytes from `offset`; returns how many were read,
  // fewer only at the end of the file. Throws ModError when a read fails, so a
  // disk error never passes for the end of the file.
  std::size_t ReadAt(std::span<std::byte> buffer, long long offset);
  // Writes all bytes at `offset`; a short write fails as a full disk.
  IoError WriteAt(std::span<const std::byte> bytes, long long offset);
  // Reads from offset 0 to the end of the file. Throws ModError when a read
  // fails, so a disk error never passes for the end of the file.
  std::string ReadAll();
  // Makes the file `size` bytes long.
  IoError SetSize(std::uint64_t size);
  // Flushes to the disk and closes.
  IoError Close();

 private:
  FileHandle() = default;

  int fd_ = -1;
  int error_ = 0;
  bool lockRefused_ = false;
};

// Makes the names in `folder` durable: a file renamed into it or deleted from
// it stays so after a power cut once this returns without an error.
IoError SyncFolder(const std::filesystem::path& folder);

}  // namespace moddata
