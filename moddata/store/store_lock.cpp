#include "store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "moddata/files/system_reason.h"
#include "snapshot_error.h"
#include "store_folder.h"

namespace moddata {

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
      throw SnapshotError(error == EWOULDBLOCK
                              ? "another command is writing snapshots of this game folder"
                              : "cannot lock " + file.string() + ": " + SystemReason(error));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : store_(std::move(other.store_)), fd_(std::exchange(other.fd_, -1)) {}

StoreLock::~StoreLock() {
  // Closing the file lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace moddata
