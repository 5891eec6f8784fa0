#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "command.h"
#include "moddata/files/system_reason.h"
#include "moddata/files/whole_file.h"

namespace cli {
namespace {

void PrintDocument(std::ostream& out, const QJsonDocument& document) {
  out << document.toJson(QJsonDocument::Indented).toStdString();
}

CommandFailure CannotRead(const std::filesystem::path& file, const std::string& why) {
  return CommandFailure("cannot read " + file.string() + ": " + why);
}

CommandFailure CannotWrite(const std::filesystem::path& file, const std::string& why) {
  return CommandFailure("cannot write " + file.string() + ": " + why);
}

// An open file, closed when it goes unless it is handed on.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// As many links as the system follows in one name.
constexpr int kMostLinks = 40;

// The name a link, or a chain of them, ends on: the first that is no link,
// which may not exist yet. A relative link is read from its own folder.
std::filesystem::path EndOfLinks(const std::filesystem::path& file) {
  std::filesystem::path name = file;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    if (links == kMostLinks) throw CannotWrite(file, moddata::SystemReason(ELOOP));
    std::error_code ec;
    const std::filesystem::path linked = std::filesystem::read_symlink(name, ec);
    if (ec) throw CannotWrite(file, moddata::SystemReason(ec.value()));
    name = linked.is_absolute() ? linked : name.parent_path() / linked;
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Only the permissions: a set-id bit is not handed on to new contents.
constexpr mode_t kPermissions = S_IRWXU | S_IRWXG | S_IRWXO;

}  // namespace

void PrintJson(std::ostream& out, const QJsonObject& report) {
  PrintDocument(out, QJsonDocument(report));
}

void PrintJson(std::ostream& out, const QJsonArray& report) {
  PrintDocument(out, QJsonDocument(report));
}

UserFile::UserFile(std::filesystem::path file) : named_(std::move(file)) {
  struct stat status {};
  if (::stat(named_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw CannotWrite(named_, "it is a folder, not a file");
    if (S_ISSOCK(status.st_mode)) throw CannotWrite(named_, "it is a socket, not a file");
    if (!S_ISREG(status.st_mode)) {
      // A pipe with no program reading would have a plain open wait for one,
      // maybe forever; without waiting, the open fails at once instead.
      OpenFile opened(::open(named_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
      if (opened.fd() < 0) {
        const int error = errno;
        if (error == ENXIO && S_ISFIFO(status.st_mode)) {
          throw CannotWrite(named_, "no program reads from it");
        }
        throw CannotWrite(named_, moddata::SystemReason(error));
      }
      struct stat openedStatus {};
      if (::fstat(opened.fd(), &openedStatus) != 0 || !SameFile(openedStatus, status)) {
        throw CannotWrite(named_, "it changed while it was being opened");
      }
      // The writes wait for the reader as a pipe's writes do.
      const int flags = ::fcntl(opened.fd(), F_GETFL);
      if (flags < 0 || ::fcntl(opened.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw CannotWrite(named_, moddata::SystemReason(errno));
      }
      fd_ = opened.Release();
      return;
    }
  } else if (errno != ENOENT) {
    throw CannotWrite(named_, moddata::SystemReason(errno));
  }

  // A regular file, or a name that holds nothing yet (also at the end of links).
  target_ = EndOfLinks(named_);
  if (S_ISREG(status.st_mode)) {
    struct stat end {};
    if (::lstat(target_.c_str(), &end) != 0 || !SameFile(end, status)) {
      throw CannotWrite(named_, "the file it leads to cannot be found by name");
    }
    former_ = Former{status.st_mode & kPermissions, status.st_dev, status.st_ino};
  }
  // The new file is made beside the target and renamed over it.
  const std::filesystem::path folder =
      target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    throw CannotWrite(named_, "the folder " + folder.string() +
                                  (error == ENOENT ? " does not exist"
                                                   : " cannot be written into (" +
                                                         moddata::SystemReason(error) + ")"));
  }
}

UserFile::~UserFile() {
  if (fd_ >= 0) ::close(fd_);
}

UserFile::UserFile(UserFile&& other) noexcept
    : named_(std::move(other.named_)),
      target_(std::move(other.target_)),
      former_(other.former_),
      fd_(std::exchange(other.fd_, -1)),
      written_(other.written_) {}

void UserFile::Write(std::string_view bytes) {
  if (std::exchange(written_, true)) throw std::logic_error("a user file is written once");
  if (fd_ >= 0) {
    OpenFile out(std::exchange(fd_, -1));
    while (!bytes.empty()) {
      const ssize_t n = ::write(out.fd(), bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // A device that takes nothing more is as full as a full disk.
      if (n <= 0) throw CannotWrite(named_, moddata::SystemReason(n < 0 ? errno : ENOSPC));
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(out.Release()) != 0 && errno != EINTR) {
      throw CannotWrite(named_, moddata::SystemReason(errno));
    }
    return;
  }

  const moddata::FileChange change = moddata::WriteWholeFile(target_, bytes);
  // The new file was made with the usual permissions; the former file's are
  // put back once it is in place, also when a step after the rename failed.
  // Until then it shows the usual ones, which an export can bear.
  int modeError = 0;
  struct stat now {};
  if (former_ && ::lstat(target_.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
      (now.st_dev != former_->device || now.st_ino != former_->inode) &&
      (now.st_mode & kPermissions) != former_->mode &&
      ::chmod(target_.c_str(), static_cast<mode_t>(former_->mode)) != 0) {
    modeError = errno;
  }
  if (!change.done()) throw CannotWrite(named_, change.reason());
  if (modeError != 0) {
    throw CannotWrite(named_, "its former permissions could not be given back (" +
                                  moddata::SystemReason(modeError) + ")");
  }
}

void WriteUserFile(const std::filesystem::path& file, std::string_view bytes) {
  UserFile(file).Write(bytes);
}

void MakeUserFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
    throw CommandFailure("cannot write '" + folder.string() + "': it is a file, not a folder");
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    throw CommandFailure("cannot create the folder " + folder.string() + ": " +
                         moddata::SystemReason(ec.value()));
  }
}

std::string ReadUserFile(const std::filesystem::path& file, std::size_t largestMiB) {
  const std::size_t largest = largestMiB << 20;
  const std::string tooLarge = "it is larger than " + std::to_string(largestMiB) + " MiB";
  const auto checkStatus = [&](const struct stat& status) {
    if (!S_ISREG(status.st_mode)) throw CannotRead(file, "it is not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > largest) throw CannotRead(file, tooLarge);
  };
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) throw CannotRead(file, moddata::SystemReason(errno));
  checkStatus(status);
  // The name may stand for a named pipe by the time it is opened: the open must
  // not wait for a writer, and what it opened is checked again.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw CannotRead(file, moddata::SystemReason(errno));
  const OpenFile in(fd);
  if (::fstat(in.fd(), &status) != 0) throw CannotRead(file, moddata::SystemReason(errno));
  checkStatus(status);

  // The size is only what the file said: one that grows while it is read, or
  // says nothing (a /proc file), is read no further than one byte past the limit.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);
  char chunk[65536];
  while (bytes.size() <= largest) {
    const ssize_t n = ::read(in.fd(), chunk, std::min(sizeof chunk, largest + 1 - bytes.size()));
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw CannotRead(file, moddata::SystemReason(errno));
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  throw CannotRead(file, tooLarge);
}

}  // namespace cli
