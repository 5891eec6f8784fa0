/*
 * Wraps a POSIX file descriptor and, for handles opened through the constructor, a flock lock that
 * lasts as long as the descriptor. The constructor opens, checks for refusals and locks, and
 * stores the descriptor only when all three succeed; otherwise it keeps the error number for the
 * failure texts. Reads and writes pass explicit offsets, so no call depends on where another left
 * the file position. The destructor closes silently, so a caller that must know its data was
 * flushed has to call Close.
 */
#include "file_handle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "disk_steps.h"

namespace moddata {
namespace {

// No mode truncates, so opening an existing file for writing keeps its contents.
int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::OpenOrCreate:
      return O_RDWR | O_CREAT;
    case OpenMode::OpenExisting:
      return O_RDWR;
    case OpenMode::ReadOnly:
      return O_RDONLY;
  }
  return O_RDONLY;
}

// Windows opens neither a folder as a file nor a read-only file for writing;
// root on Linux would do both, so the same refusals are made here.
int RefusalOf(int fd, OpenMode mode) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // One write bit of any class is enough: mode 0444 is refused, 0464 is not. Only regular files
  // opened for writing are tested.
  if (mode != OpenMode::ReadOnly && S_ISREG(st.st_mode) &&
      (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return EACCES;
  }
  return 0;
}

}  // namespace

FileHandle::FileHandle(const std::filesystem::path& path, OpenMode mode, Sharing sharing) {
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor out of programs this process starts, and the umask narrows
    // 0666. An open interrupted by a signal is tried again.
    fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  if (const int refusal = RefusalOf(fd, mode); refusal != 0) {
    ::close(fd);
    error_ = refusal;
    return;
  }
  const int lock = sharing == Sharing::Exclusive ? LOCK_EX : LOCK_SH;
  // LOCK_NB makes a conflicting lock fail at once with EWOULDBLOCK instead of waiting. Shared
  // locks coexist, while an exclusive one conflicts with either kind, even from another handle in
  // this process. errno is saved before close can change it.
  if (::flock(fd, lock | LOCK_NB) != 0) {
    error_ = errno;
    lockRefused_ = errno == EWOULDBLOCK;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

std::string FileHandle::FailureReason() const {
  if (lockRefused_) return "The file is in use by another program";
  return SystemReason(error_);
}

std::string FileHandle::Refusal(Access access) const {
  if (lockRefused_) return "is in use by another program";
  return OpenRefusal(error_, access);
}

FileHandle FileHandle::CreateBeside(const std::filesystem::path& target,
                                    std::filesystem::path& created) {
  // Created as any new file is, so the file it replaces gets the usual permissions.
  FileHandle file;
  // For a target "a.dat" and process 1234 the names tried are "a.dat.1234.0", then "a.dat.1234.1"
  // and so on.
  const std::string stem = target.string() + "." + std::to_string(::getpid()) + ".";
  for (unsigned attempt = 0;; ++attempt) {
    const std::string name = stem + std::to_string(attempt);
    // O_EXCL refuses a name that is already taken, so no existing file is overwritten; EEXIST just
    // moves on to the next number.
    file.fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd_ >= 0) {
      created = name;
      return file;
    }
    if (errno != EEXIST && errno != EINTR) {
      file.error_ = errno;
      return file;
    }
  }
}

IoError FileHandle::Close() {
  // The first error is the one returned, but the descriptor is closed whatever the flush gave.
  // Setting it to -1 afterwards stops the destructor from closing it twice.
  int error = BeforeDiskStep(DiskStep::Flush);
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  return IoError(error);
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t FileHandle::ReadAt(std::span<std::byte> buffer, long long offset) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(offset + static_cast<long long>(done)));
    if (n < 0 && errno == EINTR) continue;
    // Both the end of the file and an error stop the loop, so a count below the buffer's size does
    // not tell the caller which it was.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

IoError FileHandle::WriteAt(std::span<const std::byte> bytes, long long offset) {
  if (const int error = BeforeDiskStep(DiskStep::Write); error != 0) return IoError(error);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + static_cast<long long>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IoError(errno);
    // A write that takes nothing would repeat for ever, so it is returned as a full disk.
    if (n == 0) return IoError(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string FileHandle::ReadAll() {
  std::string text;
  char chunk[8192];
  for (;;) {
    // ReadAt stops at an error as at the end: only a read of nothing is the end.
    const ssize_t n = ::pread(fd_, chunk, sizeof chunk, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ModError("a read failed: " + SystemReason(errno));
    if (n == 0) return text;
    // The text's length is also the next read's offset, so appending is what moves the loop
    // forward.
    text.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace moddata
