#pragma once

#include <filesystem>
#include <string_view>

#include "reporter.h"

namespace moddata {

// What a program does with a game folder.
enum class FolderUse {
  Edit,      // the panel: reads open for update and create a missing file, as the game expects
  LookOnly,  // reports: reads never create or need write access (a missing file reads as
             // the empty one an edit would create), and a failure names the file and why
};

// The game folder the panel works on (the current directory in the program, a
// temporary folder in tests) and where its failure texts go.
class ModFolder {
 public:
  ModFolder(std::filesystem::path root, Reporter& reporter, FolderUse use = FolderUse::Edit);

  // The file-system path of a mod path such as "VTOR\\VTRSAVE.SAV".
  std::filesystem::path Resolve(std::string_view modPath) const;
  void ReportFailure(std::string_view text) const { reporter_.ReportFailure(text); }
  const std::filesystem::path& root() const { return root_; }
  bool looksOnly() const { return use_ == FolderUse::LookOnly; }

 private:
  std::filesystem::path root_;
  Reporter& reporter_;
  FolderUse use_;
};

}  // namespace moddata
