// One race, one truth: the designer page, the map and the files the game and
// vantorra write all meet in the race's document.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <bit>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "document/draft_recovery.h"
#include "fake_dialogs.h"
#include "folder_files.h"
#include "held_file.h"
#include "installed_mod.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_text.h"
#include "panel_fixture.h"
#include "ui/map/Unit2.h"
#include "ui/termination_guard.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FindChild;
using ui::BoxAnswer;

const QString kGrid = QStringLiteral("StringGrid1");

ui::BoxContent UnsavedQuestion(const char* race) {
  return {QStringLiteral("Confirm"),
          QString::fromLatin1(race) +
              QStringLiteral(" has changes that are not saved.\r\nSave them first?"),
          ui::BoxIcon::None, ui::BoxButtons::SaveDiscardCancel};
}

ui::BoxContent ChangedOnDiskQuestion(const char* race) {
  return {QStringLiteral("Confirm"),
          QString::fromLatin1(race) + QStringLiteral(" was changed on disk since it was loaded.\r\n"
                                                     "Overwrite it with what the page shows?"),
          ui::BoxIcon::None, ui::BoxButtons::OverwriteReloadCancel};
}

const ui::BoxContent kSaveQuestion{QStringLiteral("Confirm"), QStringLiteral("Save this Race?"),
                                   ui::BoxIcon::None, ui::BoxButtons::YesNo};

// North race 1 with values "%.5f" cannot show exactly: the start, row 1 and
// row 51, and a gold threshold of 1:30.5.
void InstallUnroundedRace(const testing_support::GameFolder& game) {
  testing_support::InstallMod(game);
  moddata::RaceTables tables;  // written whole: the race as it is here and nothing else
  moddata::RaceSetTables& north = tables.Of(moddata::RaceSet::North);
  north.start.x[0] = 1234.567891f;
  north.start.z[0] = 33.683678f;
  north.checkpointsA.x[0] = -1567.3f;
  north.checkpointsA.y[0] = 0.000004f;
  north.checkpointsA.z[0] = 12.345678f;
  north.carsA[0] = 411;
  north.checkpointsB.x[0] = 2.2f;
  north.stats[0].thresholds = {90500, 120000, 150000};
  moddata::SaveRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
  game.Write("VTRACE\\N_Names.ans", "North 0\r\nNorth 1\r\n");
}

// Row r's X of a checkpoint file, 4 bytes at its place.
void WriteCheckpointX(const testing_support::GameFolder& game, const char* file, int row, float x) {
  std::string bytes = game.Exists(file) ? game.Read(file) : std::string(600, '\0');
  const auto value = std::bit_cast<std::uint32_t>(x);
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(4 * (row - 1) + i)] = static_cast<char>(value >> (8 * i));
  }
  game.Write(file, bytes);
}

class OneRace : public testing_support::PanelTest {
 protected:
  void SetUp() override {
    InstallUnroundedRace(game);
    ASSERT_NO_FATAL_FAILURE(Start());
    ShowPageOf(Find<QWidget>(kGrid));
  }

  // Types over a spin box's text as a user does.
  void TypeInBox(const QString& box, const QString& text) const {
    auto* spin = Find<QAbstractSpinBox>(box);
    ShowPageOf(spin);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
  }
  void PressIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    widget->setFocus();
    QTest::keyClick(widget, key, modifiers);
  }
  void PressIn(const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    PressIn(Find<QWidget>(name), key, modifiers);
  }
  // The texts the history steps through: a grid cell, a start edit, a
  // threshold box and the name.
  std::vector<QString> Texts() const {
    return {Cell(kGrid, 3, 2), Text(QStringLiteral("MaskEdit5")),
            Find<QSpinBox>(QStringLiteral("LMDSpinEdit3"))->text(),
            Text(QStringLiteral("MaskEdit1"))};
  }
  bool Unsaved() const { return form->TabSheet5->ShowsUnsavedChanges(); }
};

