#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_folder.h"

namespace testing_support {

// Every entry below a game folder, by relative path ("VTOR/VTRSAVE.SAV"): a
// file's bytes, or kFolderEntry for a folder.
using FolderFiles = std::map<std::string, std::string>;
inline constexpr std::string_view kFolderEntry = "<folder>";

FolderFiles FilesOf(const GameFolder& game);

// What one file is after a command, told from what it was before and what the
// command leaves when nothing goes wrong.
struct FileOutcome {
  enum class Kind {
    AsItWas,         // for a file that a run without the fault changes
    AsWithoutFault,  // as a run without the fault leaves it (written, or deleted)
    Absent,
    Empty,
    Holds,       // `bytes`
    CutAtLimit,  // written in place up to `limit`: what a run without the fault
                 // writes before that offset, the former bytes after it
  };
  std::string modPath;  // "VTRACE\\N_0.txt"
  Kind kind;
  std::size_t limit = 0;
  std::string bytes = {};
};

// `before` with each outcome applied; every other entry stays as it was.
FolderFiles ExpectedFiles(const FolderFiles& before, const FolderFiles& withoutFault,
                          const std::vector<FileOutcome>& outcomes);

// One line for each entry that differs, naming what was expected and what was
// found in the words of FileOutcome; empty when the two agree.
std::string DescribeDifferences(const FolderFiles& before, const FolderFiles& withoutFault,
                                const FolderFiles& expected, const FolderFiles& found);

}  // namespace testing_support
