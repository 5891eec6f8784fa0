#include <gtest/gtest.h>

#include <QSpinBox>
#include <bit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cli_fixture.h"
#include "folder_files.h"
#include "held_file.h"
#include "installed_mod.h"
#include "moddata/files/disk_steps.h"
#include "moddata/store/snapshot_error.h"
#include "moddata/store/snapshots.h"
#include "moddata/store/store_lock.h"
#include "panel_fixture.h"

namespace {

using testing_support::PatternBytes;
using testing_support::Words;

std::string FloatWords(std::initializer_list<float> values) {
  std::string words;
  for (const float value : values) words += Words({std::bit_cast<std::int32_t>(value)});
  return words;
}

// Element k of a start file: X, Y and Z, 200 bytes apart.
std::string StartOf(const std::string& startFile, int k) {
  const auto at = static_cast<std::size_t>(4 * k);
  return startFile.substr(at, 4) + startFile.substr(200 + at, 4) + startFile.substr(400 + at, 4);
}

// The panel beside other writers of the same files: vantorra, the game.
class ConcurrentWriters : public testing_support::PanelTest {
 protected:
  void SetUp() override {
    testing_support::InstallMod(game);
    ASSERT_NO_FATAL_FAILURE(Start());
  }

  void SaveAndResetStats(const char* save, const char* reset) {
    dialogs.answers = {true};
    Click(QString::fromLatin1(save));
    dialogs.answers = {true};
    Click(QString::fromLatin1(reset));
    ASSERT_EQ(dialogs.shown.size(), 2u) << "only the two questions";
  }
};

// South race 1 is shown while vantorra imports race 2: the panel's Save and
// Reset Stats of race 1 keep what the import wrote for race 2.
TEST_F(ConcurrentWriters, SaveAndResetStatsKeepARaceAnotherCommandImported) {
  game.Write(
      "race2.txt", "GSB: 60000 70000 80000\r\nStartXYZ: 5.5 6.5 7.5\r\n" + [] {
        std::string rows;
        for (int row = 1; row <= 100; ++row) rows += "XYZC: 1 2 3 400\r\n";
        return rows;
      }());
  const testing_support::CliRun imported =
      testing_support::RunCli({"import", "south", "2", game.PathOf("race2.txt").string(),
                               "--game-folder", game.root().string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  Type(QStringLiteral("MaskEdit10"), QStringLiteral("-12.25"));
  Find<QSpinBox>(QStringLiteral("LMDSpinEdit7"))->setValue(2);
  ASSERT_NO_FATAL_FAILURE(SaveAndResetStats("Button2", "Button4"));

  const std::string start = game.Read("VTRACE\\START_S.DAT");
  EXPECT_EQ(StartOf(start, 1), FloatWords({5.5f, 6.5f, 7.5f})) << "race 2 as imported";
  EXPECT_EQ(StartOf(start, 0), FloatWords({-12.25f, 0, 0})) << "race 1 as saved";
  const std::string stats = game.Read("VTRACE\\S_0.STA");
  EXPECT_EQ(stats.substr(60, 12), Words({60000, 70000, 80000})) << "race 2 as imported";
  EXPECT_EQ(stats.substr(0, 12), Words({120000, 0, 0})) << "race 1 as saved";
}

// The game records results while the panel shows a race: neither a Save nor a
// Reset Stats of that race takes back what the game wrote for the others.
TEST_F(ConcurrentWriters, SaveAndResetStatsKeepWhatTheGameRecordedMeanwhile) {
  // The panel has shown race 1 from an empty statistics file.
  std::string recorded(600, '\0');
  recorded.replace(60 * 3, 60, PatternBytes(60, 3));       // race 4, as the game records it
  recorded.replace(60 * 0 + 12, 48, PatternBytes(48, 5));  // and race 1's results
  game.Write("VTRACE\\N_0.STA", recorded);

  Find<QSpinBox>(QStringLiteral("LMDSpinEdit2"))->setValue(45);
  ASSERT_NO_FATAL_FAILURE(SaveAndResetStats("Button1", "Button3"));

  std::string expected = recorded;
  expected.replace(0, 60, Words({45000, 0, 0}) + std::string(48, '\0'));
  EXPECT_EQ(game.Read("VTRACE\\N_0.STA"), expected);
}

// A second panel or vantorra cannot write the folder from a Save's snapshot to
// its last write: every write the Save makes finds the store's lock taken.
TEST_F(ConcurrentWriters, NoOtherCommandWritesBetweenASavesSnapshotAndItsLastWrite) {
  const std::filesystem::path store = moddata::SnapshotStore::ForGameFolder(game.root()).folder();
  int writes = 0;
  int whileHeld = 0;
  moddata::SetDiskStepHook([&](moddata::DiskStep step) {
    if (step != moddata::DiskStep::Write) return 0;
    ++writes;
    try {
      const moddata::StoreLock other(store, std::chrono::milliseconds(0));
    } catch (const moddata::SnapshotError&) {
      ++whileHeld;
    }
    return 0;
  });
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  moddata::SetDiskStepHook(nullptr);
  EXPECT_GE(writes, 9) << "the snapshot's copies and the race's files";
  EXPECT_EQ(whileHeld, writes);
  const moddata::StoreLock free(store, std::chrono::milliseconds(0));  // and let go after
}

// Another command holds the store: the Save waits for it, with a box that
// says who it is and a Cancel, and never goes on without the lock, nor asks
// to go on without a copy. Cancelled, it changes nothing; waited out, it
// saves.
TEST_F(ConcurrentWriters, ASaveWaitsForACommandThatHoldsTheStoreOrIsCancelled) {
  const std::filesystem::path store = moddata::SnapshotStore::ForGameFolder(game.root()).folder();
  {
    const moddata::StoreLock made(store);  // the store and its lock file exist
  }
  std::ofstream(store / ".lock") << "vantorra (process 4242)";
  const ui::BoxContent waitBox{
      QStringLiteral("Please Wait"),
      QStringLiteral("vantorra (process 4242) is writing snapshots of this game folder.\r\n"
                     "The command goes on once it is done."),
      ui::BoxIcon::None, ui::BoxButtons::Cancel};
  const ui::BoxContent saveQuestion{QStringLiteral("Confirm"), QStringLiteral("Save this Race?"),
                                    ui::BoxIcon::None, ui::BoxButtons::YesNo};
  Find<QSpinBox>(QStringLiteral("LMDSpinEdit2"))->setValue(45);
  const testing_support::FolderFiles before = testing_support::FilesOf(game);
  auto holder = std::make_unique<testing_support::FileHeldByAnotherProcess>(store / ".lock");

  dialogs.cancelWaits = true;
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  EXPECT_EQ(dialogs.shown, (std::vector<ui::BoxContent>{saveQuestion, waitBox}));
  EXPECT_EQ(testing_support::FilesOf(game), before);

  dialogs.shown.clear();
  dialogs.cancelWaits = false;
  dialogs.onShow = [&](const ui::BoxContent& box) {
    if (box == waitBox) holder.reset();  // the other command ends while the box shows
  };
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  EXPECT_EQ(dialogs.shown, (std::vector<ui::BoxContent>{saveQuestion, waitBox}));
  EXPECT_EQ(game.Read("VTRACE\\N_0.STA").substr(0, 4), Words({45000}));
}

// A failure the Save meets shows its box only once the Save has let the store
// go: no box waits for the user while another command waits for the lock.
TEST_F(ConcurrentWriters, ASavesFailureBoxesShowOnlyOnceItLetsTheStoreGo) {
  const std::filesystem::path store = moddata::SnapshotStore::ForGameFolder(game.root()).folder();
  std::filesystem::permissions(game.PathOf("VTRACE/N_0_A.CHK"), std::filesystem::perms::owner_read);
  std::vector<bool> storeFreeAtBox;
  dialogs.onShow = [&](const ui::BoxContent&) {
    try {
      const moddata::StoreLock other(store, std::chrono::milliseconds(0));
      storeFreeAtBox.push_back(true);
    } catch (const moddata::StoreBusy&) {
      storeFreeAtBox.push_back(false);
    }
  };
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1], testing_support::FakeDialogs::ErrorNotice("Could not Open File"));
  EXPECT_EQ(storeFreeAtBox, (std::vector<bool>{true, true}));
}

}  // namespace
