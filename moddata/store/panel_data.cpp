#include "panel_data.h"

#include <cstdlib>
#include <string>

#include "sha256.h"
#include "snapshot_error.h"

namespace fs = std::filesystem;

namespace moddata {

fs::path PanelDataPath(std::string_view area, const fs::path& folder) {
  fs::path dataHome;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    dataHome = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    dataHome = fs::path(home) / ".local" / "share";
  } else {
    throw SnapshotError("neither XDG_DATA_HOME nor HOME names a folder to keep it in");
  }
  // The folder's name and a digest of its path, without a last "/".
  fs::path path = folder;
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  const std::string name = path.has_filename() ? path.filename().string() : "root";
  return dataHome / "vantorra-panel" / area / (name + "-" + Sha256Of(path.string()).substr(0, 16));
}

fs::path CanonicalFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  // Resolved before any ".." is taken away: after a link, ".." is the parent
  // of its target.
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) canonical = absolute.lexically_normal();
  return canonical;
}

}  // namespace moddata