// Ctrl+Z and Ctrl+Y anywhere on the page or in the map step through one
// history, whichever field was typed in; a field's own undo is never a step.
TEST_F(OneRace, EveryFieldAndTheMapStepThroughOneHistory) {
  const std::vector<QString> loaded = {"0.00000", "0.00000", "2", "North 0"};
  ASSERT_EQ(Texts(), loaded);
  TypeCell(kGrid, 3, 2, QStringLiteral("31"));
  Type(QStringLiteral("MaskEdit5"), QStringLiteral("40"));
  TypeInBox(QStringLiteral("LMDSpinEdit3"), QStringLiteral("7"));
  Type(QStringLiteral("MaskEdit1"), QStringLiteral("Dock Run"));
  const std::vector<std::vector<QString>> steps = {
      loaded,
      {"31", "0.00000", "2", "North 0"},
      {"31", "40", "2", "North 0"},
      {"31", "40", "7", "North 0"},
      {"31", "40", "7", "Dock Run"},
  };
  ASSERT_EQ(Texts(), steps[4]);

  // Each undo pressed in another field than the one it takes back.
  const QString undoIn[] = {kGrid, QStringLiteral("MaskEdit4"), QStringLiteral("MaskEdit1"),
                            QStringLiteral("LMDSpinEdit3")};
  for (int step = 3; step >= 0; --step) {
    PressIn(undoIn[3 - step], Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), steps[static_cast<std::size_t>(step)]) << "undo to step " << step;
  }
  EXPECT_FALSE(Unsaved());
  PressIn(QStringLiteral("MaskEdit1"), Qt::Key_Y, Qt::ControlModifier);
  PressIn(QStringLiteral("MaskEdit5"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Texts(), steps[2]);

  // In the map window too.
  Click(QStringLiteral("Button11"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Form2));
  QTest::keyClick(form->Form2, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Texts(), steps[1]);
  QTest::keyClick(form->Form2, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Texts(), steps[2]);
  form->Form2->hide();

  // Undo in the field just typed in takes the typing back, and the typing is
  // not done again by the next undo.
  Type(QStringLiteral("MaskEdit5"), QStringLiteral("55"));
  PressIn(QStringLiteral("MaskEdit5"), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit5")), "40");
  PressIn(kGrid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Texts(), steps[1]);
}

// Save writes the bytes of what was changed and keeps every other byte: a
// float "%.5f" cannot show, a threshold's part below one second, another
// race's name written meanwhile.
TEST_F(OneRace, SaveChangesOnlyTheBytesOfWhatWasChanged) {
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
  moddata::ExportRaceText(game.folder, tables, moddata::RaceSet::North, 0);
  const testing_support::FolderFiles before = testing_support::FilesOf(game);
  game.Write("VTRACE\\N_Names.ans", "North 0\r\nImported\r\n");  // vantorra, meanwhile

  TypeCell(kGrid, 3, 2, QStringLiteral("7"));
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  EXPECT_EQ(dialogs.shown, std::vector{kSaveQuestion});

  std::string checkpoints = before.at("VTRACE/N_0_A.CHK");
  checkpoints.replace(200 + 200 + 4, 4, std::string("\0\0\xe0\x40", 4));  // Z of row 2: 7.0f
  EXPECT_EQ(game.Read("VTRACE\\N_0_A.CHK"), checkpoints);
  for (const char* same : {"VTRACE/START_N.DAT", "VTRACE/START_S.DAT", "VTRACE/N_0_B.CHK",
                           "VTRACE/N_0_A.CAR", "VTRACE/N_0_B.CAR", "VTRACE/N_0.STA"}) {
    EXPECT_EQ(testing_support::FilesOf(game).at(same), before.at(same)) << same;
  }
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"), "North 0\r\nImported\r\n");
  const QStringList linesBefore =
      QString::fromStdString(before.at("VTRACE/N_0.txt")).split(QStringLiteral("\r\n"));
  const QStringList linesAfter =
      QString::fromStdString(game.Read("VTRACE\\N_0.txt")).split(QStringLiteral("\r\n"));
  ASSERT_EQ(linesAfter.size(), linesBefore.size());
  int changed = 0;
  for (qsizetype i = 0; i < linesBefore.size(); ++i) changed += linesBefore[i] != linesAfter[i];
  EXPECT_EQ(changed, 1) << "the text file's line of row 2";
}

// Another writer changed the race since it was loaded: Save asks first, and
// each answer does what it says; a change to another race asks nothing.
TEST_F(OneRace, ASaveOverAChangeOnDiskAsksFirst) {
  struct Case {
    BoxAnswer answer;
    const char* rowFiveX;  // the grid after the answer
    const char* rowTwoZ;
    float rowFiveOnDisk;  // what the file then holds
    bool unsaved;
  };
  const Case cases[] = {
      {BoxAnswer::Cancel, "0.00000", "7", 55.5f, true},
      {BoxAnswer::Overwrite, "0.00000", "7", 0.0f, false},
      {BoxAnswer::Reload, "55.50000", "0.00000", 55.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    InstallUnroundedRace(game);
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeCell(kGrid, 3, 2, QStringLiteral("7"));
    WriteCheckpointX(game, "VTRACE\\N_0_A.CHK", 5, 55.5f);
    WriteCheckpointX(game, "VTRACE\\N_1_A.CHK", 1, 9.5f);  // another race: no matter
    const testing_support::FolderFiles changed = testing_support::FilesOf(game);
    dialogs.shown.clear();
    dialogs.answers = {true};
    dialogs.changedOnDiskAnswers = {c.answer};
    Click(QStringLiteral("Button1"));
    EXPECT_EQ(dialogs.shown, (std::vector{kSaveQuestion, ChangedOnDiskQuestion("North race 1")}));
    EXPECT_EQ(Cell(kGrid, 1, 5), c.rowFiveX);
    EXPECT_EQ(Cell(kGrid, 3, 2), c.rowTwoZ);
    const std::string file = game.Read("VTRACE\\N_0_A.CHK");
    EXPECT_EQ(file.substr(16, 4), std::string(reinterpret_cast<const char*>(&c.rowFiveOnDisk), 4));
    if (c.answer != BoxAnswer::Overwrite) {
      EXPECT_EQ(testing_support::FilesOf(game), changed) << "nothing written";
    }
    EXPECT_EQ(Unsaved(), c.unsaved);
    if (c.answer == BoxAnswer::Reload) {
      PressIn(kGrid, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Cell(kGrid, 3, 2), "7") << "Undo takes the page back to what it showed";
    }
  }
}

// With nothing unsaved, a change on disk is offered, never forced on the page.
TEST_F(OneRace, AChangeOnDiskIsOfferedInABarWhileNothingIsUnsaved) {
  auto* bar = Find<QWidget>(QStringLiteral("TabSheet5"))
                  ->findChild<QWidget*>(QStringLiteral("RaceChangedBar"));
  ASSERT_NE(bar, nullptr);
  WriteCheckpointX(game, "VTRACE\\N_1_A.CHK", 1, 9.5f);  // another race's file
  QTest::qWait(600);
  EXPECT_FALSE(bar->isVisible());

  WriteCheckpointX(game, "VTRACE\\N_0_A.CHK", 5, 55.5f);
  game.Write("VTRACE\\N_Names.ans", "Renamed\r\nNorth 1\r\n");  // replaced by a rename elsewhere
  ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 1000));
  EXPECT_EQ(bar->findChild<QLabel*>()->text(), "North race 1 was changed on disk.");
  EXPECT_EQ(Cell(kGrid, 1, 5), "0.00000") << "the page changes only when asked";
  QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("RaceChangedReload")),
                    Qt::LeftButton);
  EXPECT_EQ(Cell(kGrid, 1, 5), "55.50000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit1")), "Renamed");
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(Unsaved());
  EXPECT_TRUE(dialogs.shown.empty());
}

