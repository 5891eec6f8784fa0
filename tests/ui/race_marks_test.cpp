#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "installed_mod.h"
#include "map_picture.h"
#include "moddata/races/race_files.h"
#include "panel_fixture.h"
#include "ui/Unit1.h"
#include "ui/designer/race_designer_page.h"
#include "ui/map/Unit2.h"

namespace {

using testing_support::FindChild;

// North race 1 stored with its start and rows 1 to 15 40 m apart on the blank
// map, in car 411 at Z 10, gold 1:00, silver 1:30, bronze 2:00: a race without a
// problem.
class RaceMarks : public testing_support::PanelTest {
 protected:
  RaceMarks() : PanelTest(Window::Active) {}

  void SetUp() override {
    testing_support::InstallMod(game);
    testing_support::WriteJpeg(game.PathOf("gtasa-blank-1.0.jpg"), 1200, 1000);
    moddata::RaceTables tables;
    moddata::RaceSetTables& north = tables.Of(moddata::RaceSet::North);
    moddata::LoadRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
    north.start.x[0] = -2900;
    north.start.y[0] = 2900;
    north.start.z[0] = 10;
    for (std::size_t i = 0; i < 15; ++i) {
      north.checkpointsA.x[i] = -2860 + 40 * static_cast<float>(i);
      north.checkpointsA.y[i] = 2900;
      north.checkpointsA.z[i] = 10;
      north.carsA[i] = 411;
    }
    moddata::RecordOfRace(north.stats, 0).thresholds = {60000, 90000, 120000};
    moddata::SaveRaceFiles(game.folder, tables, moddata::RaceSet::North, 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    grid = Find<QTableWidget>(QStringLiteral("StringGrid1"));
    ShowPageOf(grid);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Form2->HasPicture(); }));
    QApplication::processEvents();
  }

  QString Summary() const {
    QApplication::processEvents();  // the checks run once a burst of edits is over
    return Find<QLabel>(QStringLiteral("RaceProblems1"))->text();
  }
  // The colour behind a cell's text, at its top-left corner.
  QColor CellColour(int column, int row) const {
    QApplication::processEvents();
    QTableWidgetItem* item = grid->item(row - 1, column - 1);
    grid->scrollToItem(item);
    const QRect cell = grid->visualItemRect(item);
    return grid->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(2, 2));
  }
  // The tooltip the cell shows when the pointer rests on it.
  QString CellTip(int column, int row) const {
    QApplication::processEvents();
    QTableWidgetItem* item = grid->item(row - 1, column - 1);
    grid->scrollToItem(item);
    const QPoint at = grid->visualItemRect(item).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    return tip;
  }

  QTableWidget* grid = nullptr;
};

const QColor kStrong(255, 168, 168);
const QColor kPale(255, 236, 196);
const QColor kAfterFinish(226, 226, 226);

TEST_F(RaceMarks, ACarIdThatIsNoVehicleIsMarkedUntilUndone) {
  EXPECT_EQ(Summary(), "");
  const QColor plain = CellColour(4, 7);
  TypeCell(QStringLiteral("StringGrid1"), 4, 7, QStringLiteral("9999"));
  EXPECT_EQ(CellColour(4, 7), kStrong);
  EXPECT_EQ(CellTip(4, 7), "9999 is no vehicle id");
  EXPECT_EQ(CellColour(3, 7), plain) << "only the cell it concerns";
  EXPECT_EQ(CellTip(3, 7), "");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 4, 7), "9999") << "a mark changes no text";
  EXPECT_EQ(Summary(), "1 problem: row 7 car id");

  QTest::keySequence(grid, QKeySequence::Undo);
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 4, 7), "411");
  EXPECT_EQ(CellColour(4, 7), plain);
  EXPECT_EQ(CellTip(4, 7), "");
  EXPECT_EQ(Summary(), "");
}

