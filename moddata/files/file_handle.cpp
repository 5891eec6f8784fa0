#include "file_handle.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "disk_steps.h"

namespace moddata {
namespace {

// "<pid>.<n>", the end of a name CreateBeside gives: the pid, or none.
std::optional<pid_t> WriterOf(std::string_view end) {
  const std::size_t dot = end.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == end.size() ||
      end.find_first_not_of("0123456789.") != std::string_view::npos ||
      end.find('.', dot + 1) != std::string_view::npos || dot > 9) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(std::string(end.substr(0, dot))));
}

// The files CreateBeside made for `target` whose process is gone: a crash
// between their creation and their rename left them. Only that fixed pattern,
// and never a file of a process still running.
void RemoveLeftoversBeside(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".";
  std::error_code ec;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !entry.is_regular_file(ec)) continue;
    const std::optional<pid_t> writer = WriterOf(std::string_view(name).substr(prefix.size()));
    if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH) {
      ::unlink(entry.path().c_str());
    }
  }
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
  const std::string stem = target.string() + "." + std::to_string(::getpid()) + ".";
  for (unsigned attempt = 0;; ++attempt) {
    const std::string name = stem + std::to_string(attempt);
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
    text.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace moddata
