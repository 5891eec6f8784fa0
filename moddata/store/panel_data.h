#pragma once

#include <filesystem>
#include <string_view>

namespace moddata {

// Where the panel keeps what belongs to a game folder outside it, in the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share):
// vantorra-panel/<area>/<the folder's name and a digest of `folder` as given>.
// Throws SnapshotError when neither variable names a folder.
std::filesystem::path PanelDataPath(std::string_view area, const std::filesystem::path& folder);

// The game folder as one path for every spelling of it: absolute, links
// resolved before any ".." is taken away; as spelt when it cannot be resolved.
std::filesystem::path CanonicalFolder(const std::filesystem::path& folder);

}  // namespace moddata
