/*
 * Checks that resetting the mod deletes its saved mission files, clears the results in the
 * statistics files and leaves other files as they were. Each test builds a game folder on disk,
 * runs the reset on it, then looks at the folder's listing, the file contents or the texts
 * gathered by the folder's reporter. Install returns the statistics bytes it wrote, and
 * ExpectStatsFilesCleared takes them as the former contents, so a test that changes a statistics
 * file after Install has to change that map too.
 */
#include "moddata/mission/mod_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game_folder.h"
#include "stats_files.h"

namespace {

using testing_support::AllStatsPaths;
using testing_support::ExpectStatsFilesCleared;
using testing_support::GameFolder;
using testing_support::kStatsGroupSize;
using testing_support::PatternBytes;
using testing_support::StatsPath;

// Written with forward slashes, because Without compares these entries with Listing(), which gives
// paths in that form.
const std::vector<std::string> kDeletedFiles = {"VTOR/DGF_NW.SAV",  "VTOR/DGF_NE.SAV",
                                                "VTOR/DGF_SW.SAV",  "VTOR/DGF_SE.SAV",
                                                "VTOR/VTRSAVE.SAV", "VTOR/VTRSAVE.BAK"};

// The six files the reset deletes and all twenty statistics files.
std::map<std::string, std::string> Install(const GameFolder& game) {
  for (const std::string& file : kDeletedFiles) game.Write(file, PatternBytes(124, 3));
  return testing_support::WriteDistinctStatsFiles(game);
}

std::vector<std::string> Without(std::vector<std::string> listing,
                                 const std::vector<std::string>& removed) {
  std::erase_if(listing, [&](const std::string& entry) {
    return std::ranges::find(removed, entry) != removed.end();
  });
  return listing;
}

TEST(ResetMod, DeletesTheSixFilesAndClearsTheResultsOfEveryRaceKeepingTheRest) {
  GameFolder game;
  const auto stats = Install(game);
  game.Write("VTRACE\\N_Names.ans", "Doherty Dash\r\n");
  // Taken after the names file is written, so the comparison below also shows that this file
  // outlives the reset.
  const auto listing = game.Listing();
  moddata::ResetMod(game.folder);
  EXPECT_EQ(game.Listing(), Without(listing, kDeletedFiles));
  ExpectStatsFilesCleared(game, stats);
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"), "Doherty Dash\r\n");
  EXPECT_TRUE(game.reporter.texts.empty());
}

TEST(ResetMod, MissingShortAndLongStatisticsFilesHoldOnlyTheirOwnBytesAndZeros) {
  struct Case {
    std::string path;
    std::string bytes;  // what the file holds before; absent when missing
    bool missing;
  };
  // Placed after full files of the same and the other set, so a group carried
  // over from an earlier file would show.
  const Case cases[] = {
      {StatsPath('N', 1), "", true},
      {StatsPath('S', 4), PatternBytes(100, 200), false},
      {StatsPath('N', 7), "", false},
      {StatsPath('S', 9), PatternBytes(700, 201), false},
  };
  GameFolder game;
  auto stats = Install(game);
  for (const Case& c : cases) {
    if (c.missing) {
      std::filesystem::remove(game.PathOf(c.path));
    } else {
      game.Write(c.path, c.bytes);
    }
    // A missing file counts as one with no bytes, so the map gets an empty string for it and the
    // reset must leave a group of zeros there.
    stats[c.path] = c.bytes;
  }
  moddata::ResetMod(game.folder);
  ExpectStatsFilesCleared(game, stats);
  EXPECT_EQ(game.Read(StatsPath('N', 1)), std::string(kStatsGroupSize, '\0'));
  EXPECT_TRUE(game.reporter.texts.empty());
}

TEST(ResetMod, FilesAlreadyGoneAreNoFailure) {
  GameFolder game;
  moddata::ResetMod(game.folder);
  EXPECT_TRUE(game.reporter.texts.empty());
  std::vector<std::string> expected = {"VTOR", "VTRACE"};
  for (const std::string& path : AllStatsPaths()) {
    std::string entry = path;
    // Statistics paths use backslashes while the listing has forward slashes, so an entry has to
    // be converted before the two can match.
    std::ranges::replace(entry, '\\', '/');
    expected.push_back(entry);
    EXPECT_EQ(game.Read(path), std::string(kStatsGroupSize, '\0')) << path;
  }
  std::ranges::sort(expected);
  EXPECT_EQ(game.Listing(), expected);
}

TEST(ResetMod, AStatisticsFileThatCannotBeOpenedIsReportedAndTheOthersAreStillCleared) {
  GameFolder game;
  auto stats = Install(game);
  const std::string blocked = StatsPath('S', 2);
  std::filesystem::remove(game.PathOf(blocked));
  // A directory of the same name makes the open fail. It must still be there and empty afterwards,
  // which shows that the reset neither replaced it nor wrote beneath it.
  std::filesystem::create_directory(game.PathOf(blocked));
  // There is no file left at the blocked path to compare, so its entry leaves the map before the
  // others are checked.
  stats.erase(blocked);
  moddata::ResetMod(game.folder);
  EXPECT_EQ(game.reporter.texts, std::vector<std::string>{"Could not Open File"});
  EXPECT_TRUE(std::filesystem::is_directory(game.PathOf(blocked)));
  EXPECT_TRUE(std::filesystem::is_empty(game.PathOf(blocked)));
  ExpectStatsFilesCleared(game, stats);
}

}  // namespace
