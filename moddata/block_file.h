#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "file_handle.h"
#include "mod_folder.h"

namespace moddata {

// Every binary mod file holds one fixed-size block at offset 0. A missing file in
// an existing folder is created empty; a short file fills only the front of the
// buffer and leaves the rest as it was; bytes beyond the block are never touched;
// a write never shortens a file. A file that cannot be opened shows the caller's
// failure text and leaves the buffer as it was; a write that fails after the open
// is shown too, so a full disk never passes for a saved file.
// Results: 0 on success, 1 on failure, reported to the user already.

// True exactly when the file exists and can be opened for reading and writing
// while sharing it; never creates anything.
bool FileExists(const ModFolder& folder, std::string_view modPath);

// FileExists with the reason when it is false.
struct FileExistence {
  bool exists = false;
  std::string refusal;  // completes "the file ...": "does not exist", "is read-only"
};
FileExistence CheckFileExists(const ModFolder& folder, std::string_view modPath);

int ReadBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
              Sharing sharing, std::string_view failureText);

int WriteBlock(const ModFolder& folder, std::string_view modPath,
               std::span<const std::byte> buffer, Sharing sharing, std::string_view failureText);

// One shared open: read the block into `buffer`, apply `change`, write it back, so
// every field the change leaves alone keeps the value just read.
int UpdateBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                const std::function<void(std::span<std::byte>)>& change,
                std::string_view failureText);

// The reason in words when a copy or delete failed; empty when it was done.
using FileOpFailure = std::optional<std::string>;

// Copies a whole file over another. The copy is written to a new file beside
// the target and renamed over it, so a copy that fails part-way (a full disk)
// leaves the target whole, and a new backup appears complete or not at all. An
// existing target is first opened as a write would open it and kept open until
// the rename, so a file another program holds, or a read-only one, is refused.
// A target that is a symbolic link stays one: the copy replaces the file it
// points to, and is written beside that file.
FileOpFailure CopyModFile(const ModFolder& folder, std::string_view fromPath,
                          std::string_view toPath);

FileOpFailure DeleteModFile(const ModFolder& folder, std::string_view modPath);

// The text shown when a write after a successful open fails.
std::string WriteFailureText(const std::string& fullPath, const std::string& reason);

}  // namespace moddata
