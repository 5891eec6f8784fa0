#include <gtest/gtest.h>

#include <functional>

#include "expect_error.h"
#include "moddata/races/race_page_content.h"

namespace {

using moddata::RacePageContent;
using moddata::RaceSetTables;
using testing_support::ExpectModError;

// A page whose every cell holds a number that five decimals carry exactly.
RacePageContent FilledPage() {
  RacePageContent page;
  page.thresholds = {{{1, 30}, {2, 0}, {99, 59}}};
  page.start = {"2488.75", "-1567.3", "12"};
  for (std::size_t row = 0; row < page.checkpoints.size(); ++row) {
    const auto n = std::to_string(row);
    page.checkpoints[row] = {n + ".5", "-" + n, "1e3", std::to_string(400 + row)};
  }
  return page;
}

TEST(CollectRace, WritesThePageIntoItsOwnRaceOnly) {
  RaceSetTables tables;
  tables.stats[5].bestTimes = {1, 2, 3, 4, 5};
  tables.start.x[4] = 77.0f;
  moddata::CollectRace(FilledPage(), tables, 5);  // race number 6: record 5
  EXPECT_EQ(tables.stats[5].thresholds, (std::array<std::int32_t, 3>{90000, 120000, 5999000}));
  EXPECT_EQ(tables.stats[5].bestTimes, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(tables.start.x[5], 2488.75f);
  EXPECT_EQ(tables.start.y[5], -1567.3f);
  EXPECT_EQ(tables.start.z[5], 12.0f);
  EXPECT_EQ(tables.start.x[4], 77.0f);
  EXPECT_EQ(tables.checkpointsA.x[0], 0.5f);
  EXPECT_EQ(tables.checkpointsA.z[49], 1000.0f);
  EXPECT_EQ(tables.carsA[49], 449);
  EXPECT_EQ(tables.checkpointsB.x[0], 50.5f);
  EXPECT_EQ(tables.checkpointsB.y[49], -99.0f);
  EXPECT_EQ(tables.carsB[49], 499);
  EXPECT_EQ(tables.stats[0], moddata::RaceStatsRecord{});
}

TEST(CollectRace, WhatTheRaceShowsIsCollectedBackUnchanged) {
  RaceSetTables tables;
  moddata::CollectRace(FilledPage(), tables, 10);
  RaceSetTables again = tables;
  moddata::CollectRace(moddata::PageContentOf(tables, 10), again, 10);
  EXPECT_EQ(again, tables);
}

// A refused Save leaves the tables as stored, so no later command (Reset Stats,
// the other page's Save) can write half of a page that was never saved.
TEST(CollectRace, AFirstTextThatIsNoNumberStopsItBeforeAnythingIsWritten) {
  RacePageContent page = FilledPage();
  page.checkpoints[2].y = "abc";  // column 2 of row 3, after the thresholds and the start
  RaceSetTables tables;
  tables.stats[0].thresholds = {1000, 2000, 3000};
  tables.start.x[0] = 7.0f;
  tables.checkpointsA.x[0] = -5.0f;
  const RaceSetTables stored = tables;
  ExpectModError([&] { moddata::CollectRace(page, tables, 0); },
                 "'abc' is not a valid floating point value");
  EXPECT_EQ(tables, stored);
}

TEST(CollectRace, ACarIdMustBeAWholeNumberAndNothingElse) {
  for (const char* text : {"400.0", "400 ", ""}) {
    RacePageContent page = FilledPage();
    page.checkpoints[0].carId = text;
    RaceSetTables tables;
    ExpectModError([&] { moddata::CollectRace(page, tables, 0); },
                   "'" + std::string(text) + "' is not a valid integer value");
  }
}

}  // namespace

namespace {

// Save points at the text that stopped it: the start edit or the grid cell.
TEST(CollectRace, TheErrorNamesWhereTheTextStands) {
  struct Case {
    const char* what;
    std::function<void(RacePageContent&)> spoil;
    moddata::PageField field;
  };
  const Case cases[] = {
      {"start Z", [](RacePageContent& p) { p.start[2] = "z"; }, {0, 3}},
      {"Y of row 3", [](RacePageContent& p) { p.checkpoints[2].y = "y"; }, {3, 2}},
      {"car id of row 51, saved right after row 1",
       [](RacePageContent& p) { p.checkpoints[50].carId = "c"; },
       {51, 4}},
      {"X of row 100", [](RacePageContent& p) { p.checkpoints[99].x = ""; }, {100, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacePageContent page = FilledPage();
    c.spoil(page);
    RaceSetTables tables;
    try {
      moddata::CollectRace(page, tables, 0);
      ADD_FAILURE() << "no error";
    } catch (const moddata::PageTextError& error) {
      EXPECT_EQ(error.field(), c.field);
    }
  }
}

}  // namespace
