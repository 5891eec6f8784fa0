/*
 * Takes the store's lock first, then the snapshot under it, and returns both together.
 */
#include "kept_snapshot.h"

#include <utility>

namespace moddata {

KeptSnapshot KeepSnapshot(const ModFolder& folder, std::string_view command,
                          const std::vector<std::string>& files) {
  // This store serves only to take the lock; the overload called next makes its own.
  StoreLock lock = SnapshotStore::ForGameFolder(folder.root()).Lock();
  return KeepSnapshot(std::move(lock), folder, command, files);
}

KeptSnapshot KeepSnapshot(StoreLock held, const ModFolder& folder, std::string_view command,
                          const std::vector<std::string>& files,
                          const std::optional<KeptRace>& race) {
  SnapshotStore store = SnapshotStore::ForGameFolder(folder.root());
  // Must run before `store` and `held` are moved into the result.
  std::string id = store.Take(held, folder, command, files, race).id;
  return {std::move(store), std::move(held), std::move(id)};
}

}  // namespace moddata
