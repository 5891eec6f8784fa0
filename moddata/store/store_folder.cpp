#include "store_folder.h"

#include <string>
#include <system_error>

#include "snapshot_error.h"
#include "snapshot_id.h"

namespace moddata {
namespace fs = std::filesystem;

StoreEntry KindOf(const fs::directory_entry& entry) {
  std::error_code ec;
  const fs::file_type type = entry.symlink_status(ec).type();
  const std::string name = entry.path().filename().string();
  if (type == fs::file_type::directory) {
    if (ParseSnapshotId(name)) return StoreEntry::Snapshot;
    if (name.starts_with(kPartialPrefix)) return StoreEntry::Leftover;
  }
  // The index's new text, before it is renamed over the index (whole_file.h).
  if (type == fs::file_type::regular && name.starts_with(std::string(kIndexName) + ".")) {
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

WholeFile ReadStoreFile(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (ec) return {std::nullopt, SystemReason(ec.value())};
  if (status.type() != fs::file_type::regular) return {std::nullopt, "it is no plain file"};
  return ReadWholeFile(file);
}

void WriteStoreFile(const fs::path& file, std::string_view bytes) {
  if (const FileChange written = WriteWholeFile(file, bytes); !written.done()) {
    throw SnapshotError("cannot write " + file.string() + ": " + written.reason());
  }
}

bool RemoveStoreFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) return false;
  fs::remove_all(folder, ec);
  return !ec;
}

}  // namespace moddata