TEST_F(RaceMarks, ARowWhoseXIs0EndsTheRaceAndGreysTheRowsAfterIt) {
  TypeCell(QStringLiteral("StringGrid1"), 1, 12, QStringLiteral("0"));
  grid->setCurrentCell(0, 3);  // away from the cells looked at: a selection hides their tint
  EXPECT_EQ(CellColour(1, 12), kPale);
  EXPECT_EQ(CellTip(1, 12), "X = 0 ends the race here: rows 13 to 15 after it are never driven");
  for (int row = 13; row <= 15; ++row) {
    for (int column = 1; column <= 4; ++column) {
      EXPECT_EQ(CellColour(column, row), kAfterFinish) << column << "," << row;
    }
    EXPECT_EQ(CellTip(2, row), "after the finish: row 12 has X = 0 and ends the race");
  }
  EXPECT_NE(CellColour(1, 16), kAfterFinish) << "row 16 holds no point";
  EXPECT_EQ(Summary(), "1 problem: row 12 ends the race");

  // A click on the line makes the row current.
  grid->setCurrentCell(0, 0);
  QTest::mouseClick(Find<QLabel>(QStringLiteral("RaceProblems1")), Qt::LeftButton);
  EXPECT_EQ(grid->currentRow(), 11);
  EXPECT_EQ(grid->currentColumn(), 0);
}

TEST_F(RaceMarks, TheStartAndThresholdsAreMarkedAsTheGridIs) {
  Type(QStringLiteral("MaskEdit4"), QStringLiteral("-3100"));
  auto* spin = Find<QSpinBox>(QStringLiteral("LMDSpinEdit1"));
  spin->setValue(2);  // gold 2:00 slower than silver 1:30
  EXPECT_EQ(Summary(), "2 problems: thresholds, start off the map");
  auto* startX = Find<QLineEdit>(QStringLiteral("MaskEdit4"));
  EXPECT_EQ(startX->palette().color(QPalette::Base), kPale);
  EXPECT_EQ(startX->toolTip(), "off the map picture");
  EXPECT_EQ(spin->palette().color(QPalette::Base), kPale);
  EXPECT_EQ(spin->toolTip(), "gold 2:00 is slower than silver 1:30");
  EXPECT_EQ(Find<QSpinBox>(QStringLiteral("LMDSpinEdit5"))->toolTip(), "") << "bronze is fine";

  // The line's click goes to the first: the gold minutes box.
  QTest::mouseClick(Find<QLabel>(QStringLiteral("RaceProblems1")), Qt::LeftButton);
  EXPECT_TRUE(spin->hasFocus());

  // Undone, the marks go.
  form->TabSheet5->Undo();
  form->TabSheet5->Undo();
  EXPECT_EQ(Summary(), "");
  EXPECT_EQ(startX->toolTip(), "");
  EXPECT_EQ(spin->toolTip(), "");
}

TEST_F(RaceMarks, ARacePickedOrLoadedIsCheckedAnew) {
  TypeCell(QStringLiteral("StringGrid1"), 4, 3, QStringLiteral("9999"));
  EXPECT_EQ(Summary(), "1 problem: row 3 car id");
  // Race 2, never designed, has nothing to check.
  dialogs.unsavedAnswers.push_back(ui::BoxAnswer::Discard);
  PickRace(QStringLiteral("ComboBox1"), 2);
  EXPECT_EQ(Summary(), "");
  EXPECT_EQ(CellTip(4, 3), "");
  // Back on race 1, as stored.
  PickRace(QStringLiteral("ComboBox1"), 1);
  EXPECT_EQ(Summary(), "");
  // A point the map places is checked as typing is: the start on row 1's spot.
  form->TabSheet5->SetPoint(0, {-2860, 2900});
  EXPECT_EQ(Summary(), "1 problem: row 1 on the point before");
  EXPECT_EQ(CellTip(1, 1), "on the same spot as the start");
}

}  // namespace
