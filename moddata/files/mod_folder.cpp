/*
 * Ties a game folder to its reporter; the root is made absolute once, so a later change of the
 * current directory does not move it.
 */
#include "mod_folder.h"

#include <utility>

#include "mod_paths.h"

namespace moddata {

ModFolder::ModFolder(std::filesystem::path root, Reporter& reporter, FolderUse use)
    : root_(std::filesystem::absolute(std::move(root))), reporter_(reporter), use_(use) {}

std::filesystem::path ModFolder::Resolve(std::string_view modPath) const {
  return ResolveModPath(root_, modPath);
}

}  // namespace moddata