// Every way the page's race would go asks about unsaved changes in any field;
// a Save that failed leaves them unsaved.
TEST_F(OneRace, EveryUnsavedFieldIsAskedAboutBeforeTheRaceGoes) {
  struct Edit {
    const char* field;
    std::function<void()> make;
  };
  const Edit edits[] = {
      {"a grid cell", [this] { TypeCell(kGrid, 4, 3, QStringLiteral("522")); }},
      {"a start edit", [this] { Type(QStringLiteral("MaskEdit6"), QStringLiteral("2")); }},
      {"a threshold box",
       [this] { TypeInBox(QStringLiteral("LMDSpinEdit6"), QStringLiteral("9")); }},
      {"the name", [this] { Type(QStringLiteral("MaskEdit1"), QStringLiteral("N")); }},
  };
  struct Going {
    const char* what;
    std::function<void()> go;
  };
  const Going goings[] = {
      {"a pick", [this] { PickRace(QStringLiteral("ComboBox1"), 2); }},
      {"closing the window", [this] { EXPECT_FALSE(form->close()); }},
      {"Reset Vantorra", [this] { Click(QStringLiteral("Button8")); }},
  };
  for (const Edit& edit : edits) {
    for (const Going& going : goings) {
      SCOPED_TRACE(std::string(edit.field) + ", " + going.what);
      ASSERT_NO_FATAL_FAILURE(Start());
      edit.make();
      dialogs.shown.clear();
      going.go();  // answered Cancel
      EXPECT_EQ(dialogs.shown, std::vector{UnsavedQuestion("North race 1")})
          << "and for Reset Vantorra, not its own warning";
      EXPECT_TRUE(Unsaved());
      EXPECT_TRUE(exitCodes.empty());
    }
  }

  // A Save refused by a file the game holds leaves the race unsaved.
  ASSERT_NO_FATAL_FAILURE(Start());
  TypeCell(kGrid, 1, 3, QStringLiteral("8"));
  {
    const testing_support::FileHeldByAnotherProcess held(game.PathOf("VTRACE\\N_0_B.CHK"));
    dialogs.answers = {true};
    Click(QStringLiteral("Button1"));
  }
  dialogs.shown.clear();
  PickRace(QStringLiteral("ComboBox1"), 2);
  EXPECT_EQ(dialogs.shown, std::vector{UnsavedQuestion("North race 1")});
}

