/*
 * Presses the panel's reset, Button8, on a mod full of progress and checks that what it took away
 * can be had back. The fixture records the folder's files in `before`; a test lets the reset
 * change them, restores the snapshot through the store or the command line, and compares the
 * folder with that record. The last test makes the snapshot impossible and checks both answers to
 * the question the panel then asks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "fake_dialogs.h"
#include "folder_files.h"
#include "installed_mod.h"
#include "moddata/store/snapshot_id.h"
#include "moddata/store/snapshots.h"
#include "panel_fixture.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FilesOf;

// A panel on a mod with progress in every file Reset Vantorra deletes or clears.
class Snapshots : public testing_support::PanelTest {
 protected:
  void SetUp() override {
    testing_support::InstallMod(game);
    testing_support::WriteProgress(game);
    ASSERT_NO_FATAL_FAILURE(Start());
    // Recorded after Start(), so that files start-up may have touched already count as the
    // starting state.
    before = FilesOf(game);
  }

  void PressReset() {
    dialogs.answers = {true};
    Click(QStringLiteral("Button8"));
  }

  testing_support::FolderFiles before;
};

TEST_F(Snapshots, AResetLeavesASnapshotThatBringsEverythingBack) {
  PressReset();
  ASSERT_EQ(exitCodes, std::vector{0});
  // Without this check a reset that did nothing would let the final comparison pass.
  ASSERT_NE(FilesOf(game), before);
  moddata::SnapshotStore store = moddata::SnapshotStore::ForGameFolder(game.root());
  const std::vector<moddata::Snapshot> snapshots = store.List();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots.front().command, "Reset");
  store.Restore(game.folder, snapshots.front().id);
  EXPECT_EQ(FilesOf(game), before);
}

TEST_F(Snapshots, TheCommandLineListsTheResetAndRestoresIt) {
  PressReset();
  ASSERT_NE(FilesOf(game), before);
  const std::string folder = game.root().string();
  const testing_support::CliRun listed =
      testing_support::RunCli({"snapshots", "--game-folder", folder});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // The id runs up to the first space; the expected line is then rebuilt from it, so the time
  // shown must agree with the id.
  const std::string id = listed.out.substr(0, listed.out.find(' '));
  EXPECT_EQ(listed.out, id + "  " + moddata::LocalTimeOfStamp(id) + "  Reset  26 kept, 0 absent\n");
  // The reset deleted the mission save: the restore needs no installed mod.
  const testing_support::CliRun restored =
      testing_support::RunCli({"restore", id, "--game-folder", folder});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(FilesOf(game), before);
}

TEST_F(Snapshots, WithoutRoomForACopyTheCommandAsksAndNoChangesNothing) {
  // The data folder lies below a file: no snapshot can be written there.
  const std::string saved = std::getenv("XDG_DATA_HOME");
  game.Write("blocked", "a file");
  setenv("XDG_DATA_HOME", (game.root() / "blocked" / "data").c_str(), 1);
  // Recorded anew, because `blocked` joined the folder after SetUp.
  before = FilesOf(game);
  PressReset();
  // The variable belongs to the whole process, so it is put back before a failed ASSERT can leave
  // the test.
  setenv("XDG_DATA_HOME", saved.c_str(), 1);

  ASSERT_EQ(dialogs.shown.size(), 2u);
  const ui::BoxContent& question = dialogs.shown.back();
  EXPECT_TRUE(FakeDialogs::IsCopyQuestion(question));
  EXPECT_EQ(question.title, "Confirm");
  EXPECT_TRUE(question.text.endsWith(".\r\nGo on without a copy?")) << question.text.toStdString();
  EXPECT_TRUE(question.text.contains(QString::fromStdString((game.root() / "blocked").string())))
      << question.text.toStdString();
  EXPECT_EQ(FilesOf(game), before);
  EXPECT_TRUE(exitCodes.empty());

  // Yes goes on without one.
  setenv("XDG_DATA_HOME", (game.root() / "blocked" / "data").c_str(), 1);
  dialogs.goOnWithoutCopy = true;
  PressReset();
  setenv("XDG_DATA_HOME", saved.c_str(), 1);
  EXPECT_EQ(exitCodes, std::vector{0});
}

}  // namespace
