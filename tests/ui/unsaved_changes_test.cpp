/*
 * Makes edits on the race pages and checks what stands between them and their loss: the question
 * shown before another race is picked or the window closes, and the mark in the title. The fixture
 * installs North races 1 and 2 with different numbers, so a cell tells which race is shown.
 * Answers are scripted in dialogs.answers and dialogs.unsavedAnswers before the step that asks,
 * dialogs.shown keeps the boxes that came up, and an unsaved question without a scripted answer
 * counts as Cancel. FilesOf() taken before and after a step shows whether it wrote anything.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "folder_files.h"
#include "installed_mod.h"
#include "moddata/races/race_files.h"
#include "moddata/store/snapshots.h"
#include "panel_fixture.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FilesOf;
using testing_support::Words;
using ui::BoxAnswer;

const QString kGrid = QStringLiteral("StringGrid1");
const QString kTitle = QStringLiteral("GTA San Andreas Vantorra");

// North race k + 1 with its start and row 1 at (10 k + 1, 10 k + 2, 10 k + 3).
void WriteNorthRace(const testing_support::GameFolder& game, int k) {
  // Loads race k, changes a few values and saves it back, so its other values stay as loaded. The
  // start table is indexed by race, the checkpoint table by row of the loaded race. For k = 1 the
  // base is 10, so start X and the X of row 1 are both 11, which the page shows as 11.00000.
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, moddata::RaceSet::North, k);
  moddata::RaceSetTables& north = tables.Of(moddata::RaceSet::North);
  const auto at = static_cast<std::size_t>(k);
  const float base = static_cast<float>(10 * k);
  north.start.x[at] = base + 1;
  north.checkpointsA.x[0] = base + 1;
  north.checkpointsA.y[0] = base + 2;
  north.checkpointsA.z[0] = base + 3;
  moddata::SaveRaceFiles(game.folder, tables, moddata::RaceSet::North, k);
}

// The North statistics file of races 1 to 5, record 0 (race 1) with stored
// thresholds and results, the others a pattern.
std::string StoredStats() {
  // The pattern fills the other records, so a write that strays past the first 60 bytes shows up
  // in a comparison.
  std::string stats = testing_support::PatternBytes(600, 7);
  stats.replace(
      0, 60,
      Words({90000, 120000, 150000, 3, 61000, 62000, 63000, 64000, 65000, 1, 1, 1, 0, 2500, 9}));
  return stats;
}

// Race 1 and race 2 of the North set told apart, and a mod as usual.
void InstallRaces(const testing_support::GameFolder& game) {
  testing_support::InstallMod(game);
  WriteNorthRace(game, 0);
  WriteNorthRace(game, 1);
  // Written last, so that saving the two races cannot leave other statistics in this file.
  game.Write("VTRACE\\N_0.STA", StoredStats());
}

ui::BoxContent UnsavedQuestion(const char* race) {
  return {QStringLiteral("Confirm"),
          QString::fromLatin1(race) +
              QStringLiteral(" has changes that are not saved.\r\nSave them first?"),
          ui::BoxIcon::None, ui::BoxButtons::SaveDiscardCancel};
}

class UnsavedChanges : public testing_support::PanelTest {
 protected:
  void SetUp() override {
    // The races must be in place before Start(), which loads race 1 into the page.
    InstallRaces(game);
    ASSERT_NO_FATAL_FAILURE(Start());
    ShowPageOf(Find<QWidget>(kGrid));
  }

  // The next race in the list, by the key a user presses on it.
  void PickNextRace(const char* selector = "ComboBox1") const {
    auto* races = Find<QComboBox>(QString::fromLatin1(selector));
    ShowPageOf(races);
    races->setFocus();
    QTest::keyClick(races, Qt::Key_Down);
  }
  int RaceShown(const char* selector = "ComboBox1") const {
    return Find<QComboBox>(QString::fromLatin1(selector))->currentIndex() + 1;
  }
  // The caption the window shows, with Qt's mark for unsaved changes resolved.
  QString Caption() const {
    QApplication::processEvents();  // the page looks once a burst of edits is over
    // form->windowTitle() would still hold the [*] placeholder; the native window's title has a *
    // or nothing in its place. windowHandle() is null until a native window exists, so this needs
    // a shown panel.
    return form->windowHandle()->title();
  }
  moddata::RacePageContent North() const { return form->TabSheet5->Content(); }
};

TEST_F(UnsavedChanges, PickingAnotherRaceAsksFirstAndCancelKeepsTheRaceAndItsHistory) {
  TypeCell(kGrid, 1, 1, QStringLiteral("999.5"));
  // Taken after the edit: equality later means the typed text survived the Cancel.
  const moddata::RacePageContent typed = North();
  const auto files = FilesOf(game);
  PickNextRace();
  EXPECT_EQ(dialogs.shown, std::vector{UnsavedQuestion("North race 1")});
  EXPECT_EQ(RaceShown(), 1) << "the list is back on the race shown";
  EXPECT_EQ(North(), typed);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit1")), "North 0");
  EXPECT_EQ(FilesOf(game), files);
  // Not reloaded: the history still holds the edit.
  QTest::keyClick(Find<QWidget>(kGrid), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(kGrid, 1, 1), "1.00000");
}

TEST_F(UnsavedChanges, DiscardShowsThePickedRaceAsAPickWithoutChangesDoes) {
  Type(QStringLiteral("MaskEdit1"), QStringLiteral("Renamed"));
  dialogs.unsavedAnswers = {BoxAnswer::Discard};
  PickNextRace();
  EXPECT_EQ(dialogs.shown, std::vector{UnsavedQuestion("North race 1")});
  EXPECT_EQ(RaceShown(), 2);
  EXPECT_EQ(Cell(kGrid, 1, 1), "11.00000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "11.00000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit1")), "North 1");
  EXPECT_EQ(Caption(), kTitle);
}

// What the box's Save writes is what the Save button writes for the same
// edits, with its one snapshot and without asking "Save this Race?" again.
TEST_F(UnsavedChanges, SaveInTheBoxWritesWhatTheSaveButtonWritesThenShowsThePick) {
  testing_support::Panel byButton(Window::Shown);
  InstallRaces(byButton.game);
  ASSERT_NO_FATAL_FAILURE(byButton.Start());
  // Both panels get the same edits, so differing files can come only from the way they were saved.
  const auto edit = [](const testing_support::Panel& panel) {
    panel.Type(QStringLiteral("MaskEdit1"), QStringLiteral("Hill Climb"));
    panel.Find<QSpinBox>(QStringLiteral("LMDSpinEdit1"))->setValue(4);
    panel.TypeCell(kGrid, 2, 57, QStringLiteral("-1567.3"));
  };
  edit(byButton);
  byButton.dialogs.answers = {true};
  byButton.Click(QStringLiteral("Button1"));

  edit(*this);
  dialogs.unsavedAnswers = {BoxAnswer::Save};
  PickNextRace();
  EXPECT_EQ(dialogs.shown, std::vector{UnsavedQuestion("North race 1")});
  EXPECT_EQ(FilesOf(game), FilesOf(byButton.game));
  const std::vector<moddata::Snapshot> snapshots =
      moddata::SnapshotStore::ForGameFolder(game.root()).List();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots.front().command, "Save");
  EXPECT_EQ(RaceShown(), 2);
  EXPECT_EQ(Cell(kGrid, 1, 1), "11.00000");
  EXPECT_EQ(Caption(), kTitle);
}

TEST_F(UnsavedChanges, ASaveInTheBoxThatIsRefusedKeepsTheRaceAndPointsAtTheText) {
  TypeCell(kGrid, 2, 57, QStringLiteral("y?"));
  const auto files = FilesOf(game);
  dialogs.unsavedAnswers = {BoxAnswer::Save};
  PickNextRace();
  EXPECT_EQ(dialogs.shown,
            (std::vector{UnsavedQuestion("North race 1"),
                         FakeDialogs::StandardError("'y?' is not a valid floating point value.")}));
  EXPECT_EQ(RaceShown(), 1);
  EXPECT_EQ(Cell(kGrid, 2, 57), "y?");
  auto* grid = Find<QTableWidget>(kGrid);
  // TypeCell counts columns and rows from 1, the table from 0: column 2, row 57 becomes column 1,
  // row 56.
  EXPECT_EQ(grid->currentRow(), 56);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(FilesOf(game), files);
}

TEST_F(UnsavedChanges, TheTitleMarksChangesAndTypingTheOldTextBackIsNone) {
  EXPECT_EQ(Caption(), kTitle);
  TypeCell(kGrid, 1, 1, QStringLiteral("999.5"));
  EXPECT_EQ(Caption(), kTitle + QStringLiteral("*"));
  TypeCell(kGrid, 1, 1, QStringLiteral("1.00000"));
  EXPECT_EQ(Caption(), kTitle);
  Type(QStringLiteral("MaskEdit10"), QStringLiteral("5"));  // the South page's start X
  EXPECT_EQ(Caption(), kTitle + QStringLiteral("*"));
  Type(QStringLiteral("MaskEdit10"), QStringLiteral("0.00000"));
  EXPECT_EQ(Caption(), kTitle);

  // The edits above were typed back to the old text, so this pick finds nothing unsaved and asks
  // nothing.
  PickNextRace();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(RaceShown(), 2);

  // A save makes what the page shows its saved content again.
  TypeCell(kGrid, 3, 2, QStringLiteral("7"));
  EXPECT_EQ(Caption(), kTitle + QStringLiteral("*"));
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  EXPECT_EQ(Caption(), kTitle);
}

TEST_F(UnsavedChanges, ClosingAsksPageByPageAndCancelOrARefusedSaveKeepsTheWindow) {
  TypeCell(kGrid, 1, 3, QStringLiteral("abc"));
  Type(QStringLiteral("MaskEdit11"), QStringLiteral("6"));  // the South page's start Y
  auto* pages = Find<QTabWidget>(QStringLiteral("PageControl1"));
  // Neither race page is in front now, so the check below sees the page asked about being brought
  // forward.
  ShowPageOf(Find<QWidget>(QStringLiteral("TabSheet3")));

  EXPECT_FALSE(form->close());  // Cancel, unscripted
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(dialogs.shown, std::vector{UnsavedQuestion("North race 1")});
  EXPECT_EQ(pages->currentWidget(), form->TabSheet5) << "the page asked about comes forward";

  dialogs.shown.clear();
  dialogs.unsavedAnswers = {BoxAnswer::Save};
  // The refused save ends the closing at once, so the South page, also changed, is not asked
  // about.
  EXPECT_FALSE(form->close());
  EXPECT_EQ(
      dialogs.shown,
      (std::vector{UnsavedQuestion("North race 1"),
                   FakeDialogs::StandardError("'abc' is not a valid floating point value.")}));

  dialogs.shown.clear();
  dialogs.unsavedAnswers = {BoxAnswer::Discard, BoxAnswer::Cancel};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(dialogs.shown,
            (std::vector{UnsavedQuestion("North race 1"), UnsavedQuestion("South race 1")}));
  EXPECT_EQ(pages->currentWidget(), form->TabSheet6);

  dialogs.shown.clear();
  dialogs.unsavedAnswers = {BoxAnswer::Discard, BoxAnswer::Discard};
  EXPECT_TRUE(form->close());
  // Two boxes are expected again: the Discard given for North in the last round took nothing away,
  // because South's Cancel kept the window.
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// The tables take a race only when it is saved, so Reset Stats, which writes
// them, keeps the stored thresholds whatever the page shows unsaved.
TEST_F(UnsavedChanges, ResetStatsWritesTheStoredThresholdsNotTheUnsavedOnes) {
  game.Write("VTRACE\\import.txt", "GSB: 1000 2000 3000\r\n");
  struct Case {
    const char* what;
    std::function<void()> leaveUnsaved;
  };
  const Case cases[] = {
      {"a refused Save",
       [this] {
         Find<QSpinBox>(QStringLiteral("LMDSpinEdit1"))->setValue(5);
         TypeCell(kGrid, 2, 57, QStringLiteral("y?"));
         dialogs.answers = {true};
         Click(QStringLiteral("Button1"));
         ASSERT_EQ(dialogs.shown.back(),
                   FakeDialogs::StandardError("'y?' is not a valid floating point value."));
       }},
      {"Load txt",
       [this] {
         dialogs.chosenFiles = {PathOf("VTRACE\\import.txt")};
         Click(QStringLiteral("Button5"));
         // Shows that the import reached the page; otherwise the reset below would prove nothing
         // about unsaved thresholds.
         ASSERT_EQ(Find<QSpinBox>(QStringLiteral("LMDSpinEdit2"))->value(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has cleared the results in this file, so it is written afresh, and the panel
    // started again to load it.
    game.Write("VTRACE\\N_0.STA", StoredStats());
    ASSERT_NO_FATAL_FAILURE(Start());
    c.leaveUnsaved();
    dialogs.answers = {true};
    Click(QStringLiteral("Button3"));
    std::string expected = StoredStats();
    // A record is 15 words of four bytes. The first three, bytes 0 to 11, are the thresholds
    // 90000, 120000 and 150000 and must stay; the other twelve, 48 bytes from byte 12, are the
    // results and become zero. An unsaved threshold written by mistake would change the first 12
    // bytes.
    expected.replace(12, 48, std::string(48, '\0'));  // the results of race 1 cleared
    EXPECT_EQ(game.Read("VTRACE\\N_0.STA"), expected);
  }
}

}  // namespace
