#include "kept_snapshot.h"

#include <utility>

namespace moddata {

KeptSnapshot KeepSnapshot(const ModFolder& folder, std::string_view command,
                          const std::vector<std::string>& files) {
  SnapshotStore store = SnapshotStore::ForGameFolder(folder.root());
  StoreLock lock = store.Lock();
  std::string id = store.Take(lock, folder, command, files).id;
  return {std::move(store), std::move(lock), std::move(id)};
}

}  // namespace moddata
