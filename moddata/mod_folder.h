#pragma once

#include <filesystem>
#include <string_view>

#include "reporter.h"

namespace moddata {

// The game folder the panel works on (the current directory in the program, a
// temporary folder in tests) and where its failure texts go.
class ModFolder {
 public:
  ModFolder(std::filesystem::path root, Reporter& reporter);

  // The file-system path of a mod path such as "VTOR\\VTRSAVE.SAV".
  std::filesystem::path Resolve(std::string_view modPath) const;
  void ReportFailure(std::string_view text) const { reporter_.ReportFailure(text); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  Reporter& reporter_;
};

}  // namespace moddata
