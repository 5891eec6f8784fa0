#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "moddata/files/whole_file.h"

namespace moddata {

// What a snapshot store's folder holds, by name and kind: the one place that
// tells a snapshot from anything else found there.

inline constexpr std::string_view kIndexName = "index.txt";
// The file a StoreLock holds its lock on.
inline constexpr std::string_view kLockName = ".lock";
// A snapshot being written: ".partial-<id>-<unique>", renamed to its id when whole.
inline constexpr std::string_view kPartialPrefix = ".partial-";

enum class StoreEntry {
  Snapshot,  // a folder, no link, named by a snapshot id
  Leftover,  // what only a writer holding the store's lock makes: a snapshot
             // or an index still being written; found by the lock's holder,
             // the writer died
  Other,     // anything else, links included: never listed, restored or deleted
};

StoreEntry KindOf(const std::filesystem::directory_entry& entry);

// The bytes of the plain files in a snapshot's folder.
std::uint64_t BytesOf(const std::filesystem::path& folder);

// The most bytes of the store's own texts. A manifest names each mod file at
// most once, a few hundred of some 100 bytes a line; the index has a line of
// some 60 bytes a snapshot, 500 by default. 1 MiB holds many times either, so
// a larger one was written by no store, and is refused without being read:
// a file planted there costs no listing its memory and time. An index refused
// so is only recounted, as one that is missing.
inline constexpr std::uint64_t kStoreTextMostBytes = std::uint64_t{1} << 20;

// A file of the store (a manifest, a copy, the index), read only when it is a
// plain file: a link, a pipe or a device in its place is refused unread. So is
// one larger than `mostBytes` ("it is larger than N bytes"), of which no more
// than mostBytes + 1 bytes are read, also when it grows meanwhile. Read once:
// the store's files are only ever replaced whole, never rewritten in place.
WholeFile ReadStoreFile(const std::filesystem::path& file,
                        std::uint64_t mostBytes = kStoreTextMostBytes);
// A new file of a snapshot being written, in the folder of its own it is
// written in: created, written whole and flushed to the disk. Its name lasts
// once that folder is synced, which the snapshot does once, before it renames
// the folder into place. Throws SnapshotError naming the file.
void WriteStoreFile(const std::filesystem::path& file, std::string_view bytes);

// Deletes a folder of the store with all it holds, unless it is no longer a
// folder (a link put in its place is never followed). Returns whether it went.
bool RemoveStoreFolder(const std::filesystem::path& folder);

}  // namespace moddata
