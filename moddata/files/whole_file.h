#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"

namespace moddata {

// Files read and written whole, never in place: the copies of mod files (the
// save's backup, a restore) and everything the snapshot store keeps.

// A file's bytes, or why there are none.
struct WholeFile {
  std::optional<std::string> bytes;
  std::string failure;  // in words for the user, when there are no bytes
  int error = 0;        // its errno, where the system gave one
  // With no bytes: the file opened, but a read failed part way (a disk error).
  // Unlike a file that does not open, one that opens may still be written.
  bool readFailed = false;
};

// Opened read-only and shared, as the mod's files are read, and read until two
// reads agree, since the game may be rewriting it (settled_read.h). A read
// that fails gives no bytes rather than the part before it.
WholeFile ReadWholeFile(const std::filesystem::path& path);

// Makes `bytes` the whole of `target`: written into a new file beside it,
// flushed to the disk, then renamed over it, and the folder synced. So the
// target is always either its former file or the new one whole, also after a
// crash or a power cut, and a folder renamed once its files are written holds
// them whole. A failure before the rename removes the new file and leaves the
// target as it was; one of the folder's sync leaves the new file in place.
FileChange WriteWholeFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace moddata
