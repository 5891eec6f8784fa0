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
// A file replaced whole as no reader can see it half written: the bytes written
// to a new file beside it and synced, renamed over it, its folder synced.
void ReplaceWholeSynced(const std::filesystem::path& file, std::string_view bytes);

// The floor of keeping a snapshot of `copies` in `store` as a power cut cannot
// tear it: each copy and a manifest written as new files into a new folder and
// synced, the folder synced for their names and renamed into place, the store
// synced for that name, and for the oldest snapshot's going once the store is
// at the bound the panel keeps; then an index written beside the old one,
// synced and renamed over it, and the store synced again.
void KeepCopiesSynced(const std::filesystem::path& store, const std::vector<std::string>& copies);

}  // namespace bench
