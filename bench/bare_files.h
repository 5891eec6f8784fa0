#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The floor of a command's file work: a file read or written whole with one
// open, one read or write and one close, without locks. Throw
// std::runtime_error on failure.
std::string ReadWhole(const std::filesystem::path& file);
void WriteWhole(const std::filesystem::path& file, std::string_view bytes);
// The same, then the file's bytes made to reach the disk (fsync).
void WriteWholeSynced(const std::filesystem::path& file, std::string_view bytes);
// A folder's entries made to reach the disk, as after a file in it was renamed.
void SyncFolder(const std::filesystem::path& folder);

// The floor of keeping a snapshot of `copies` in `store`: each copy and a
// manifest written into a folder of their own, each synced with that folder,
// then the store synced for the folder's name and once more for its index.
void KeepCopiesSynced(const std::filesystem::path& store, const std::vector<std::string>& copies);

}  // namespace bench
