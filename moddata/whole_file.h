#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"

namespace moddata {

// Files read and written whole, never in place: the copies of mod files (the
// save's backup, a restore) and everything the snapshot store keeps.

// A file's bytes, or why it could not be opened.
struct WholeFile {
  std::optional<std::string> bytes;
  std::string failure;  // in words for the user, when there are no bytes
};

// Opened read-only and shared, as the mod's files are read, and read until two
// reads agree, since the game may be rewriting it (settled_read.h).
WholeFile ReadWholeFile(const std::filesystem::path& path);

// Makes `bytes` the whole of `target`: written into a new file beside it,
// flushed to the disk, then renamed over it. So the target is always either
// its former file or the new one whole, also after a crash, and a folder
// renamed once its files are written holds them whole. A failure removes the
// new file and leaves the target as it was.
FileChange WriteWholeFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace moddata
