#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace moddata {

// Paths as the mod writes them: relative to the game folder, backslash separated.
inline constexpr std::string_view kMissionSavePath = "VTOR\\VTRSAVE.SAV";
inline constexpr std::string_view kMissionBackupPath = "VTOR\\VTRSAVE.BAK";

// The folder of the race files, names files and race texts.
inline constexpr std::string_view kRaceFolder = "VTRACE";

// The mod path of a file in the race folder: "VTRACE\\" + fileName.
std::string InRaceFolder(std::string_view fileName);

// prefix + number in plain decimal + suffix, e.g. ("VTRACE\\N_", 12, "_A.CHK").
std::string NumberedName(std::string_view prefix, int number, std::string_view suffix);

// Maps a mod path onto the file system below `root`. Each component takes the
// exact name when it exists, otherwise the single entry that matches it without
// regard to ASCII letter case (game folders copied from Windows or kept in a Wine
// prefix come in any case), otherwise the name as written, for a file an open
// may create.
std::filesystem::path ResolveModPath(const std::filesystem::path& root, std::string_view modPath);

}  // namespace moddata
