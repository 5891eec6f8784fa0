/*
 * Tests editing in the checkpoint grid of the race page by sending real mouse and key events and
 * comparing the page's whole content with an expected copy. A test starts the panel on a race with
 * a known number of used rows, takes the content at that moment as its baseline, changes the copy
 * the way the edit should, and compares. Since a row's texts follow from its number, a moved row
 * can be recognised by its values. Comparing whole pages also catches edits that touch cells they
 * should leave alone. Clipboard, focus and queued answers for message boxes carry over from one
 * step to the next, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "installed_mod.h"
#include "moddata/files/number_text.h"
#include "moddata/races/checkpoint_edits.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_page_content.h"
#include "panel_fixture.h"
#include "ui/designer/race_designer_page.h"

namespace {

using moddata::RacePageContent;
using testing_support::FakeDialogs;

const QString kGrid = QStringLiteral("StringGrid1");

// Race 1 of the North set with rows 1..usedRows at (r, -r, r / 2) and car 400 + r.
void WriteNorthRace1(const testing_support::GameFolder& game, int usedRows) {
  // Rows past usedRows keep the tables' default values, which the grid shows as kUnused.
  moddata::RaceTables tables;
  moddata::RaceSetTables& north = tables.Of(moddata::RaceSet::North);
  for (int row = 1; row <= usedRows; ++row) {
    // Each race is stored as two tables of 50, so rows 51 to 100 start again at index 0 of the B
    // tables: row 51 gives (51 - 1) % 50 = 0 and car 451.
    const auto i = static_cast<std::size_t>((row - 1) % 50);
    moddata::PositionTable& positions = row <= 50 ? north.checkpointsA : north.checkpointsB;
    positions.x[i] = static_cast<float>(row);
    positions.y[i] = static_cast<float>(-row);
    positions.z[i] = static_cast<float>(row) / 2;
    (row <= 50 ? north.carsA : north.carsB)[i] = 400 + row;
  }
  moddata::SaveRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
}

// What row r of that race shows.
moddata::CheckpointCells Written(int row) {
  // Goes through the same formatter as the page, so the texts match exactly: row 7 is "7.00000",
  // "-7.00000", "3.50000" and "407".
  return {moddata::FormatCoordinate(static_cast<float>(row)),
          moddata::FormatCoordinate(static_cast<float>(-row)),
          moddata::FormatCoordinate(static_cast<float>(row) / 2), std::to_string(400 + row)};
}
const moddata::CheckpointCells kUnused{"0.00000", "0.00000", "0.00000", "0"};

// Fixture that puts a panel on race 1 and offers the user's gestures on its grid. Rows and columns
// passed to ClickCell and Row count from 1 as on screen, while the grid's own calls, such as
// currentRow and Selected, count from 0. StartOn must run before any other helper, since it sets
// the grid pointer they use. Wrap it in ASSERT_NO_FATAL_FAILURE, or a failed start would let the
// test go on.
class GridEditing : public testing_support::PanelTest {
 protected:
  void StartOn(int usedRows) {
    testing_support::InstallMod(game);
    // The race files have to be on disk before Start, so that the page comes up showing them.
    WriteNorthRace1(game, usedRows);
    ASSERT_NO_FATAL_FAILURE(Start());
    grid = Find<QTableWidget>(kGrid);
    ShowPageOf(grid);
    before = Page();
  }

  RacePageContent Page() const { return form->TabSheet5->Content(); }
  // Returns a reference into the page passed in, so assigning to it edits the expected copy and
  // not the form.
  moddata::CheckpointCells& Row(RacePageContent& page, int row) const {
    return page.checkpoints[static_cast<std::size_t>(row - 1)];
  }

  void ClickCell(int row, int column, Qt::KeyboardModifiers modifiers = {}) const {
    QTableWidgetItem* item = grid->item(row - 1, column - 1);
    // Scrolling comes first because the click position is taken in viewport coordinates; a row out
    // of view, such as 100, could not be hit otherwise.
    grid->scrollToItem(item);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      grid->visualItemRect(item).center());
  }
  // A key as the user presses it: to whatever has the focus.
  static void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  // The menu runs its own event loop: the entry is clicked from within it.
  void PickFromContextMenu(const QString& entry) const {
    bool picked = false;
    // Capturing locals by reference works because sendEvent below does not return until the menu
    // has closed, so the lambda runs while they still exist.
    QTimer::singleShot(0, grid, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        if (action->text() == entry) {
          picked = true;
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          return;
        }
      }
      // An entry that is not found must still end the menu's event loop, or the test would hang;
      // picked stays false and the check below reports it.
      menu->close();
    });
    // The menu opens on the current cell, so a test has to click a cell first; without a current
    // item there is no rectangle to aim at.
    const QPoint at = grid->visualItemRect(grid->currentItem()).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    EXPECT_TRUE(picked) << "no menu entry " << entry.toStdString();
  }
  QTableWidgetSelectionRange Selected() const {
    const auto ranges = grid->selectedRanges();
    // Anything but a single block gives an empty range, whose rows and columns are negative and so
    // fail the comparisons with real ones.
    return ranges.size() == 1 ? ranges.front() : QTableWidgetSelectionRange();
  }

  QTableWidget* grid = nullptr;
  RacePageContent before;  // the page as started
};

TEST_F(GridEditing, ACopiedBlockIsTabSeparatedTextAndPastesThereAndNowhereElse) {
  ASSERT_NO_FATAL_FAILURE(StartOn(100));
  ClickCell(2, 1);
  ClickCell(4, 2, Qt::ShiftModifier);
  Press(Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied, "2.00000\t-2.00000\n3.00000\t-3.00000\n4.00000\t-4.00000\n");

  // Pasting from column 2 shifts the two copied columns one to the right: row 10 gets y "2.00000"
  // and z "-2.00000" from row 2, and keeps its own x and car id.
  ClickCell(10, 2);
  Press(Qt::Key_V, Qt::ControlModifier);
  RacePageContent expected = before;
  for (int i = 0; i < 3; ++i) {
    Row(expected, 10 + i).y = Written(2 + i).x;
    Row(expected, 10 + i).z = Written(2 + i).y;
  }
  EXPECT_EQ(Page(), expected);
  // The selection then covers what was pasted, rows 10 to 12 and columns 2 to 3, counted here from
  // 0.
  EXPECT_EQ(Selected().topRow(), 9);
  EXPECT_EQ(Selected().bottomRow(), 11);
  EXPECT_EQ(Selected().leftColumn(), 1);
  EXPECT_EQ(Selected().rightColumn(), 2);

  // Copied again, the block reads as it was.
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
}

TEST_F(GridEditing, APasteStopsAtRow100AndTheCarIdColumn) {
  ASSERT_NO_FATAL_FAILURE(StartOn(100));
  QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9\n"));
  ClickCell(99, 3);
  Press(Qt::Key_V, Qt::ControlModifier);
  RacePageContent expected = before;
  Row(expected, 99).z = "1";
  Row(expected, 99).carId = "2";
  Row(expected, 100).z = "4";
  Row(expected, 100).carId = "5";
  EXPECT_EQ(Page(), expected);
}

TEST_F(GridEditing, PastedRaceTextLinesFillAllFourColumns) {
  ASSERT_NO_FATAL_FAILURE(StartOn(10));
  QGuiApplication::clipboard()->setText(
      QStringLiteral("XYZC: -1.500000 2.500000 3.000000 401\r\nXYZC: 4.0 5.0 6.0 402\r\n"));
  ClickCell(5, 1);
  Press(Qt::Key_V, Qt::ControlModifier);
  // The label is left out and the numbers keep their spelling: "4.0" is not turned into "4.00000".
  RacePageContent expected = before;
  Row(expected, 5) = {"-1.500000", "2.500000", "3.000000", "401"};
  Row(expected, 6) = {"4.0", "5.0", "6.0", "402"};
  EXPECT_EQ(Page(), expected);
}

// The cell's editor is open on every current cell: a point copied from the map
// or a race text still fills the row, while one number is the editor's paste.
TEST_F(GridEditing, APointPastedIntoAnOpenCellEditorFillsItsRow) {
  ASSERT_NO_FATAL_FAILURE(StartOn(10));
  struct Case {
    const char* clipboard;
    int row;
    moddata::CheckpointCells cells;
  };
  // Cells the clipboard has no number for keep their texts. Two numbers replace x and y of row 3
  // and leave z "1.50000" and car 403; one number replaces only x of row 7.
  const Case cases[] = {
      {"1626.00000 1042.00000", 3, {"1626.00000", "1042.00000", "1.50000", "403"}},
      {"XYZC: 1.0 2.0 3.0 411", 5, {"1.0", "2.0", "3.0", "411"}},
      {"12.5", 7, {"12.5", "-7.00000", "3.50000", "407"}},
  };
  // Carried through the loop without a reset, so every case also checks that the rows of earlier
  // cases stay as they were.
  RacePageContent expected = before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    ClickCell(c.row, 1);
    ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr) << "the editor is open";
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_Return);
    QApplication::processEvents();  // the editor's text is taken in a queued call
    Row(expected, c.row) = c.cells;
    EXPECT_EQ(Page(), expected);
  }
}

TEST_F(GridEditing, InsertMovesTheRowsDownAfterAskingWhenRow100IsUsed) {
  ASSERT_NO_FATAL_FAILURE(StartOn(100));
  ClickCell(10, 2);
  // Ctrl+Plus on a full grid asks first, and each press takes an answer; the first is a No.
  dialogs.answers = {false};
  Press(Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown.front().title, "Confirm");
  EXPECT_EQ(dialogs.shown.front().text,
            "Row 100 holds a checkpoint, which inserting a row drops.\r\nInsert a row all the "
            "same?");
  EXPECT_EQ(Page(), before) << "No changes nothing";

  dialogs.answers = {true};
  Press(Qt::Key_Plus, Qt::ControlModifier);
  RacePageContent expected = before;
  Row(expected, 10) = {};
  // Row 11 takes what row 10 held and so on up to row 100, which takes row 99; the old row 100 is
  // lost, as the question said.
  for (int row = 11; row <= 100; ++row) Row(expected, row) = Written(row - 1);
  EXPECT_EQ(Page(), expected);
  EXPECT_EQ(grid->currentRow(), 9);

  // With row 100 unused nothing is asked.
  dialogs.shown.clear();
  ClickCell(100, 1);
  Press(Qt::Key_Delete, Qt::ControlModifier);  // not a key of the grid's
  // Row 100 is in use again after the insert, so it is deleted to free it. The list of shown boxes
  // was cleared before that, so the check below covers the delete as well as the insert.
  Press(Qt::Key_Minus, Qt::ControlModifier);
  ClickCell(3, 1);
  Press(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GridEditing, DeleteMovesTheRowsUpAndLeavesUnusedRowsAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(StartOn(100));
  ClickCell(10, 1);
  ClickCell(12, 1, Qt::ShiftModifier);
  Press(Qt::Key_Minus, Qt::ControlModifier);
  RacePageContent expected = before;
  // With rows 10 to 12 gone, row 10 takes row 13 and row 97 takes row 100, which leaves the last
  // three rows to fill with unused ones.
  for (int row = 10; row <= 97; ++row) Row(expected, row) = Written(row + 3);
  for (int row = 98; row <= 100; ++row) Row(expected, row) = kUnused;
  EXPECT_EQ(Page(), expected);
}

TEST_F(GridEditing, ReverseRouteRunsTheRaceTheOtherWayInOneStep) {
  ASSERT_NO_FATAL_FAILURE(StartOn(7));
  Type(QStringLiteral("MaskEdit4"), QStringLiteral("-5.5"));
  ClickCell(3, 1);  // leaving the edit finishes it
  // Taken after the start was typed, because this is the state a single undo must return to; the
  // typed start is a step of its own and has to survive.
  const RacePageContent typed = Page();
  ASSERT_NO_FATAL_FAILURE(PickFromContextMenu(QStringLiteral("Reverse route")));
  RacePageContent expected = typed;
  const auto placeOf = [](const moddata::CheckpointCells& cells) {
    return std::array<std::string, 3>{cells.x, cells.y, cells.z};
  };
  // The route is the start followed by rows 1 to 7. Reversed, row 7 becomes the start, row r takes
  // the place of row 7 - r, and the old start ends up in row 7. Car ids stay with their row
  // numbers: row 2 gets the place of row 5 but keeps car 402.
  expected.start = placeOf(Written(7));
  for (int row = 1; row <= 6; ++row) {
    const moddata::CheckpointCells place = Written(7 - row);
    Row(expected, row) = {place.x, place.y, place.z, Written(row).carId};
  }
  Row(expected, 7) = {typed.start[0], typed.start[1], typed.start[2], Written(7).carId};
  EXPECT_EQ(Page(), expected);
  form->activateWindow();  // as the click into it would, after the menu
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ClickCell(3, 1);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Page(), typed) << "one step";
}

// Ctrl+D fills down as in spreadsheets, each fill one step: whole rows (picked
// by their numbers) take the first one's Z and car id, a block of cells its
// columns. Ctrl+D, once a key of Clear, clears nothing.
TEST_F(GridEditing, FillDownCopiesTheFirstSelectedRowDownTheSelection) {
  ASSERT_NO_FATAL_FAILURE(StartOn(10));
  QHeaderView* numbers = grid->verticalHeader();
  // Clicks the middle of a row's number in the header. Unlike ClickCell it does not scroll, so the
  // row has to be in view already.
  const auto clickRowNumber = [numbers](int row, Qt::KeyboardModifiers modifiers = {}) {
    const int middle =
        numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2;
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, modifiers,
                      {numbers->width() / 2, middle});
  };
  clickRowNumber(3);
  clickRowNumber(5, Qt::ShiftModifier);
  Press(Qt::Key_D, Qt::ControlModifier);
  RacePageContent expected = before;
  // Whole rows keep x and y, since the same place repeated would be no route: rows 4 and 5 only
  // take z "1.50000" and car 403 from row 3.
  for (int row = 4; row <= 5; ++row) {
    Row(expected, row).z = Written(3).z;
    Row(expected, row).carId = Written(3).carId;
  }
  EXPECT_EQ(Page(), expected);

  ClickCell(6, 1);
  ClickCell(8, 2, Qt::ShiftModifier);
  Press(Qt::Key_D, Qt::ControlModifier);
  for (int row = 7; row <= 8; ++row) {
    Row(expected, row).x = Written(6).x;
    Row(expected, row).y = Written(6).y;
  }
  EXPECT_EQ(Page(), expected);
  // Two fills need two undos, the block first and then the whole rows, to get back to the start.
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Page(), before) << "one step each";

  ClickCell(2, 4);
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Page(), before) << "a single cell has nothing below it to fill, nor is it cleared";
}

TEST_F(GridEditing, AnEditThatChangesNothingIsNoStepToUndo) {
  ASSERT_NO_FATAL_FAILURE(StartOn(0));
  ClickCell(1, 1);
  // With no rows used there is nothing to turn round, so the command runs but leaves the page
  // equal.
  ASSERT_NO_FATAL_FAILURE(PickFromContextMenu(QStringLiteral("Reverse route")));
  EXPECT_EQ(Page(), before);
  const QList<QAction*> actions = grid->actions();
  const auto undo = std::find_if(actions.begin(), actions.end(),
                                 [](QAction* action) { return action->text() == "Undo"; });
  // Stops the test when no such action exists, as the end iterator must not be dereferenced below.
  ASSERT_NE(undo, actions.end());
  EXPECT_FALSE((*undo)->isEnabled()) << "Undo would do nothing visible";
}

TEST_F(GridEditing, UndoAndRedoWalkBackAndForthThroughEveryStep) {
  ASSERT_NO_FATAL_FAILURE(StartOn(20));
  // Holds the page after each step, with the untouched page at index 0; undo walks the list
  // backwards and redo forwards.
  std::vector<RacePageContent> steps = {Page()};
  TypeCell(kGrid, 2, 4, QStringLiteral("12.5"));
  steps.push_back(Page());
  Type(QStringLiteral("MaskEdit4"), QStringLiteral("-100.25"));
  ClickCell(6, 1);  // leaving the edit finishes it
  steps.push_back(Page());
  QGuiApplication::clipboard()->setText(QStringLiteral("7\t8\n9\t10\n"));
  ClickCell(6, 1);
  Press(Qt::Key_V, Qt::ControlModifier);
  steps.push_back(Page());
  // Only about 20 rows are in use, so row 100 is free and the insert goes through without a
  // question that would need an answer here.
  Press(Qt::Key_Plus, Qt::ControlModifier);
  steps.push_back(Page());
  // Load txt of a file with other checkpoints: one step.
  game.Write("VTRACE\\import.txt",
             "60000 50000 40000\r\nSTART: 1.0 2.0 3.0\r\nXYZC: 5.0 6.0 7.0 410\r\n");
  dialogs.chosenFiles = {PathOf("VTRACE/import.txt")};
  Click(QStringLiteral("Button5"));
  steps.push_back(Page());
  for (std::size_t i = 1; i < steps.size(); ++i) {
    // Two equal neighbours would hide an undo that did nothing or went back too far, so each step
    // must have changed the page.
    ASSERT_NE(steps[i], steps[i - 1]) << "step " << i << " changed nothing";
  }

  // Press sends keys to the focused widget, so the grid is clicked before the undo keys are sent.
  ClickCell(30, 1);
  for (std::size_t i = steps.size() - 1; i > 0; --i) {
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Page(), steps[i - 1]) << "undo to step " << i - 1;
  }
  // One undo more than there are steps must leave the page alone.
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Page(), steps.front()) << "nothing before the first step";
  for (std::size_t i = 1; i < steps.size(); ++i) {
    // Both redo shortcuts get their turn: odd steps use Ctrl+Shift+Z, even ones Ctrl+Y.
    Press(i % 2 == 0 ? Qt::Key_Y : Qt::Key_Z,
          i % 2 == 0 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page(), steps[i]) << "redo to step " << i;
  }

  // Another race, its changes discarded: a fresh history.
  dialogs.unsavedAnswers = {ui::BoxAnswer::Discard};
  PickRace(QStringLiteral("ComboBox1"), 2);
  const RacePageContent race2 = Page();
  ClickCell(2, 1);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Page(), race2);
}

TEST_F(GridEditing, EnterAndTabMoveOnAsInASpreadsheet) {
  ASSERT_NO_FATAL_FAILURE(StartOn(20));
  ClickCell(5, 2);
  Press(Qt::Key_7);  // typing starts editing the current cell
  Press(Qt::Key_Return);
  QApplication::processEvents();  // the grid takes the text in a queued call
  // Cell and TypeCell take the column before the row, the other way round from ClickCell: this
  // reads column 2 of row 5.
  EXPECT_EQ(Cell(kGrid, 2, 5), "7");
  EXPECT_EQ(grid->currentRow(), 5) << "Enter moves down";
  EXPECT_EQ(grid->currentColumn(), 1);
  Press(Qt::Key_Tab);
  EXPECT_EQ(grid->currentRow(), 5);
  EXPECT_EQ(grid->currentColumn(), 2) << "Tab moves right";
  // Escape first closes the cell's editor, so that the Return after it reaches the grid with no
  // edit to finish.
  Press(Qt::Key_Escape);
  Press(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentRow(), 6) << "Enter without an edit moves down too";
}

TEST_F(GridEditing, ARefusedSavePutsTheCursorOnTheTextThatStoppedIt) {
  ASSERT_NO_FATAL_FAILURE(StartOn(20));
  TypeCell(kGrid, 2, 57, QStringLiteral("1,5"));
  // Moves the cursor away from row 57, so that finding it there afterwards can only be the work of
  // the refused save.
  ClickCell(3, 1);
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  // Two boxes: the question answered with yes, then the error that names the text.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown.back(),
            FakeDialogs::StandardError("'1,5' is not a valid floating point value."));
  EXPECT_EQ(grid->currentRow(), 56);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_TRUE(grid->currentItem()->isSelected());
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualItemRect(grid->currentItem())))
      << "scrolled into view";

  // Row 57 still holds its bad text, so this also shows that the start is checked before the grid:
  // the cursor goes to the start's field, with the text selected for retyping.
  Type(QStringLiteral("MaskEdit6"), QStringLiteral("z?"));
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  auto* startZ = Find<QLineEdit>(QStringLiteral("MaskEdit6"));
  EXPECT_EQ(QApplication::focusWidget(), startZ);
  EXPECT_EQ(startZ->selectedText(), "z?");
}

TEST_F(GridEditing, AGrownWindowShowsMoreGridRowsAndNothingElseMoves) {
  ASSERT_NO_FATAL_FAILURE(StartOn(100));
  const QRect gridAt = grid->geometry();
  const QRect saveAt = Find<QWidget>(QStringLiteral("Button1"))->geometry();
  const int rowsInView = grid->rowAt(grid->viewport()->height() - 1);
  form->resize(form->width() + 100, form->height() + 240);
  QApplication::processEvents();
  // The grid takes up all of the added size, 100 wide and 240 high, with its top left corner in
  // place.
  EXPECT_EQ(grid->geometry(), gridAt.adjusted(0, 0, 100, 240));
  EXPECT_EQ(Find<QWidget>(QStringLiteral("Button1"))->geometry(), saveAt);
  // Nine more rows in 240 pixels holds as long as a row is no higher than about 26 pixels.
  EXPECT_GE(grid->rowAt(grid->viewport()->height() - 1), rowsInView + 9);

  // Asks for less than the minimum size, which the window does not go below.
  form->resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(form->size(), QSize(569, 554)) << "never smaller than designed";
}

// Whatever way the texts came, Save writes what the grid shows.
TEST_F(GridEditing, SaveAfterTheseEditsWritesWhatTypingTheTextsWouldHave) {
  ASSERT_NO_FATAL_FAILURE(StartOn(100));
  QGuiApplication::clipboard()->setText(QStringLiteral("-1.5\t2.25\n3\t4\n"));
  ClickCell(40, 1);
  Press(Qt::Key_V, Qt::ControlModifier);
  ClickCell(97, 1);
  dialogs.answers = {true};
  // Row 100 is used, so the insert needs the yes above. Old rows 97 to 99 move to 98 to 100, and
  // the old row 100 is dropped.
  Press(Qt::Key_Plus, Qt::ControlModifier);
  TypeCell(kGrid, 1, 97, QStringLiteral("8"));
  TypeCell(kGrid, 2, 97, QStringLiteral("9"));
  TypeCell(kGrid, 3, 97, QStringLiteral("10"));
  TypeCell(kGrid, 4, 97, QStringLiteral("411"));
  ClickCell(99, 1);
  // Row 99 holds old row 98 by now. Deleting it brings old row 99 back to its own number and
  // leaves row 100 unused, so the saved race has a changed end as well as changed middle rows.
  Press(Qt::Key_Minus, Qt::ControlModifier);
  const RacePageContent edited = Page();
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  const std::vector<std::string> files = {"VTRACE/N_0_A.CHK",   "VTRACE/N_0_B.CHK",
                                          "VTRACE/N_0_A.CAR",   "VTRACE/N_0_B.CAR",
                                          "VTRACE/START_N.DAT", "VTRACE/N_0.txt"};
  std::vector<std::string> saved;
  for (const std::string& file : files) saved.push_back(game.Read(file));

  // The same race in a fresh folder, each changed text typed by hand.
  testing_support::Panel byHand;
  testing_support::InstallMod(byHand.game);
  WriteNorthRace1(byHand.game, 100);
  ASSERT_NO_FATAL_FAILURE(byHand.Start());
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    for (int column = 1; column <= 4; ++column) {
      const std::string& text = moddata::CellText(edited, row, column);
      // Only texts that differ from the starting page are typed; the rest already match, as both
      // panels began with the same race.
      if (text != moddata::CellText(before, row, column)) {
        byHand.TypeCell(kGrid, column, row, QString::fromStdString(text));
      }
    }
  }
  // The pages must agree before saving, so that a difference between the files below can only come
  // from the save.
  ASSERT_EQ(byHand.form->TabSheet5->Content(), edited);
  byHand.dialogs.answers = {true};
  byHand.Click(QStringLiteral("Button1"));
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Compares the whole contents, so even a number written in another form would show up.
    EXPECT_EQ(byHand.game.Read(files[i]), saved[i]) << files[i];
  }
}

}  // namespace
