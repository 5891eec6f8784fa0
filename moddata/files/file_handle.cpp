#include "file_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "disk_steps.h"

namespace moddata {
namespace {

// What a temporary file of CreateBeside adds to its target's name:
// ".vantorra-tmp-<pid>-<16 hex digits>". The mark and the random part make it
// a name no user file has, so the cleaner never takes one for a leftover.
constexpr std::string_view kTemporaryMark = ".vantorra-tmp-";
constexpr std::size_t kRandomDigits = 16;

std::string RandomHex() {
  static std::random_device source;
  static std::mutex guard;
  std::uint64_t value;
  {
    const std::lock_guard lock(guard);
    value = (std::uint64_t{source()} << 32) | source();
  }
  std::string hex(kRandomDigits, '0');
  for (std::size_t i = kRandomDigits; i-- > 0; value >>= 4) hex[i] = "0123456789abcdef"[value & 15];
  return hex;
}

// The writer's pid in the end of such a name ("<pid>-<16 hex digits>"), or
// none when the end is not of that form.
std::optional<pid_t> WriterOf(std::string_view end) {
  const std::size_t dash = end.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
      end.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view random = end.substr(dash + 1);
  if (random.size() != kRandomDigits ||
      random.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(std::string(end.substr(0, dash))));
}

// The temporary files CreateBeside made for `target` whose process is gone: a
// crash between their creation and their rename left them. Only regular files
// of that marked form (never a link, never what one points to), and never one
// of a process still running.
//
// Read with readdir, names only: every whole-file write lists its folder, and a
// folder of hundreds of files (the race folder, the snapshot store) costs a
// path object and a stat per entry otherwise.
void RemoveLeftoversBeside(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
  const std::filesystem::path folder = target.parent_path();
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const int at = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    struct stat status {};
    const bool regular = entry->d_type == DT_UNKNOWN
                             ? ::fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                                   S_ISREG(status.st_mode)
                             : entry->d_type == DT_REG;
    if (!regular) continue;
    const std::optional<pid_t> writer = WriterOf(name.substr(prefix.size()));
    if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH) {
      ::unlinkat(at, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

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
  RemoveLeftoversBeside(target);
  // Created as any new file is, so the file it replaces gets the usual permissions.
  FileHandle file;
  const std::string stem =
      target.string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-";
  for (;;) {
    const std::string name = stem + RandomHex();
    file.fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

FileHandle FileHandle::CreateNew(const std::filesystem::path& file) {
  FileHandle created;
  do {
    created.fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (created.fd_ < 0 && errno == EINTR);
  if (created.fd_ < 0) created.error_ = errno;
  return created;
}

IoError FileHandle::SetSize(std::uint64_t size) {
  if (const int error = BeforeDiskStep(DiskStep::Write); error != 0) return IoError(error);
  while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return IoError(errno);
  }
  return {};
}

IoError SyncFolder(const std::filesystem::path& folder) {
  if (const int error = BeforeDiskStep(DiskStep::SyncFolder); error != 0) return IoError(error);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return IoError(errno);
  // A file system that cannot sync a folder (EINVAL) keeps its names as it can.
  const int error = SyncsReachTheDisk() && ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return IoError(error);
}

IoError FileHandle::Close() {
  int error = BeforeDiskStep(DiskStep::Flush);
  if (error == 0 && SyncsReachTheDisk() && ::fsync(fd_) != 0) error = errno;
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
    if (n < 0) throw ModError("a read failed: " + SystemReason(errno));
    if (n == 0) break;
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
    if (n == 0) return IoError(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string FileHandle::ReadAll() {
  std::string text;
  char chunk[8192];
  for (;;) {
    const ssize_t n = ::pread(fd_, chunk, sizeof chunk, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ModError("a read failed: " + SystemReason(errno));
    if (n == 0) return text;
    text.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace moddata
