/*
 * Opens a game folder for a command and turns what fails there into CommandFailure. The folder is
 * given the reporter when it is built, and failures reported to it pile up as texts until
 * ThrowIfFailed takes them, so a load has to be followed by that check before its result is used.
 * Snapshot and lock errors arrive as exceptions instead and are reworded by NoCopy. The free
 * functions turn command-line words into a race set and a zero-based index, and those back into
 * the words of messages.
 */
#include "game_access.h"

#include <system_error>
#include <utility>

#include "argument_bytes.h"
#include "command.h"
#include "moddata/files/mod_paths.h"
#include "moddata/files/windows1252.h"
#include "moddata/mission/mission_record.h"
#include "moddata/races/race_files.h"

namespace cli {

std::string CollectingReporter::Take() {
  std::string joined;
  for (const std::string& text : texts_) {
    if (!joined.empty()) joined += "; ";
    joined += text;
  }
  texts_.clear();
  return joined;
}

// The header declares reporter_ before folder_, so the reporter exists when the folder is given it
// and is destroyed after it.
GameAccess::GameAccess(const std::filesystem::path& root, moddata::FolderUse use, ModCheck check)
    : folder_(root, reporter_, use) {
  // With an error code, a path that cannot be examined counts as no file and ends in the
  // CommandFailure below, not in a filesystem_error.
  std::error_code ec;
  if (check == ModCheck::Required &&
      !std::filesystem::is_regular_file(folder_.Resolve(moddata::kMissionSavePath), ec)) {
    throw CommandFailure("Vantorra Mod not installed in " + folder_.root().string() + " (no " +
                         std::string(moddata::kMissionSavePath) + ")");
  }
}

moddata::RaceTables GameAccess::LoadRace(moddata::RaceSet set, int raceIndex) {
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(folder_, tables, set, raceIndex);
  ThrowIfFailed(RaceLabel(set, raceIndex));
  return tables;
}

std::vector<std::string> GameAccess::Names(moddata::RaceSet set) const {
  std::vector<std::string> names = moddata::ReadNamesFile(folder_, moddata::NamesFilePath(set));
  for (std::string& name : names) name = moddata::Windows1252ToUtf8(name);
  return names;
}

void GameAccess::ThrowIfFailed(std::string_view context) {
  if (std::string failures = reporter_.Take(); !failures.empty()) {
    throw CommandFailure(std::string(context) + ": " + failures);
  }
}

namespace {

CommandFailure NoCopy(const moddata::SnapshotError& error) {
  // The closing words hold as long as a command takes its lock and snapshot before its first
  // write.
  return CommandFailure(std::string("could not keep a copy of the files this command changes: ") +
                        error.what() + "; nothing was changed");
}

}  // namespace

moddata::KeptSnapshot GameAccess::KeepSnapshot(std::string_view command,
                                               const std::vector<std::string>& files) const {
  try {
    return moddata::KeepSnapshot(folder_, command, files);
  } catch (const moddata::SnapshotError& error) {
    throw NoCopy(error);
  }
}

moddata::StoreLock GameAccess::LockStore() const {
  try {
    return moddata::SnapshotStore::ForGameFolder(folder_.root()).Lock();
  } catch (const moddata::SnapshotError& error) {
    throw NoCopy(error);
  }
}

moddata::KeptSnapshot GameAccess::KeepSnapshot(moddata::StoreLock held, std::string_view command,
                                               const std::vector<std::string>& files,
                                               const std::optional<moddata::KeptRace>& race) const {
  try {
    return moddata::KeepSnapshot(std::move(held), folder_, command, files, race);
  } catch (const moddata::SnapshotError& error) {
    throw NoCopy(error);
  }
}

std::string_view SetWord(moddata::RaceSet set) {
  return set == moddata::RaceSet::North ? "north" : "south";
}

std::string RaceLabel(moddata::RaceSet set, int raceIndex) {
  return std::string(SetWord(set)) + " race " + std::to_string(raceIndex + 1);
}

moddata::RaceSet ParseSet(const QString& text) {
  const QString word = text.toLower();
  if (word == QLatin1String("north") || word == QLatin1String("n")) return moddata::RaceSet::North;
  if (word == QLatin1String("south") || word == QLatin1String("s")) return moddata::RaceSet::South;
  throw UsageError("'" + ArgumentBytes(text) + "' is no race set: north or south");
}

// Text that is no number, or too big for an int, leaves isNumber false and is refused like 0 or
// 51; "50" gives index 49. The message spells out the upper limit, so it has to change together
// with kRacesPerSet.
int ParseRaceIndex(const QString& text) {
  bool isNumber = false;
  const int number = text.toInt(&isNumber);
  if (!isNumber || number < 1 || number > moddata::kRacesPerSet) {
    throw UsageError("race number must be 1 to 50, not '" + ArgumentBytes(text) + "'");
  }
  return number - 1;
}

std::optional<int> ParseRaceIndexOrAll(const QString& text) {
  if (text.toLower() == QLatin1String("all")) return std::nullopt;
  return ParseRaceIndex(text);
}

}  // namespace cli
