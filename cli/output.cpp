#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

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

// An open file, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void PrintJson(std::ostream& out, const QJsonObject& report) {
  PrintDocument(out, QJsonDocument(report));
}

void PrintJson(std::ostream& out, const QJsonArray& report) {
  PrintDocument(out, QJsonDocument(report));
}

void WriteUserFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path target = file;
  if (std::filesystem::is_symlink(file, ec)) {
    if (std::filesystem::path linked = std::filesystem::canonical(file, ec); !ec) target = linked;
  }
  if (const moddata::FileChange change = moddata::WriteWholeFile(target, bytes); !change.done()) {
    throw CommandFailure("cannot write " + file.string() + ": " + change.reason());
  }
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
