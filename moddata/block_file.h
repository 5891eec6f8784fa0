#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "errors.h"
#include "file_handle.h"
#include "mod_folder.h"

namespace moddata {

// Every binary mod file holds one fixed-size block at offset 0. A missing file in
// an existing folder is created empty; a short file fills only the front of the
// buffer and leaves the rest as it was; bytes beyond the block are never touched;
// a write never shortens a file. A file that cannot be opened shows the caller's
// failure text and leaves the buffer as it was; a write that fails after the open
// is shown too, so a full disk never passes for a saved file.

// What most files that cannot be opened show.
inline constexpr std::string_view kOpenFailureText = "Could not Open File";

// Whether the file exists and can be opened for reading and writing while
// sharing it: what the mod's installation check and the pause switch ask, and
// how the blank map picture is chosen. Never creates anything.
struct UpdateAccess {
  bool opens = false;
  std::string refusal;  // when it does not: completes "the file ...": "is read-only"
};
UpdateAccess CheckOpensForUpdate(const ModFolder& folder, std::string_view modPath);
inline bool OpensForUpdate(const ModFolder& folder, std::string_view modPath) {
  return CheckOpensForUpdate(folder, modPath).opens;
}

Outcome ReadBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                  Sharing sharing, std::string_view failureText);

Outcome WriteBlock(const ModFolder& folder, std::string_view modPath,
                   std::span<const std::byte> buffer, Sharing sharing,
                   std::string_view failureText);

// One shared open: read the block into `buffer`, apply `change`, write it back, so
// every field the change leaves alone keeps the value just read.
Outcome UpdateBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                    const std::function<void(std::span<std::byte>)>& change,
                    std::string_view failureText);

// Copies a whole file over another. The copy is written to a new file beside
// the target and renamed over it, so a copy that fails part-way (a full disk)
// leaves the target whole, and a new backup appears complete or not at all. An
// existing target is first opened as a write would open it and kept open until
// the rename, so a file another program holds, or a read-only one, is refused.
// A target that is a symbolic link stays one: the copy replaces the file it
// points to, and is written beside that file.
FileChange CopyModFile(const ModFolder& folder, std::string_view fromPath, std::string_view toPath);
// The same for bytes from elsewhere: a file of the mod replaced whole by them.
FileChange ReplaceModFile(const ModFolder& folder, std::string_view toPath, std::string_view bytes);

FileChange DeleteModFile(const ModFolder& folder, std::string_view modPath);

// The text shown when a write after a successful open fails.
std::string WriteFailureText(const std::string& fullPath, const std::string& reason);

}  // namespace moddata
