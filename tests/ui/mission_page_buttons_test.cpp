#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "game_folder.h"
#include "map_picture.h"
#include "startup.h"
#include "stats_files.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::GameFolder;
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
  save.replace(offset, 4, Words({value}));
  return save;
}

// Also records the pause switch's caption at each box, to show which came first.
class CaptionRecordingDialogs : public FakeDialogs {
 public:
  bool Show(const ui::BoxContent& box) override {
    captionAtBox.push_back(pauseSwitch ? pauseSwitch->text() : QString());
    return FakeDialogs::Show(box);
  }
  QPushButton* pauseSwitch = nullptr;
  std::vector<QString> captionAtBox;
};

class MissionPageButtons : public testing::Test {
 protected:
  void SetUp() override {
    game.Write("VTOR\\VTRSAVE.SAV", save);
    game.Write("VTRACE\\N_Names.ans", "North 1\r\n");
    game.Write("VTRACE\\S_Names.ans", "South 1\r\n");
    testing_support::WriteMapPicture(game);
  }

  void Start() {
    const ui::ProcessHooks hooks{[this] { WaitOneSecond(); },
                                 [this](int exitCode) { exitCodes.push_back(exitCode); }};
    form = ui::StartPanel(game.root(), dialogs, hooks);
    ASSERT_NE(form, nullptr);
    form->show();
    dialogs.pauseSwitch = Button("Button7");
  }

  QPushButton* Button(const char* name) const {
    auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
    if (button == nullptr) ADD_FAILURE() << "no button " << name;
    return button;
  }
  void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }

  // Every file below the game folder with its bytes, folders as empty entries.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& entry : game.Listing()) {
      files[entry] = std::filesystem::is_regular_file(game.root() / entry) ? game.Read(entry) : "";
    }
    return files;
  }

  // The wait must come after the backup and before the save changes.
  void WaitOneSecond() {
    ++waits;
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save);
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
  }

  GameFolder game;
  const std::string save = PatternBytes(200, 5);
  CaptionRecordingDialogs dialogs;
  int waits = 0;
  std::vector<int> exitCodes;
  std::unique_ptr<ui::TForm1> form;
};

TEST_F(MissionPageButtons, PauseBacksUpTheSaveThenSetsStatusAndPackagesAndFlipsTheCaption) {
  Start();
  ASSERT_EQ(Button("Button7")->text(), kPause);
  Click("Button7");
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), WithWord(WithWord(save, 0, 2), 32, 400));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Button("Button7")->text(), kUnPause);
  EXPECT_EQ(dialogs.shown, std::vector{FakeDialogs::ErrorNotice(kRestart)});
  EXPECT_EQ(dialogs.captionAtBox, std::vector{kUnPause}) << "the caption changes first";
}

TEST_F(MissionPageButtons, PauseThenUnPauseGivesBackTheSaveByteForByte) {
  Start();
  const auto before = Snapshot();
  Click("Button7");
  Click("Button7");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(game.Exists("VTOR\\VTRSAVE.BAK"));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Button("Button7")->text(), kPause);
  EXPECT_EQ(dialogs.shown,
            (std::vector{FakeDialogs::ErrorNotice(kRestart), FakeDialogs::ErrorNotice(kRestart)}));
  EXPECT_EQ(dialogs.captionAtBox, (std::vector{kUnPause, kUnPause}))
      << "un-pausing tells the user before the caption changes";
}

TEST_F(MissionPageButtons, AFailedBackupShowsWhyAndChangesNothing) {
  std::filesystem::create_directory(game.PathOf("VTOR\\VTRSAVE.BAK"));
  Start();
  const auto before = Snapshot();
  Click("Button7");
  EXPECT_EQ(
      dialogs.shown,
      std::vector{FakeDialogs::ErrorNotice(
          "Could not copy \"" + QString::fromStdString(game.PathOf("VTOR/VTRSAVE.SAV").string()) +
          "\" to \"" + QString::fromStdString(game.PathOf("VTOR/VTRSAVE.BAK").string()) +
          "\". Is a directory\r\nNothing was changed.")});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(Button("Button7")->text(), kPause);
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
  const std::string backup = PatternBytes(150, 9);
  game.Write("VTOR\\VTRSAVE.BAK", backup);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    game.Write("VTOR\\VTRSAVE.SAV", save);
    dialogs.shown.clear();
    Click(c.button);
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), WithWord(save, 32, c.packages));
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), backup);
    EXPECT_EQ(dialogs.shown, std::vector{FakeDialogs::ErrorNotice(c.notice)});
    EXPECT_EQ(Button("Button7")->text(), kUnPause);
  }
}

TEST_F(MissionPageButtons, ResetAnsweredNoChangesNoFile) {
  for (const char* quarter : {"NW", "NE", "SW", "SE"}) {
    game.Write(std::string("VTOR\\DGF_") + quarter + ".SAV", PatternBytes(200, 7));
  }
  testing_support::WriteDistinctStatsFiles(game);
  Start();
  const auto before = Snapshot();
  dialogs.answers = {false};
  Click("Button8");
  EXPECT_EQ(dialogs.shown, std::vector{kResetQuestion});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MissionPageButtons, ResetAnsweredYesDeletesClearsTellsAndEndsTheProcess) {
  const std::vector<std::string> deleted = {"VTOR\\DGF_NW.SAV",  "VTOR\\DGF_NE.SAV",
                                            "VTOR\\DGF_SW.SAV",  "VTOR\\DGF_SE.SAV",
                                            "VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"};
  for (const std::string& file : deleted) game.Write(file, PatternBytes(200, 7));
  const auto stats = testing_support::WriteDistinctStatsFiles(game);
  Start();
  dialogs.answers = {true};
  Click("Button8");
  EXPECT_EQ(
      dialogs.shown,
      (std::vector{kResetQuestion, FakeDialogs::ErrorNotice(kRestart + "\r\nSoftware Exit...")}));
  EXPECT_EQ(exitCodes, std::vector{0});
  for (const std::string& file : deleted) EXPECT_FALSE(game.Exists(file)) << file;
  testing_support::ExpectStatsFilesCleared(game, stats);
}

}  // namespace
