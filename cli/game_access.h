#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"
#include "moddata/files/reporter.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_tables.h"
#include "moddata/store/kept_snapshot.h"

namespace cli {

// Keeps the failure texts of the mod's files for the command to print.
class CollectingReporter : public moddata::Reporter {
 public:
  void ReportFailure(std::string_view text) override { texts_.emplace_back(text); }
  // The texts reported since the last call, joined by "; ".
  std::string Take();

 private:
  std::vector<std::string> texts_;
};

// Whether a command needs the mod installed: a restore after a reset of the
// mod, which deleted the mission save, must still run.
enum class ModCheck { Required, Skipped };

// The game folder a command works on. A folder opened to look never gets a file
// created or changed; one opened to edit follows the panel's rules for writing.
class GameAccess {
 public:
  // Throws CommandFailure "Vantorra Mod not installed" for a folder without the
  // mission save, unless the check is skipped.
  GameAccess(const std::filesystem::path& root, moddata::FolderUse use,
             ModCheck check = ModCheck::Required);
  GameAccess(const GameAccess&) = delete;
  GameAccess& operator=(const GameAccess&) = delete;

  const moddata::ModFolder& folder() const { return folder_; }

  // Race k of the set as its files hold it. Throws CommandFailure naming the
  // race and what failed.
  moddata::RaceTables LoadRace(moddata::RaceSet set, int raceIndex);
  // The set's race names, as UTF-8.
  std::vector<std::string> Names(moddata::RaceSet set) const;
  // Throws CommandFailure "<context>: <failures>" when a file reported one.
  void ThrowIfFailed(std::string_view context);
  // Before a command writes: a snapshot of the files it may change, and its
  // turn to write (moddata::KeepSnapshot), held until the command ends. Throws
  // CommandFailure when none can be kept, before anything changed.
  moddata::KeptSnapshot KeepSnapshot(std::string_view command,
                                     const std::vector<std::string>& files) const;
  // The folder's turn to write, taken before the command reads what it will
  // write over, then handed to KeepSnapshot. Throws CommandFailure when the
  // store stays busy or cannot be locked, before anything changed.
  moddata::StoreLock LockStore() const;
  moddata::KeptSnapshot KeepSnapshot(moddata::StoreLock held, std::string_view command,
                                     const std::vector<std::string>& files,
                                     const std::optional<moddata::KeptRace>& race) const;

 private:
  CollectingReporter reporter_;
  moddata::ModFolder folder_;
};

// "north race 7", as messages name a race.
std::string RaceLabel(moddata::RaceSet set, int raceIndex);
// "north" or "south".
std::string_view SetWord(moddata::RaceSet set);

// The arguments naming races: a set ("north", "south", "N", "S", any case) and
// a race number 1..50 (or "all" where taken). Throw UsageError.
moddata::RaceSet ParseSet(const QString& text);
int ParseRaceIndex(const QString& text);
std::optional<int> ParseRaceIndexOrAll(const QString& text);  // none for "all"

}  // namespace cli
