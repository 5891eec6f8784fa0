#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"

namespace moddata {

// Bytes [offset, offset + size) of a file.
struct FileRange {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// A file as a snapshot keeps it: its bytes, none when it did not exist then.
// With ranges, only those bytes of it are wanted (a race's start or record in
// a file other races share): the rest of the file stays as it is now, and
// they are written in place, so a record the game writes meanwhile stays too.
struct KeptFileBytes {
  std::string modPath;
  std::optional<std::string> bytes;
  std::vector<FileRange> ranges;  // none: the whole file
  std::string partName;           // what the ranges hold: "north 12's start"
};

// A file a put-back could not make as it was, and why.
struct FileLeftNew {
  std::string modPath;
  std::string reason;
  int error = 0;  // the errno, where the system gave one
};

struct PutBackReport {
  std::vector<std::string> putBack;  // the mod paths changed back
  std::vector<FileLeftNew> leftNew;  // those that could not be
  bool whole() const { return leftNew.empty(); }
};

// Makes every file as `wanted` says (its bytes, or not there), touching only
// those that differ: a file the fault kept from changing needs nothing. Files
// that must go are deleted first, which frees what space a command took;
// the others are written beside and renamed, or, where that cannot be (no
// space or no new name in their folder), in place in an open of the file.
PutBackReport PutBackFiles(const ModFolder& game, std::span<const KeptFileBytes> wanted);

// The files of `wanted` that are not as it says now: what a put-back changes.
// One that cannot be read counts as different.
std::vector<KeptFileBytes> FilesThatDiffer(const ModFolder& game,
                                           std::vector<KeptFileBytes> wanted);

// "F (reason), G (reason)": the files as the user finds them, full paths.
std::string FilesLeftNewText(const ModFolder& game, const std::vector<FileLeftNew>& leftNew);

// What the user must do before `vantorra restore <id>` can put the files back
// with the fault still there: "free disk space, then 'vantorra restore ID'".
std::string RecoveryText(const std::vector<FileLeftNew>& leftNew, std::string_view snapshotId);

}  // namespace moddata
