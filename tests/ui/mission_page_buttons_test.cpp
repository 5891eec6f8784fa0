/*
 * Presses the mission page's pause switch, package setters and reset, and compares the save, its
 * backup and the boxes shown with what each press should leave. SetUp writes the save and puts its
 * hooks in place before a test calls Start. The hook for the one-second wait does not sleep: it
 * counts the call and checks the files at that moment, which pins the order of backup, wait and
 * change. Tests that expect no change take a snapshot of the folder with FilesOf after Start and
 * compare it at the end.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "folder_files.h"
#include "map_picture.h"
#include "panel_fixture.h"
#include "stats_files.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FilesOf;
using testing_support::PatternBytes;
using testing_support::Words;

const QString kPause = QStringLiteral("Pause Vantorra / Enable Racing");
const QString kUnPause = QStringLiteral("Un-Pause Vantorra / Disable Racing");
const QString kRestart =
    QStringLiteral("You must restart the game or reload a save game\r\n to finish this operation.");
const ui::BoxContent kResetQuestion = {
    QStringLiteral("Confirm"),
    QStringLiteral(
        "This will re-install the mod from the start\r\nAll Progress will be LOST!\r\nContinue?"),
    ui::BoxIcon::None, ui::BoxButtons::YesNo};

// The save with `value` written over the word at `offset`.
std::string WithWord(std::string save, std::size_t offset, std::int32_t value) {
  // Replaces four bytes by four, so the length stays the same; offset 32 covers bytes 32 to 35.
  // The save comes in by value, so the caller's copy keeps its bytes.
  save.replace(offset, 4, Words({value}));
  return save;
}

class MissionPageButtons : public testing_support::PanelTest {
 protected:
  MissionPageButtons() : PanelTest(Window::Shown) {}

  void SetUp() override {
    game.Write("VTOR\\VTRSAVE.SAV", save);
    game.Write("VTRACE\\N_Names.ans", "North 1\r\n");
    game.Write("VTRACE\\S_Names.ans", "South 1\r\n");
    testing_support::WriteMapPicture(game);
    waitOneSecond = [this] { WaitOneSecond(); };
    // The pause switch's caption at each box tells which came first.
    dialogs.onShow = [this](const ui::BoxContent&) {
      // A box shown before the form exists is noted with an empty caption.
      captionAtBox.push_back(form ? Find<QPushButton>("Button7")->text() : QString());
    };
  }

  // The wait must come after the backup and before the save changes.
  void WaitOneSecond() {
    ++waits;
    // Runs inside the click: the backup must already be whole and the save still untouched.
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save);
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
  }

  // Long enough for the words at offsets 0 and 32. It is const, so each check compares with the
  // bytes written in SetUp.
  const std::string save = PatternBytes(200, 5);
  int waits = 0;
  std::vector<QString> captionAtBox;
};

TEST_F(MissionPageButtons, PauseBacksUpTheSaveThenSetsStatusAndPackagesAndFlipsTheCaption) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Find<QPushButton>("Button7")->text(), kPause);
  Click("Button7");
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save);
  // The word at 0 becomes 2 and the word at 32 becomes 400; comparing the whole file shows that no
  // other byte moved.
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), WithWord(WithWord(save, 0, 2), 32, 400));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Find<QPushButton>("Button7")->text(), kUnPause);
  EXPECT_EQ(dialogs.shown, std::vector{FakeDialogs::ErrorNotice(kRestart)});
  EXPECT_EQ(captionAtBox, std::vector{kUnPause}) << "the caption changes first";
}

TEST_F(MissionPageButtons, PauseThenUnPauseGivesBackTheSaveByteForByte) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto before = FilesOf(game);
  Click("Button7");
  Click("Button7");
  EXPECT_EQ(FilesOf(game), before);
  EXPECT_FALSE(game.Exists("VTOR\\VTRSAVE.BAK"));
  // Counted over both clicks: pausing waits, un-pausing does not.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Find<QPushButton>("Button7")->text(), kPause);
  EXPECT_EQ(dialogs.shown,
            (std::vector{FakeDialogs::ErrorNotice(kRestart), FakeDialogs::ErrorNotice(kRestart)}));
  // The second box still sees the old caption, although the button reads kPause once the click is
  // over.
  EXPECT_EQ(captionAtBox, (std::vector{kUnPause, kUnPause}))
      << "un-pausing tells the user before the caption changes";
}

TEST_F(MissionPageButtons, AFailedBackupShowsWhyAndChangesNothing) {
  // A directory in the backup's place makes the copy fail. It does not count as a backup either:
  // the caption still offers to pause.
  std::filesystem::create_directory(game.PathOf("VTOR\\VTRSAVE.BAK"));
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto before = FilesOf(game);
  Click("Button7");
  EXPECT_EQ(dialogs.shown,
            std::vector{FakeDialogs::ErrorNotice("Could not copy \"" + PathOf("VTOR/VTRSAVE.SAV") +
                                                 "\" to \"" + PathOf("VTOR/VTRSAVE.BAK") +
                                                 "\". Is a directory\r\nNothing was changed.")});
  EXPECT_EQ(FilesOf(game), before);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(Find<QPushButton>("Button7")->text(), kPause);
}

TEST_F(MissionPageButtons, TestSettersChangeOnlyThePackagesCollected) {
  struct Case {
    const char* button;
    std::int32_t packages;
    QString notice;
  };
  const Case cases[] = {
      {"Button9", 100, "100 Pacages set\r\n" + kRestart},
      {"Button10", 200, "200 Pacages set\r\n" + kRestart},
  };
  // Length and pattern differ from the save, so a setter that refreshed or restored the backup
  // would be noticed.
  const std::string backup = PatternBytes(150, 9);
  game.Write("VTOR\\VTRSAVE.BAK", backup);
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case starts from the same save, so the second does not build on the 100 set by the
    // first.
    game.Write("VTOR\\VTRSAVE.SAV", save);
    dialogs.shown.clear();
    Click(c.button);
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), WithWord(save, 32, c.packages));
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), backup);
    EXPECT_EQ(dialogs.shown, std::vector{FakeDialogs::ErrorNotice(c.notice)});
    // The backup was there at Start, so the switch comes up as paused, and the setters leave it
    // so.
    EXPECT_EQ(Find<QPushButton>("Button7")->text(), kUnPause);
  }
}

TEST_F(MissionPageButtons, ResetAnsweredNoChangesNoFile) {
  for (const char* quarter : {"NW", "NE", "SW", "SE"}) {
    // The files a reset would delete must exist, or leaving them alone would prove nothing.
    game.Write(std::string("VTOR\\DGF_") + quarter + ".SAV", PatternBytes(200, 7));
  }
  testing_support::WriteDistinctStatsFiles(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto before = FilesOf(game);
  dialogs.answers = {false};
  Click("Button8");
  EXPECT_EQ(dialogs.shown, std::vector{kResetQuestion});
  EXPECT_EQ(FilesOf(game), before);
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MissionPageButtons, ResetAnsweredYesDeletesClearsTellsAndEndsTheProcess) {
  const std::vector<std::string> deleted = {"VTOR\\DGF_NW.SAV",  "VTOR\\DGF_NE.SAV",
                                            "VTOR\\DGF_SW.SAV",  "VTOR\\DGF_SE.SAV",
                                            "VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"};
  for (const std::string& file : deleted) game.Write(file, PatternBytes(200, 7));
  const auto stats = testing_support::WriteDistinctStatsFiles(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  dialogs.answers = {true};
  Click("Button8");
  EXPECT_EQ(
      dialogs.shown,
      (std::vector{kResetQuestion, FakeDialogs::ErrorNotice(kRestart + "\r\nSoftware Exit...")}));
  // The exit is recorded here instead of ending the test process, so the files can still be
  // checked afterwards.
  EXPECT_EQ(exitCodes, std::vector{0});
  for (const std::string& file : deleted) EXPECT_FALSE(game.Exists(file)) << file;
  testing_support::ExpectStatsFilesCleared(game, stats);
}

}  // namespace
