/*
 * Checks how PageContentOf turns a race set's numeric tables and a zero-based race index into what
 * a page shows: clamped thresholds, start coordinates and a checkpoint grid as text. Each test
 * sets up tables, asks for one race and compares the result exactly, so a change in rounding, sign
 * or row order fails here. The race index picks the start and the threshold record, while the grid
 * rows come from the A and B blocks.
 */
#include "moddata/races/race_page_content.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using moddata::RaceSetTables;
using moddata::ThresholdTime;

TEST(PageContentOf, ARaceOfZerosShowsZeroEverywhere) {
  const auto content = moddata::PageContentOf(RaceSetTables{}, 0);
  EXPECT_EQ(content.thresholds, (std::array<ThresholdTime, 3>{}));
  EXPECT_EQ(content.start, (std::array<std::string, 3>{"0.00000", "0.00000", "0.00000"}));
  for (const auto& row : content.checkpoints) {
    EXPECT_EQ(row, (moddata::CheckpointCells{"0.00000", "0.00000", "0.00000", "0"}));
  }
}

// Five decimals expose the float's stored value: -1567.3f is held as about -1567.300049, hence
// "-1567.30005", and 16777217 has no float of its own, so it becomes 16777216. Negative zero keeps
// its sign.
TEST(PageContentOf, CoordinatesAsPrintfWritesTheFloatWithFiveDecimals) {
  const std::pair<float, const char*> cases[] = {
      {-1567.3f, "-1567.30005"},
      {2488.75f, "2488.75000"},
      {-0.0f, "-0.00000"},
      {0.000004f, "0.00000"},
      {0.1f, "0.10000"},
      {-2999.99f, "-2999.98999"},
      {16777217.0f, "16777216.00000"},
      {FLT_MAX, "340282346638528859811704183484516925440.00000"},
      {-INFINITY, "-inf"},
  };
  for (const auto& [value, text] : cases) {
    RaceSetTables tables;
    tables.start.y[17] = value;
    EXPECT_EQ(moddata::PageContentOf(tables, 17).start[1], text) << text;
  }
}

TEST(PageContentOf, ThresholdsInWholeMinutesAndSecondsClampedToTheSpinEdits) {
  // Minutes and seconds are clamped separately: 6000000 ms is 100 min 0 s and shows 99:00, not
  // 99:59. INT_MAX gives 35791 min 23 s, so 99:23.
  const std::pair<std::int32_t, ThresholdTime> cases[] = {
      {90500, {1, 30}},    {59999, {0, 59}},  {5999000, {99, 59}}, {6000000, {99, 0}},
      {6030000, {99, 30}}, {-30000, {0, 0}},  {-61000, {0, 0}},    {999, {0, 0}},
      {INT_MAX, {99, 23}}, {INT_MIN, {0, 0}},
  };
  for (const auto& [milliseconds, shown] : cases) {
    SCOPED_TRACE(milliseconds);
    RaceSetTables tables;
    tables.stats[5].thresholds = {milliseconds, 61000, 123000};
    const auto content = moddata::PageContentOf(tables, 5);
    EXPECT_EQ(content.thresholds,
              (std::array<ThresholdTime, 3>{shown, ThresholdTime{1, 1}, ThresholdTime{2, 3}}));
  }
}

TEST(PageContentOf, ThresholdsComeFromRecordKMod10) {
  RaceSetTables tables;
  // Record r holds r minutes, so the minutes shown tell which record was read.
  for (int record = 0; record < 10; ++record) tables.stats[record].thresholds[0] = record * 60000;
  EXPECT_EQ(moddata::PageContentOf(tables, 5).thresholds[0].minutes, 5) << "race number 6";
  EXPECT_EQ(moddata::PageContentOf(tables, 10).thresholds[0].minutes, 0) << "race number 11";
  EXPECT_EQ(moddata::PageContentOf(tables, 49).thresholds[0].minutes, 9) << "race number 50";
}

TEST(PageContentOf, StartOfTheRaceAndGridRowsFromTheAAndBBlocks) {
  RaceSetTables tables;
  tables.start.x = {};
  tables.start.x[30] = 1.5f;
  tables.start.y[30] = -2.25f;
  tables.start.z[30] = 12.0f;
  tables.start.x[31] = 99.0f;  // another race's start
  tables.checkpointsA.x[0] = 1.0f;
  tables.carsA[0] = 400;
  tables.checkpointsA.y[49] = 49.5f;
  tables.carsA[49] = 601;
  // Row 51 is index 0 of the B blocks and row 100 is index 49.
  tables.checkpointsB.z[0] = -51.0f;
  tables.carsB[0] = -7;
  tables.checkpointsB.x[49] = 100.25f;
  tables.carsB[49] = 1;
  const auto content = moddata::PageContentOf(tables, 30);
  EXPECT_EQ(content.start, (std::array<std::string, 3>{"1.50000", "-2.25000", "12.00000"}));
  // Grid rows count from 1, the array from 0.
  const auto row = [&](int number) { return content.checkpoints[number - 1]; };
  EXPECT_EQ(row(1), (moddata::CheckpointCells{"1.00000", "0.00000", "0.00000", "400"}));
  EXPECT_EQ(row(50), (moddata::CheckpointCells{"0.00000", "49.50000", "0.00000", "601"}));
  EXPECT_EQ(row(51), (moddata::CheckpointCells{"0.00000", "0.00000", "-51.00000", "-7"}));
  EXPECT_EQ(row(100), (moddata::CheckpointCells{"100.25000", "0.00000", "0.00000", "1"}));
  EXPECT_EQ(row(2), (moddata::CheckpointCells{"0.00000", "0.00000", "0.00000", "0"}));
}

}  // namespace
