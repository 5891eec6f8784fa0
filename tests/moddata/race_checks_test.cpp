/*
 * Checks the findings that CheckRace makes about the cells of a race page, the row at which a race
 * ends, and the one-line summary of the findings. Most cases start from CleanRace, which has no
 * findings, plant one mistake and compare the complete list, so a check that fires where it should
 * not also fails. Cells are text as typed, which is why unreadable numbers are among the mistakes.
 * Rows count from 1 as on the page, with 0 for the start and a row value of its own for the
 * thresholds.
 */
#include "moddata/races/race_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "moddata/files/number_parse.h"

namespace moddata {

// Stands in the namespace of RaceFinding because GoogleTest looks it up there by its argument.
// Without it a failed comparison would print findings as raw bytes.
void PrintTo(const RaceFinding& finding, std::ostream* out) {
  *out << "{check " << static_cast<int>(finding.check) << ", row " << finding.row << ", columns "
       << finding.first << "-" << finding.last << ", \"" << finding.why << "\"}";
}

}  // namespace moddata

namespace {

using moddata::RaceCheck;
using moddata::RaceFinding;
using moddata::RacePageContent;

// Start (100, 100, 10), rows 1 to 5 50 m apart east of it in car 400, row 6's
// X = 0 ends the race, later rows as an empty race file leaves them; gold 1:00,
// silver 1:30, bronze 2:00.
RacePageContent CleanRace() {
  RacePageContent page;
  page.thresholds = {{{1, 0}, {1, 30}, {2, 0}}};
  page.start = {"100.00000", "100.00000", "10.00000"};
  for (std::size_t i = 0; i < page.checkpoints.size(); ++i) {
    page.checkpoints[i] = {"0.00000", "0.00000", "0.00000", "0"};
  }
  for (int row = 1; row <= 5; ++row) {
    // Row 1 gets X = 150 and row 5 gets X = 350, so none of them shares a spot with the start at
    // 100 or with its neighbour.
    page.checkpoints[static_cast<std::size_t>(row - 1)] = {std::to_string(100 + 50 * row),
                                                           "100.00000", "10.00000", "400"};
  }
  return page;
}

// Turns the row number of the page into an index counted from 0. The reference lets a case change
// cells in place.
moddata::CheckpointCells& Row(RacePageContent& page, int row) {
  return page.checkpoints[static_cast<std::size_t>(row - 1)];
}

const moddata::WorldArea kMap{-3000, 3000, -3000, 3000};

// Findings carry the parser's own message, so the expected text is taken from the parser too. If
// the text did parse, the fallback would match no finding and the case would fail.
std::string MessageOf(const char* text) {
  try {
    moddata::ParseRealNumber(text);
  } catch (const moddata::ModError& error) {
    return error.what();
  }
  return "a number";
}

TEST(CheckRace, EachCheckNamesItsRowAndColumns) {
  struct Case {
    const char* what;
    std::function<void(RacePageContent&)> plant;
    std::vector<RaceFinding> found;
  };
  // The order of the expected findings matters, since whole vectors are compared.
  const Case cases[] = {
      {"a clean race", [](RacePageContent&) {}, {}},
      {"a car id that is no vehicle",
       [](RacePageContent& p) { Row(p, 3).carId = "9999"; },
       {{RaceCheck::NoVehicle, 3, 4, 4, "9999 is no vehicle id"}}},
      {"a text that is no number, driven or not",
       [](RacePageContent& p) {
         Row(p, 2).x = "12,5";
         // Row 40 lies far behind the finish at row 6 and is still reported: an unreadable text
         // counts as a mistake whether the row is driven or not.
         Row(p, 40).z = "";
       },
       {{RaceCheck::NoNumber, 2, 1, 1, MessageOf("12,5")},
        {RaceCheck::NoNumber, 40, 3, 3, MessageOf("")}}},
      {"rows after the row whose X = 0 ends the race",
       [](RacePageContent& p) {
         Row(p, 3).x = "0";
         // Rows 6 to 8 hold zeros, so they get no finding of their own between rows 5 and 9. The
         // message at row 3 names the span up to the last row that holds something, which is row
         // 9.
         Row(p, 9) = {"700", "100", "10", "400"};
       },
       {{RaceCheck::EndsRace, 3, 1, 1,
         "X = 0 ends the race here: rows 4 to 9 after it are never driven"},
        {RaceCheck::AfterFinish, 4, 1, 4, "after the finish: row 3 has X = 0 and ends the race"},
        {RaceCheck::AfterFinish, 5, 1, 4, "after the finish: row 3 has X = 0 and ends the race"},
        {RaceCheck::AfterFinish, 9, 1, 4, "after the finish: row 3 has X = 0 and ends the race"}}},
      {"X = 0 in rows 1 and 2 ends nothing",
       [](RacePageContent& p) {
         Row(p, 1).x = "0";
         Row(p, 2).x = "0";
         // With both X at 0, rows 1 and 2 would share the spot (0, 100) and give another finding,
         // so row 2 is moved.
         Row(p, 2).y = "150";
       },
       {}},
      {"a point off the map",
       [](RacePageContent& p) { Row(p, 2).y = "-3000.5"; },
       {{RaceCheck::OffMap, 2, 1, 2, "off the map picture"}}},
      {"the start off the map",
       [](RacePageContent& p) { p.start[0] = "3100"; },
       {{RaceCheck::OffMap, 0, 1, 2, "off the map picture"}}},
      {"a point on the one before it, the start included",
       [](RacePageContent& p) {
         Row(p, 1).x = "100";
         // Row 4 now repeats row 3 at X = 250, while row 5 at 350 still differs from it. A point
         // is compared with the one just before it.
         Row(p, 4) = Row(p, 3);
       },
       {{RaceCheck::SameSpot, 1, 1, 2, "on the same spot as the start"},
        {RaceCheck::SameSpot, 4, 1, 2, "on the same spot as row 3"}}},
      {"thresholds out of order",
       [](RacePageContent& p) {
         // In seconds this is gold 105, silver 90 and bronze 65, so both neighbouring pairs are
         // out of order and each gives its own finding.
         p.thresholds[0] = {1, 45};
         p.thresholds[2] = {1, 5};
       },
       {{RaceCheck::ThresholdOrder, moddata::kThresholdsFindingRow, 1, 2,
         "gold 1:45 is slower than silver 1:30"},
        {RaceCheck::ThresholdOrder, moddata::kThresholdsFindingRow, 2, 3,
         "silver 1:30 is slower than bronze 1:05"}}},
      {"Z = 0 on a driven row",
       [](RacePageContent& p) { Row(p, 5).z = "0.00000"; },
       {{RaceCheck::ZeroZ, 5, 3, 3, "Z is 0: the point has no height yet"}}},
  };
  for (const Case& c : cases) {
    RacePageContent page = CleanRace();
    c.plant(page);
    EXPECT_EQ(moddata::CheckRace(page, kMap), c.found) << c.what;
  }
  // A race never designed, all zeros, has nothing to check; one number in it
  // and it is checked.
  RacePageContent blank;
  blank.start = {"0", "0.00000", "0"};
  // Zero is spelled in different ways, because a blank race is recognised by the values and not by
  // the text.
  for (moddata::CheckpointCells& cells : blank.checkpoints) cells = {"0.00000", "0", "0", "0"};
  EXPECT_TRUE(moddata::IsBlankRace(blank));
  EXPECT_TRUE(moddata::CheckRace(blank, kMap).empty());
  Row(blank, 40).carId = "400";
  EXPECT_FALSE(moddata::IsBlankRace(blank));
  EXPECT_FALSE(moddata::CheckRace(blank, kMap).empty());
  // Without a map picture, no point is off it.
  RacePageContent offMap = CleanRace();
  // The same start is off the map in a case above, so the missing map is what makes the list empty
  // here.
  offMap.start[0] = "3100";
  EXPECT_TRUE(moddata::CheckRace(offMap, std::nullopt).empty());
}

TEST(CheckRace, TheRowThatEndsTheRace) {
  RacePageContent page = CleanRace();
  EXPECT_EQ(moddata::EndingRow(page), 6);
  Row(page, 2).x = "0";
  EXPECT_EQ(moddata::EndingRow(page), 6) << "rows 1 and 2 end nothing";
  Row(page, 4).x = "x";
  EXPECT_EQ(moddata::EndingRow(page), 6) << "nor does a text that is no number";
  // No row has X = 0 any more, so no row ends the race early.
  for (moddata::CheckpointCells& cells : page.checkpoints) cells.x = "1";
  EXPECT_EQ(moddata::EndingRow(page), std::nullopt) << "row 100 is the finish";
}

TEST(FindingsSummary, NamesEachProblemOnceAndTheRowThatEndsTheRace) {
  RacePageContent page = CleanRace();
  EXPECT_EQ(moddata::FindingsSummary(moddata::CheckRace(page, kMap)), "");
  Row(page, 2).carId = "9999";
  EXPECT_EQ(moddata::FindingsSummary(moddata::CheckRace(page, kMap)), "1 problem: row 2 car id");
  Row(page, 3).x = "0";
  // Rows 4, 5 and 7 now lie behind the finish at row 3. They follow from that one mistake, so the
  // summary counts it once and leaves them out.
  Row(page, 7) = {"700", "100", "10", "400"};
  EXPECT_EQ(moddata::FindingsSummary(moddata::CheckRace(page, kMap)),
            "2 problems: row 2 car id, row 3 ends the race");
  // Gold 3:00 is slower than silver 1:30, the start's Z is no number and row 1 leaves the map,
  // which with the two earlier mistakes makes five. Thresholds come first, then the start, then
  // the rows in order. Four are named and the ellipsis stands for the fifth, the row that ends the
  // race.
  page.thresholds[0] = {3, 0};
  page.start[2] = "z";
  Row(page, 1).y = "9000";
  EXPECT_EQ(moddata::FindingsSummary(moddata::CheckRace(page, kMap)),
            "5 problems: thresholds, start Z, row 1 off the map, row 2 car id, …");
}

}  // namespace
