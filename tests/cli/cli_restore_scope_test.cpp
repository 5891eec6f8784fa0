// A race command's snapshot is restored at the race's scope: its own files,
// and of the files other races share only its start, record and name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "folder_files.h"
#include "held_file.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_files.h"

namespace {

using moddata::RaceSet;
using testing_support::FolderFiles;

class RestoreScope : public testing_support::CliTest {
 protected:
  // North 12 and south 5 as they are first, each written with `value` in its
  // start, first checkpoint and thresholds, and named "<word> <set> <n>".
  void WriteRaces(float value, const std::string& word) {
    for (const auto& [set, k] : {std::pair{RaceSet::North, 11}, std::pair{RaceSet::South, 4}}) {
      moddata::RaceTables tables;
      moddata::LoadRaceFiles(game.folder, tables, set, k);
      moddata::RaceSetTables& race = tables.Of(set);
      const auto at = static_cast<std::size_t>(k);
      race.start.x[at] = race.start.y[at] = race.start.z[at] = value;
      race.checkpointsA.x[0] = value;
      race.carsA[0] = 400 + static_cast<int>(value);
      moddata::RecordOfRace(race.stats, k).thresholds = {static_cast<int>(value) * 1000, 2, 3};
      WriteRace(set, k, tables);
      const std::string names = std::string(moddata::NamesFilePath(set));
      (void)moddata::WriteNameLine(game.folder, names, k,
                                   word + (set == RaceSet::North ? " north 12" : " south 5"),
                                   moddata::DefaultNamesList());
    }
  }

  std::string Import(const char* set, const char* number, const std::string& file) {
    const testing_support::CliRun run =
        Vantorra({"import", set, number, (game.root() / file).string(), "--names"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::size_t from = run.out.rfind("snapshot ") + 9;
    return run.out.substr(from, run.out.find(' ', from) - from);
  }

  void SetUp() override {
    WriteRaces(7, "Imported");
    for (const auto& [set, number] : {std::pair{"north", "12"}, std::pair{"south", "5"}}) {
      const std::string file = std::string(set) + ".json";
      ASSERT_EQ(
          Vantorra({"export", set, number, "--format", "json", "-o", (game.root() / file).string()})
              .exitCode,
          0);
    }
    WriteRaces(3, "Stored");
    before = testing_support::FilesOf(game);
    north = Import("north", "12", "north.json");
    south = Import("south", "5", "south.json");
    afterBoth = testing_support::FilesOf(game);
  }

  FolderFiles before, afterBoth;
  std::string north, south;
};

// The first import restored: north 12 is back, south 5 stays imported, and
// a record the game wrote meanwhile beside north 12's stays too.
TEST_F(RestoreScope, ARaceSnapshotPutsBackOnlyItsRace) {
  std::string stats = game.Read("VTRACE\\N_2.STA");
  stats.replace(120, 60, testing_support::PatternBytes(60, 9));  // race 13's record, by the game
  game.Write("VTRACE\\N_2.STA", stats);

  const testing_support::CliRun dryRun = Vantorra({"restore", north, "--dry-run"});
  EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
  EXPECT_EQ(dryRun.out,
            "would remove VTRACE\\N_11.txt (it did not exist then)\n"
            "would put back VTRACE\\N_11_A.CAR\nwould put back VTRACE\\N_11_A.CHK\n"
            "would put back north 12's record in VTRACE\\N_2.STA\n"
            "would put back north 12's name in VTRACE\\N_Names.ans\n"
            "would put back north 12's start in VTRACE\\START_N.DAT\n"
            "Would restore " +
                north + "\n");

  const testing_support::CliRun restored = Vantorra({"restore", north});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  FolderFiles expected = afterBoth;
  for (const char* path : {"VTRACE/N_11_A.CAR", "VTRACE/N_11_A.CHK", "VTRACE/N_11_B.CAR",
                           "VTRACE/N_11_B.CHK", "VTRACE/START_N.DAT", "VTRACE/N_Names.ans"}) {
    expected[path] = before.at(path);
  }
  expected.erase("VTRACE/N_11.txt");
  std::string expectedStats = before.at("VTRACE/N_2.STA");
  expectedStats.replace(120, 60, testing_support::PatternBytes(60, 9));
  expected["VTRACE/N_2.STA"] = expectedStats;
  EXPECT_EQ(testing_support::FilesOf(game), expected);
  EXPECT_EQ(testing_support::FilesOf(game).at("VTRACE/START_S.DAT"),
            afterBoth.at("VTRACE/START_S.DAT"))
      << "south 5's start as imported";
}

// A later command changed the race again: a restore names it and asks for
// --force; --whole puts back every file the snapshot kept, whole.
TEST_F(RestoreScope, ARaceChangedAgainSinceIsRestoredOnlyWhenForced) {
  const std::string again = Import("north", "12", "north.json");
  ASSERT_EQ(again.substr(again.size() - 6), "Import");
  WriteRaces(5, "Changed");
  const FolderFiles changed = testing_support::FilesOf(game);
  (void)Import("north", "12", "north.json");
  const FolderFiles imported = testing_support::FilesOf(game);

  const testing_support::CliRun refused = Vantorra({"restore", north});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(
      refused.err.starts_with("vantorra: cannot restore: north 12 was changed again after "
                              "this snapshot: Import at "))
      << refused.err;
  EXPECT_TRUE(refused.err.ends_with(" (--force restores it all the same)\n")) << refused.err;
  EXPECT_EQ(testing_support::FilesOf(game), imported);

  ASSERT_EQ(Vantorra({"restore", north, "--force"}).exitCode, 0);
  EXPECT_EQ(testing_support::FilesOf(game).at("VTRACE/START_N.DAT"),
            before.at("VTRACE/START_N.DAT"));
  EXPECT_EQ(testing_support::FilesOf(game).at("VTRACE/START_S.DAT"),
            changed.at("VTRACE/START_S.DAT"));

  ASSERT_EQ(Vantorra({"restore", north, "--whole", "--force"}).exitCode, 0);
  EXPECT_EQ(testing_support::FilesOf(game).at("VTRACE/START_S.DAT"),
            before.at("VTRACE/START_S.DAT"))
      << "the other set's start file, whole as the snapshot kept it";
}

// The names file cannot be read now (the game holds it): the race's line
// could only go back into default names for all the others, so the restore
// refuses before it writes.
TEST_F(RestoreScope, ANamesFileThatCannotBeReadIsRefusedNotWrittenAnew) {
  const FolderFiles imported = testing_support::FilesOf(game);
  const testing_support::FileHeldByAnotherProcess held(game.PathOf("VTRACE\\N_Names.ans"));
  const testing_support::CliRun refused = Vantorra({"restore", north});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "vantorra: cannot restore: cannot read " +
                             game.PathOf("VTRACE\\N_Names.ans").string() +
                             " to put back north 12's name in it: The file is in use by another "
                             "program; nothing was changed\n");
  EXPECT_EQ(testing_support::FilesOf(game), imported);
}

}  // namespace
