#include "bare_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>

#include "moddata/store/store_upkeep.h"

namespace bench {
namespace {

class Descriptor {
 public:
  Descriptor(const std::filesystem::path& file, int flags)
      : fd_(open(file.c_str(), flags | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + file.string());
  }
  ~Descriptor() { close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadWhole(const std::filesystem::path& file) {
  const Descriptor descriptor(file, O_RDONLY);
  struct stat status {};
  if (fstat(descriptor.fd(), &status) != 0)
    throw std::runtime_error("cannot stat " + file.string());
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  if (read(descriptor.fd(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("short read of " + file.string());
  }
  return bytes;
}

namespace {

// Written over in place and cut to length afterwards: emptying a file first
// would make the file system write it back at close, a cost the floor need not pay.
void WriteOver(const Descriptor& descriptor, const std::filesystem::path& file,
               std::string_view bytes) {
  if (write(descriptor.fd(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ftruncate(descriptor.fd(), static_cast<off_t>(bytes.size())) != 0) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

void WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
  WriteOver(Descriptor(file, O_WRONLY | O_CREAT), file, bytes);
}

void WriteWholeSynced(const std::filesystem::path& file, std::string_view bytes) {
  const Descriptor descriptor(file, O_WRONLY | O_CREAT);
  WriteOver(descriptor, file, bytes);
  if (fsync(descriptor.fd()) != 0) throw std::runtime_error("cannot sync " + file.string());
}

void SyncFolder(const std::filesystem::path& folder) {
  const Descriptor descriptor(folder, O_RDONLY | O_DIRECTORY);
  if (fsync(descriptor.fd()) != 0) throw std::runtime_error("cannot sync " + folder.string());
}

void ReplaceWholeSynced(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path beside = file;
  beside += ".new";
  WriteWholeSynced(beside, bytes);
  std::filesystem::rename(beside, file);
  SyncFolder(file.parent_path());
}

void KeepCopiesSynced(const std::filesystem::path& store, const std::vector<std::string>& copies) {
  // A snapshot is new files in a new folder every time, as the file system
  // must allocate them. Calls of one process share the store.
  static int kept = 0;
  static std::deque<std::string> names;  // oldest first
  const std::string name = "snapshot-" + std::to_string(++kept);
  const std::filesystem::path folder = store / ("." + name);
  std::filesystem::create_directory(folder);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    WriteWholeSynced(folder / ("file-" + std::to_string(i)), copies[i]);
  }
  // About the size of a manifest and of an index line.
  WriteWholeSynced(folder / "manifest.txt", std::string(120 + 80 * copies.size(), 'm'));
  SyncFolder(folder);
  std::filesystem::rename(folder, store / name);
  SyncFolder(store);
  // A store at its bound lets its oldest snapshot go for each new one.
  names.push_back(name);
  if (names.size() > moddata::SnapshotBounds{}.snapshots) {
    std::filesystem::remove_all(store / names.front());
    names.pop_front();
    SyncFolder(store);
  }
  // The index grows by a line a snapshot, as the store's does.
  static std::string index;
  index += std::string(48, 'i') + '\n';
  ReplaceWholeSynced(store / "index.txt", index);
}

}  // namespace bench
