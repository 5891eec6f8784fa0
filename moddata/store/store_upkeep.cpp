#include "store_upkeep.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "moddata/files/disk_steps.h"
#include "snapshot_id.h"
#include "snapshot_texts.h"
#include "store_folder.h"

namespace moddata {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kResetCommand = "Reset";

bool IsReset(const std::string& id) {
  const std::optional<SnapshotId> parsed = ParseSnapshotId(id);
  return parsed && parsed->command == kResetCommand;
}

// The store's index made true: each snapshot folder there is, with the bytes
// the index says or, for one it misses, counted now; oldest first.
std::vector<IndexEntry> SnapshotsWithBytes(const fs::path& store) {
  std::set<std::string> present;
  std::vector<fs::path> leftovers;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(store, ec)) {
    switch (KindOf(entry)) {
      case StoreEntry::Snapshot:
        present.insert(entry.path().filename().string());
        break;
      case StoreEntry::Leftover:
        leftovers.push_back(entry.path());
        break;
      case StoreEntry::Other:
        break;
    }
  }
  // Only the lock's holder writes these, so whoever left them has died.
  for (const fs::path& leftover : leftovers) {
    if (!RemoveStoreFolder(leftover) && BeforeDiskStep(DiskStep::Delete) == 0) {
      fs::remove(leftover, ec);
    }
  }
  std::vector<IndexEntry> index;
  const WholeFile text = ReadStoreFile(store / kIndexName);
  for (IndexEntry& entry : ParseIndex(text.bytes.value_or(""))) {
    if (present.erase(entry.id) > 0) index.push_back(std::move(entry));
  }
  for (const std::string& id : present) index.push_back({id, BytesOf(store / id)});
  std::ranges::sort(index, {}, &IndexEntry::id);
  return index;
}

}  // namespace

void KeepWithinBounds(const StoreLock& held, const SnapshotBounds& bounds,
                      std::span<const std::string> staying) {
  const fs::path& store = held.store();
  const std::vector<IndexEntry> index = SnapshotsWithBytes(store);
  std::uint64_t total = 0;
  for (const IndexEntry& entry : index) total += entry.bytes;
  std::size_t count = index.size();
  std::vector<IndexEntry> kept;
  for (std::size_t i = 0; i < index.size(); ++i) {
    const IndexEntry& entry = index[i];
    const bool withinBounds = count <= bounds.snapshots && total <= bounds.bytes;
    const bool recentReset = IsReset(entry.id) && index.size() - i <= bounds.resetsKeptAmong;
    // What the caller names stays (the one just taken, even when the clock was
    // set back; the one a restore came from); so does one that will not go.
    if (withinBounds || recentReset || std::ranges::find(staying, entry.id) != staying.end() ||
        !RemoveStoreFolder(store / entry.id)) {
      kept.push_back(entry);
      continue;
    }
    --count;
    total -= entry.bytes;
  }
  // The index only spares work: one this cannot write, the next write makes
  // true, so a snapshot already whole is never refused for it.
  (void)WriteWholeFile(store / kIndexName, IndexText(kept));
}

}  // namespace moddata