// With "Open on race" unticked the map keeps what it drew; it then edits
// nothing until it draws the race as it is, and says why.
TEST_F(OneRace, AMapThatDrawsTheRaceAsItWasEditsNothing) {
  Click(QStringLiteral("Button11"));
  ui::TForm2* map = form->Form2;
  ASSERT_TRUE(QTest::qWaitForWindowActive(map));
  ASSERT_FALSE(FindChild<QToolButton>(*map, QStringLiteral("MapFollowRace"))->isChecked());
  auto* offer = FindChild<QToolButton>(*map, QStringLiteral("MapShowCurrentRace"));
  EXPECT_FALSE(offer->isVisible());

  TypeCell(kGrid, 4, 9, QStringLiteral("522"));  // moves no point: the plot is as good as new
  const moddata::RacePageContent carTyped = form->TabSheet5->Content();
  QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::ControlModifier, {40, 40});
  EXPECT_NE(form->TabSheet5->Content(), carTyped) << "the place went into the current row";
  EXPECT_FALSE(offer->isVisible());

  Type(QStringLiteral("MaskEdit4"), QStringLiteral("-100"));
  const moddata::RacePageContent typed = form->TabSheet5->Content();
  EXPECT_TRUE(offer->isVisible());
  EXPECT_EQ(offer->text(), "Show North race 1");
  QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::ControlModifier, {80, 80});
  EXPECT_EQ(form->TabSheet5->Content(), typed) << "refused";
  EXPECT_EQ(Text(QStringLiteral("MapPlotStop")),
            "The map shows North race 1 as it was before the last change: show it again to "
            "edit it here.");

  QTest::mouseClick(offer, Qt::LeftButton);
  EXPECT_FALSE(offer->isVisible());
  QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::ControlModifier, {80, 80});
  EXPECT_NE(form->TabSheet5->Content(), typed) << "drawn as it is: edited";
}

// SIGTERM (a logout, `kill`) ends the program at once; what was unsaved comes
// back at the next start for the folder, when the user wants it.
TEST_F(OneRace, UnsavedChangesOutliveASigterm) {
  TypeCell(kGrid, 2, 7, QStringLiteral("-44.5"));
  Type(QStringLiteral("MaskEdit1"), QStringLiteral("Night Run"));
  const moddata::RacePageContent typed = form->TabSheet5->Content();
  {
    const ui::TerminationGuard guard([this] { form->KeepUnsavedAndEnd(); });
    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !exitCodes.empty(); }, 2000));
  }
  EXPECT_EQ(exitCodes, std::vector{0});

  const auto filesBefore = testing_support::FilesOf(game);
  dialogs.answers = {true};
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(dialogs.shown,
            std::vector<ui::BoxContent>({{QStringLiteral("Confirm"),
                                          QStringLiteral("North race 1 has unsaved changes from "
                                                         "the last session.\r\nRestore them?"),
                                          ui::BoxIcon::None, ui::BoxButtons::YesNo}}));
  EXPECT_EQ(form->TabSheet5->Content(), typed);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit1")), "Night Run");
  EXPECT_TRUE(Unsaved());
  EXPECT_EQ(testing_support::FilesOf(game), filesBefore) << "restored, not saved";
  PressIn(kGrid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(kGrid, 2, 7), "0.00000") << "the restore is one step";

  dialogs.shown.clear();
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(dialogs.shown.empty()) << "offered once";
}

}  // namespace
