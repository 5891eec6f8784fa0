#include "store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "moddata/files/system_reason.h"
#include "snapshot_error.h"
#include "store_folder.h"

namespace moddata {
namespace {

constexpr std::size_t kLongestHolder = 80;

// "<program> (process <pid>)", the program as the system names the process.
std::string ThisHolder() {
  std::string program;
  if (std::ifstream comm("/proc/self/comm"); !std::getline(comm, program) || program.empty()) {
    program = "a program";
  }
  return program + " (process " + std::to_string(::getpid()) + ")";
}

}  // namespace

std::string LockHolder(const std::filesystem::path& store) {
  const int fd = ::open((store / kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  char text[kLongestHolder];
  const ssize_t n = ::pread(fd, text, sizeof text, 0);
  ::close(fd);
  std::string holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  // Anyone may write the file: only a line of plain characters is shown.
  if (holder.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()._-+") !=
      std::string::npos) {
    return {};
  }
  return holder;
}

StoreLock::StoreLock(std::filesystem::path store, std::chrono::milliseconds patience)
    : store_(std::move(store)) {
  std::error_code ec;
  std::filesystem::create_directories(store_, ec);
  if (ec) throw SnapshotError("cannot create " + store_.string() + ": " + SystemReason(ec.value()));
  const std::filesystem::path file = store_ / kLockName;
  do {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw SnapshotError("cannot open " + file.string() + ": " + SystemReason(errno));
  // Polled rather than blocked on, so a writer that hangs cannot hang this one.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      if (error == EWOULDBLOCK) {
        throw StoreBusy("another command is writing snapshots of this game folder");
      }
      throw SnapshotError("cannot lock " + file.string() + ": " + SystemReason(error));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // For a command that finds the store busy to say who is writing; the lock
  // holds all the same when this cannot be written.
  const std::string holder = ThisHolder().substr(0, kLongestHolder);
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, holder.data(), holder.size(), 0);
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : store_(std::move(other.store_)), fd_(std::exchange(other.fd_, -1)) {}

StoreLock::~StoreLock() {
  // Closing the file lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace moddata
