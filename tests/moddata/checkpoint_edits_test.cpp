#include "moddata/races/checkpoint_edits.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "moddata/races/text_table.h"

namespace {

using moddata::CellBlock;
using moddata::RacePageContent;
using moddata::TextTable;

// Row r holds "xr", "yr", "zr", "cr" for r up to `usedUpTo`, the unused-row texts after it.
RacePageContent Page(int usedUpTo) {
  RacePageContent page;
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    const std::string n = std::to_string(row);
    page.checkpoints[static_cast<std::size_t>(row - 1)] =
        row <= usedUpTo ? moddata::CheckpointCells{n + ".5", "y" + n, "z" + n, "c" + n}
                        : moddata::CheckpointCells{"0.00000", "0.00000", "0.00000", "0"};
  }
  return page;
}

std::string X(const RacePageContent& page, int row) {
  return moddata::CellText(page, row, 1);
}

TEST(TextTable, ReadsWhatSpreadsheetsAndTextEditorsPutOnTheClipboard) {
  struct Case {
    const char* what;
    const char* text;
    TextTable table;
  };
  const Case cases[] = {
      {"tabs and LF", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
      {"CR LF, no last line end", "1\t2\r\n3\t4", {{"1", "2"}, {"3", "4"}}},
      {"empty cells kept between tabs", "\t2\t\n", {{"", "2", ""}}},
      {"runs of blanks", "  1.5   -2 \n3 4\n", {{"1.5", "-2"}, {"3", "4"}}},
      {"semicolons", "1;2; 3\n", {{"1", "2", "3"}}},
      {"race text lines",
       "XYZC: -1.500000 2.000000 3.000000 400\r\n",
       {{"-1.500000", "2.000000", "3.000000", "400"}}},
      {"one cell", "12.5", {{"12.5"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(moddata::ParseTable(c.text), c.table);
  }
  const TextTable table = {{"-1.5", "", "3"}, {"x y", "5;6", "7"}};
  EXPECT_EQ(moddata::FormatTable(table), "-1.5\t\t3\nx y\t5;6\t7\n");
  EXPECT_EQ(moddata::ParseTable(moddata::FormatTable(table)), table) << "a copy pastes back";
}

// A point fills cells side by side even where a cell's editor is open.
TEST(TextTable, APointIsOneLineOfTwoToFourNumbers) {
  const std::pair<const char*, bool> cases[] = {
      {"1626.00000 1042.00000", true},      // Copy X, Y on the map
      {"1 2\n", true},                      // with its line end
      {"1;2;3", true},                      // semicolons
      {"1\t2\t3\t411", true},               // tabs
      {"XYZC: 1.0 2.0 3.0 411\r\n", true},  // a race text line
      {"12.5", false},                      // one number: the editor's own paste
      {"1 2 3 4 5", false},                 // too many
      {"1 x", false},                       // not all numbers
      {"12,5 7", false},                    // a comma is no decimal point
      {"1 2\n3 4\n", false},                // two lines: a block
      {"", false},
  };
  for (const auto& [text, point] : cases) {
    EXPECT_EQ(moddata::IsPointText(text), point) << text;
  }
}

TEST(CheckpointEdits, CopyAndPasteABlockClippedToTheGrid) {
  RacePageContent page = Page(100);
  EXPECT_EQ(moddata::CopyCells(page, {3, 2, 5, 3}),
            (TextTable{{"y3", "z3"}, {"y4", "z4"}, {"y5", "z5"}}));

  const TextTable block = {{"a", "b", "c"}, {"d", "e", "f"}};
  RacePageContent pasted = page;
  EXPECT_EQ(moddata::PasteCells(pasted, 10, 1, block), (CellBlock{10, 1, 11, 3}));
  RacePageContent expected = page;
  expected.checkpoints[9] = {"a", "b", "c", "c10"};
  expected.checkpoints[10] = {"d", "e", "f", "c11"};
  EXPECT_EQ(pasted.checkpoints, expected.checkpoints) << "there and nowhere else";

  // At row 100 and column 3 only what fits is written.
  pasted = page;
  EXPECT_EQ(moddata::PasteCells(pasted, 100, 3, block), (CellBlock{100, 3, 100, 4}));
  expected = page;
  expected.checkpoints[99] = {"100.5", "y100", "a", "b"};
  EXPECT_EQ(pasted.checkpoints, expected.checkpoints);
  EXPECT_EQ(moddata::PasteCells(pasted, 5, 1, {}), std::nullopt);

  moddata::ClearCells(pasted, {2, 1, 3, 2});
  EXPECT_EQ(pasted.checkpoints[1], (moddata::CheckpointCells{"", "", "z2", "c2"}));
  EXPECT_EQ(pasted.checkpoints[2], (moddata::CheckpointCells{"", "", "z3", "c3"}));
}

TEST(CheckpointEdits, InsertMovesTheRowsDownAndDropsRow100) {
  RacePageContent page = Page(100);
  moddata::InsertCheckpoint(page, 10);
  EXPECT_EQ(page.checkpoints[9], moddata::CheckpointCells{});
  EXPECT_EQ(X(page, 9), "9.5");
  EXPECT_EQ(X(page, 11), "10.5");
  EXPECT_EQ(X(page, 100), "99.5");
}

TEST(CheckpointEdits, InsertPlaceTakesZAndCarIdOfTheRowItPushesDown) {
  RacePageContent page = Page(100);
  moddata::InsertPlace(page, 10, "-12.50000", "7.00000");
  EXPECT_EQ(page.checkpoints[9], (moddata::CheckpointCells{"-12.50000", "7.00000", "z10", "c10"}));
  EXPECT_EQ(page.checkpoints[10], (moddata::CheckpointCells{"10.5", "y10", "z10", "c10"}));
  EXPECT_EQ(X(page, 9), "9.5");
  EXPECT_EQ(X(page, 100), "99.5");
}

TEST(CheckpointEdits, DeleteMovesTheRowsUpAndLeavesUnusedRowsAtTheEnd) {
  RacePageContent page = Page(100);
  moddata::DeleteCheckpoints(page, 10, 12);
  EXPECT_EQ(X(page, 9), "9.5");
  EXPECT_EQ(X(page, 10), "13.5");
  EXPECT_EQ(X(page, 97), "100.5");
  for (int row = 98; row <= 100; ++row) {
    EXPECT_EQ(page.checkpoints[static_cast<std::size_t>(row - 1)],
              (moddata::CheckpointCells{"0.00000", "0.00000", "0.00000", "0"}))
        << row;
  }
}

TEST(CheckpointEdits, ReverseRunsTheRaceTheOtherWay) {
  RacePageContent page = Page(7);
  page.start = {"s1", "s2", "s3"};
  moddata::ReverseRoute(page);
  EXPECT_EQ(page.start, (std::array<std::string, 3>{"7.5", "y7", "z7"}));
  for (int row = 1; row <= 6; ++row) {
    const std::string n = std::to_string(7 - row);
    EXPECT_EQ(page.checkpoints[static_cast<std::size_t>(row - 1)],
              (moddata::CheckpointCells{n + ".5", "y" + n, "z" + n, "c" + std::to_string(row)}))
        << row;
  }
  EXPECT_EQ(page.checkpoints[6], (moddata::CheckpointCells{"s1", "s2", "s3", "c7"}));
  EXPECT_EQ(X(page, 8), "0.00000");
  moddata::ReverseRoute(page);
  EXPECT_EQ(page.start, (std::array<std::string, 3>{"s1", "s2", "s3"})) << "twice is none";
  EXPECT_EQ(page.checkpoints, Page(7).checkpoints);

  // One row: it and the start change places. None: nothing changes.
  RacePageContent oneRow = Page(1);
  oneRow.start = {"s1", "s2", "s3"};
  moddata::ReverseRoute(oneRow);
  EXPECT_EQ(oneRow.start, (std::array<std::string, 3>{"1.5", "y1", "z1"}));
  EXPECT_EQ(oneRow.checkpoints[0], (moddata::CheckpointCells{"s1", "s2", "s3", "c1"}));
  RacePageContent empty = Page(0);
  empty.start = {"s1", "s2", "s3"};
  moddata::ReverseRoute(empty);
  EXPECT_EQ(empty.start, (std::array<std::string, 3>{"s1", "s2", "s3"}));
  EXPECT_EQ(empty.checkpoints, Page(0).checkpoints);
}

// Only the route driven is turned round: the rows after the finish (the last
// used row before the X = 0 that ends the race) stay where they are.
TEST(CheckpointEdits, ReverseLeavesTheRowsAfterTheFinishAsTheyAre) {
  RacePageContent page = Page(30);
  page.start = {"s1", "s2", "s3"};
  page.checkpoints[11].x = "0";  // row 12 ends the race: row 11 is the finish
  const RacePageContent before = page;
  moddata::ReverseRoute(page);
  EXPECT_EQ(page.start, (std::array<std::string, 3>{"11.5", "y11", "z11"}));
  EXPECT_EQ(page.checkpoints[0], (moddata::CheckpointCells{"10.5", "y10", "z10", "c1"}));
  EXPECT_EQ(page.checkpoints[10], (moddata::CheckpointCells{"s1", "s2", "s3", "c11"}));
  for (int row = 12; row <= moddata::kCheckpointsPerRace; ++row) {
    EXPECT_EQ(page.checkpoints[static_cast<std::size_t>(row - 1)],
              before.checkpoints[static_cast<std::size_t>(row - 1)])
        << row;
  }
  moddata::ReverseRoute(page);
  EXPECT_EQ(page, before) << "twice is none";

  // Rows still to be filled in before the row that ends the race are not driven.
  RacePageContent gap = Page(5);
  gap.start = {"s1", "s2", "s3"};
  gap.checkpoints[5].x = "";
  gap.checkpoints[6].x = "0";
  moddata::ReverseRoute(gap);
  EXPECT_EQ(gap.start, (std::array<std::string, 3>{"5.5", "y5", "z5"}));
  EXPECT_EQ(gap.checkpoints[4], (moddata::CheckpointCells{"s1", "s2", "s3", "c5"}));
  EXPECT_EQ(gap.checkpoints[5].x, "");
}

// Of whole rows only the Z and car id go down, so the points stay where they
// are; of a block, its columns; the first row and all outside stay.
TEST(CheckpointEdits, FillDownCopiesTheFirstRowOfTheSelectionDownIt) {
  const struct {
    const char* what;
    CellBlock block;
    std::vector<std::array<std::string, 4>> rows3to5;
  } cases[] = {
      {"whole rows 3-5",
       {3, 1, 5, 4},
       {{"3.5", "y3", "z3", "c3"}, {"4.5", "y4", "z3", "c3"}, {"5.5", "y5", "z3", "c3"}}},
      {"the car ids of rows 3-5",
       {3, 4, 5, 4},
       {{"3.5", "y3", "z3", "c3"}, {"4.5", "y4", "z4", "c3"}, {"5.5", "y5", "z5", "c3"}}},
      {"X and Y of rows 3-4",
       {3, 1, 4, 2},
       {{"3.5", "y3", "z3", "c3"}, {"3.5", "y3", "z4", "c4"}, {"5.5", "y5", "z5", "c5"}}},
      {"one row",
       {3, 1, 3, 4},
       {{"3.5", "y3", "z3", "c3"}, {"4.5", "y4", "z4", "c4"}, {"5.5", "y5", "z5", "c5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RacePageContent page = Page(6);
    moddata::FillDown(page, c.block);
    for (int row = 3; row <= 5; ++row) {
      const auto& want = c.rows3to5[static_cast<std::size_t>(row - 3)];
      EXPECT_EQ(page.checkpoints[static_cast<std::size_t>(row - 1)],
                (moddata::CheckpointCells{want[0], want[1], want[2], want[3]}))
          << row;
    }
    EXPECT_EQ(page.checkpoints[5], Page(6).checkpoints[5]);
    EXPECT_EQ(page.checkpoints[1], Page(6).checkpoints[1]);
  }
}

// A point placed into a row that holds nothing takes the height and vehicle of
// the row before it (row 1 the start's height); a row holding anything keeps
// its own, and the start takes only X and Y.
TEST(CheckpointEdits, APlacedPointTakesTheZAndCarIdOfTheRowBeforeIntoAnEmptyRow) {
  RacePageContent page = Page(3);
  page.start = {"s1", "s2", "12.5"};
  page.checkpoints[4] = {"", "", "", ""};  // row 5: emptied
  moddata::PlacePoint(page, 4, "40.5", "y40");
  EXPECT_EQ(page.checkpoints[3], (moddata::CheckpointCells{"40.5", "y40", "z3", "c3"}));
  moddata::PlacePoint(page, 5, "50.5", "y50");
  EXPECT_EQ(page.checkpoints[4], (moddata::CheckpointCells{"50.5", "y50", "z3", "c3"}));
  moddata::PlacePoint(page, 2, "20.5", "y20");
  EXPECT_EQ(page.checkpoints[1], (moddata::CheckpointCells{"20.5", "y20", "z2", "c2"}))
      << "a row in use keeps its Z and car id";
  page.checkpoints[7] = {"0.00000", "0.00000", "0.00000", "452"};
  moddata::PlacePoint(page, 8, "80.5", "y80");
  EXPECT_EQ(page.checkpoints[7], (moddata::CheckpointCells{"80.5", "y80", "0.00000", "452"}))
      << "a car id typed counts as something held";

  RacePageContent fresh = Page(0);
  fresh.start = {"s1", "s2", "12.5"};
  moddata::PlacePoint(fresh, 1, "10.5", "y10");
  EXPECT_EQ(fresh.checkpoints[0], (moddata::CheckpointCells{"10.5", "y10", "12.5", "0"}));
  moddata::PlacePoint(fresh, 0, "1.5", "2.5");
  EXPECT_EQ(fresh.start, (std::array<std::string, 3>{"1.5", "2.5", "12.5"}));
}

// A negative X is a place like any other, and an X still to be filled in
// counts as used; an empty or zero X does not.
TEST(CheckpointEdits, TheLastUsedRowIsTheLastWithAnXOtherThanZero) {
  EXPECT_EQ(moddata::LastUsedRow(Page(0)), 0);
  const struct {
    std::string x;
    int lastUsed;
  } cases[] = {{"-0.5", 6}, {"-2167.14990", 6}, {"12,5", 6}, {"", 3}, {"0.00000", 3}, {"-0", 3}};
  for (const auto& c : cases) {
    RacePageContent typed = Page(3);
    typed.checkpoints[5].x = c.x;
    EXPECT_EQ(moddata::LastUsedRow(typed), c.lastUsed) << c.x;
  }
}

}  // namespace
