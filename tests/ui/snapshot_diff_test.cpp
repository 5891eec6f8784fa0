#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "installed_mod.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_stats.h"
#include "moddata/store/snapshots.h"
#include "panel_fixture.h"

namespace {

// North race 1 stored with its start at (1990.35, -1567.3, 13) and results of
// three medals, four races without one, two best times and $2500; then the
// panel, on its North page.
class SnapshotDiff : public testing_support::PanelTest {
 protected:
  void SetUp() override {
    testing_support::InstallMod(game);
    moddata::RaceTables tables;
    moddata::LoadRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
    moddata::RaceSetTables& north = tables.north;
    north.start.x[0] = 1990.35f;
    north.start.y[0] = -1567.3f;
    north.start.z[0] = 13;
    north.checkpointsA.x[0] = 2000;
    north.checkpointsA.y[0] = -1500;
    north.carsA[0] = 411;
    moddata::RaceStatsRecord& results = moddata::RecordOfRace(north.stats, 0);
    results.thresholds = {60000, 90000, 120000};
    results.medalsWon = {1, 2, 0};
    results.racesWithoutMedal = 4;
    results.bestTimes = {0, 0, 0, 65000, 61250};
    results.totalEarned = 2500;
    moddata::SaveRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
    ASSERT_NO_FATAL_FAILURE(Start());
  }

  // What `vantorra diff` says of the newest snapshot.
  std::string DiffOfNewest() const {
    const std::vector<moddata::Snapshot> snapshots =
        moddata::SnapshotStore::ForGameFolder(game.root()).List();
    EXPECT_FALSE(snapshots.empty());
    if (snapshots.empty()) return {};
    const testing_support::CliRun run = testing_support::RunCli(
        {"diff", snapshots.back().id, "--game-folder", game.root().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
};

TEST_F(SnapshotDiff, TellsWhatASaveAResetOfStatsAndAPauseChanged) {
  Type(QStringLiteral("MaskEdit4"), QStringLiteral("12"));
  TypeCell(QStringLiteral("StringGrid1"), 4, 1, QStringLiteral("522"));
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  EXPECT_EQ(DiffOfNewest(), "north 1: start X 1990.35 \u2192 12, row 1 car 411 \u2192 522\n");

  dialogs.answers = {true};
  Click(QStringLiteral("Button3"));
  EXPECT_EQ(DiffOfNewest(),
            "north 1: gold medals won 1 \u2192 0, silver medals won 2 \u2192 0, "
            "races without a medal 4 \u2192 0, best time 1 1:01:250 \u2192 0:00:000, "
            "best time 2 1:05:000 \u2192 0:00:000, money won $2500 \u2192 $0\n");

  Click(QStringLiteral("Button7"));  // the pause switch, on the Vantorra page
  // Paused, the save claims every package, and its former self is kept beside it.
  EXPECT_EQ(DiffOfNewest(),
            "VTOR\\VTRSAVE.SAV: packages 100 \u2192 400, cash 500000 \u2192 12000000\n"
            "VTOR\\VTRSAVE.BAK: created since, 36 bytes\n");
}

}  // namespace
