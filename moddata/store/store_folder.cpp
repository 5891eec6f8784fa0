#include "store_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "moddata/files/disk_steps.h"
#include "moddata/files/file_handle.h"
#include "moddata/files/system_reason.h"
#include "snapshot_error.h"
#include "snapshot_id.h"

namespace moddata {
namespace fs = std::filesystem;

namespace {

// An open file's descriptor, closed when it goes.
struct Descriptor {
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int fd;
};

}  // namespace

StoreEntry KindOf(const fs::directory_entry& entry) {
  // The type as the listing gave it, where the file system gives one: a store
  // of hundreds of snapshots is listed by every command, and a look at the disk
  // for each entry would cost more than the rest of the command.
  std::error_code ec;
  if (entry.is_symlink(ec)) return StoreEntry::Other;  // never followed
  const std::string name = entry.path().filename().string();
  if (entry.is_directory(ec)) {
    if (ParseSnapshotId(name)) return StoreEntry::Snapshot;
    if (name.starts_with(kPartialPrefix)) return StoreEntry::Leftover;
  }
  // The index's new text, before it is renamed over the index (whole_file.h).
  if (entry.is_regular_file(ec) && name.starts_with(std::string(kIndexName) + ".")) {
    return StoreEntry::Leftover;
  }
  return StoreEntry::Other;
}

std::uint64_t BytesOf(const fs::path& folder) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.symlink_status(ec).type() != fs::file_type::regular) continue;
    if (const std::uintmax_t size = entry.file_size(ec); !ec) total += size;
  }
  return total;
}

WholeFile ReadStoreFile(const fs::path& file, std::uint64_t mostBytes) {
  const auto refused = [](std::string why, bool readFailed = false) {
    WholeFile read;
    read.failure = std::move(why);
    read.readFailed = readFailed;
    return read;
  };
  const std::string noPlainFile = "it is no plain file";
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (ec) return refused(SystemReason(ec.value()));
  if (status.type() != fs::file_type::regular) return refused(noPlainFile);
  // Looked at again once open, without following a link or waiting on a
  // pipe: something put in the file's place since is refused as well.
  const Descriptor opened(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (opened.fd < 0) return refused(errno == ELOOP ? noPlainFile : SystemReason(errno));
  struct stat seen {};
  if (::fstat(opened.fd, &seen) != 0) return refused(SystemReason(errno));
  if (!S_ISREG(seen.st_mode)) return refused(noPlainFile);
  const std::string tooLarge = "it is larger than " + std::to_string(mostBytes) + " bytes";
  const auto size = static_cast<std::uint64_t>(seen.st_size);
  if (size > mostBytes) return refused(tooLarge);
  // One byte past the bound tells a file that grew beyond it since.
  const std::uint64_t wanted = mostBytes == UINT64_MAX ? mostBytes : mostBytes + 1;
  WholeFile read;
  std::string& bytes = read.bytes.emplace();
  bytes.reserve(static_cast<std::size_t>(size));
  std::array<char, 1 << 16> chunk;
  while (bytes.size() < wanted) {
    const auto ask =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), wanted - bytes.size()));
    const ssize_t n = ::read(opened.fd, chunk.data(), ask);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused("a read failed: " + SystemReason(errno), true);
    if (n == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  if (bytes.size() > mostBytes) return refused(tooLarge);
  return read;
}

void WriteStoreFile(const fs::path& file, std::string_view bytes) {
  FileHandle created = FileHandle::CreateNew(file);
  if (!created.IsOpen()) {
    throw SnapshotError("cannot write " + file.string() + ": " + created.FailureReason());
  }
  IoError error = created.WriteAt(std::as_bytes(std::span(bytes)), 0);
  if (const IoError closed = created.Close(); !error.failed()) error = closed;
  if (error.failed()) throw SnapshotError("cannot write " + file.string() + ": " + error.Reason());
}

bool RemoveStoreFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) return false;
  if (BeforeDiskStep(DiskStep::Delete) != 0) return false;
  fs::remove_all(folder, ec);
  if (ec) return false;
  // Synced, so a power cut brings back no snapshot the store let go.
  (void)SyncFolder(folder.parent_path());
  return true;
}

}  // namespace moddata
