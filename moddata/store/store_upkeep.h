#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "store_lock.h"

namespace moddata {

// What a store keeps at the most; the oldest go first, but a reset's snapshot
// stays while it is among the newest `resetsKeptAmong`.
struct SnapshotBounds {
  std::size_t snapshots = 500;
  std::uint64_t bytes = std::uint64_t{64} << 20;
  std::size_t resetsKeptAmong = 20;
};

// After a write, under the store's lock: removes what writers that died left
// (store_folder.h), makes the index (snapshot_texts.h) name exactly the
// snapshots there are, each with its bytes, and deletes the oldest snapshots
// while the store is beyond its bounds, never one of `staying`. The index
// spares reading every snapshot; what it says is taken only for snapshot
// folders that exist, and one it misses is counted anew. Never throws: what it
// cannot do now, the next write to the store does.
void KeepWithinBounds(const StoreLock& held, const SnapshotBounds& bounds,
                      std::span<const std::string> staying);

}  // namespace moddata
