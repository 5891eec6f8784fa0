/*
 * Tests the path a race takes between its stored floats and the page texts that show them.
 * StoredRaceOf turns one race of a set's tables into values, page texts and a name line,
 * ValuesToSave turns edited texts back into values, and SameStoredBytes judges whether two races
 * would be stored alike. The last test goes through real files in a temporary game folder and
 * reads them back with ReadStoredRace. The tests share one fixture race whose values lose
 * precision when shown, so a needless round trip through text is noticed.
 */
#include "moddata/races/stored_race.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game_folder.h"
#include "moddata/races/race_files.h"

namespace {

using moddata::RaceSet;
using moddata::RaceSetTables;
using moddata::StoredRace;

// Race 1 of a set with values "%.5f" cannot show exactly, and a threshold
// with a part below one second.
RaceSetTables UnroundedRace() {
  RaceSetTables tables;
  tables.start.x[0] = 33.683678f;
  tables.start.y[0] = -1567.3f;
  // Shown as 1.00000, so converting the text back would give exactly 1 and lose the stored bits.
  tables.checkpointsA.x[0] = 1.000004f;
  tables.checkpointsA.z[1] = 0.1f;
  tables.checkpointsB.y[0] = -2999.99f;
  tables.carsA[0] = 411;
  tables.stats[0].thresholds[0] = 90500;  // shown as 1:30
  return tables;
}

// Equality on floats takes -0 for 0 and a NaN as different from itself; comparing bits does
// neither.
uint32_t Bits(float value) {
  return std::bit_cast<uint32_t>(value);
}

// Untouched texts keep the stored bytes; each changed text is converted.
TEST(ValuesToSave, KeepsTheStoredBytesOfEveryTextLeftAsShown) {
  const StoredRace stored = moddata::StoredRaceOf(UnroundedRace(), 0, "Name");
  // The page goes back exactly as shown: converting 1:30 would give 90000, so 90500 survives only
  // if an equal text keeps its stored value.
  const moddata::RaceValues unchanged = moddata::ValuesToSave(stored.page, stored);
  EXPECT_TRUE(moddata::SameStoredBytes({unchanged, stored.page, stored.name}, stored));
  EXPECT_EQ(unchanged.thresholds[0], 90500) << "not 90000";
  EXPECT_EQ(Bits(unchanged.start[0]), Bits(33.683678f)) << "not 33.68368";

  moddata::RacePageContent edited = stored.page;
  edited.checkpoints[1].z = "7";
  edited.checkpoints[0].carId = "522";
  // Minutes and seconds: 2 * 60000 + 1 * 1000 = 121000.
  edited.thresholds[1] = {2, 1};
  const moddata::RaceValues saved = moddata::ValuesToSave(edited, stored);
  // Starting from the stored values means a change to any field that was not edited also fails the
  // comparison.
  moddata::RaceValues expected = stored.values;
  expected.checkpoints[1].z = 7;
  expected.checkpoints[0].car = 522;
  expected.thresholds[1] = 121000;
  EXPECT_TRUE(
      moddata::SameStoredBytes({saved, edited, stored.name}, {expected, edited, stored.name}));

  // Typed back as shown, a text counts as untouched again.
  edited.checkpoints[1].z = stored.page.checkpoints[1].z;
  EXPECT_EQ(Bits(moddata::ValuesToSave(edited, stored).checkpoints[1].z), Bits(0.1f));
}

TEST(ValuesToSave, ATextThatIsNoNumberIsNamedWhereverItStands) {
  const StoredRace stored = moddata::StoredRaceOf(UnroundedRace(), 0, "Name");
  moddata::RacePageContent edited = stored.page;
  edited.checkpoints[56].y = "y?";
  try {
    (void)moddata::ValuesToSave(edited, stored);
    FAIL() << "no error";
  } catch (const moddata::PageTextError& error) {
    // Index 56 is reported as 57, and y as 2.
    EXPECT_EQ(error.field(), (moddata::PageField{57, 2}));
  }
}

TEST(SameStoredBytes, ComparesBitsAndTheNameLine) {
  const StoredRace base = moddata::StoredRaceOf(RaceSetTables{}, 0, "Name");
  struct Case {
    const char* what;
    void (*change)(StoredRace&);
    bool same;
  };
  const Case cases[] = {
      {"as it is", [](StoredRace&) {}, true},
      {"the texts only", [](StoredRace& race) { race.page.start[0] = "0"; }, true},
      {"-0 for 0", [](StoredRace& race) { race.values.start[2] = -0.0f; }, false},
      {"a NaN for 0", [](StoredRace& race) { race.values.checkpoints[99].y = std::nanf(""); },
       false},
      {"a car", [](StoredRace& race) { race.values.checkpoints[3].car = 1; }, false},
      {"a threshold", [](StoredRace& race) { race.values.thresholds[2] = 1; }, false},
      {"the name", [](StoredRace& race) { race.name = "Other"; }, false},
      {"no name line", [](StoredRace& race) { race.name.reset(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so exactly one difference is judged at a time.
    StoredRace changed = base;
    c.change(changed);
    EXPECT_EQ(moddata::SameStoredBytes(changed, base), c.same);
  }
  // A NaN with the same bits counts as unchanged, although it compares unequal to itself as a
  // float.
  StoredRace nan = base;
  nan.values.start[0] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(moddata::SameStoredBytes(nan, nan));
}

// The race as its files hold it, read without a trace; nothing to tell when a
// file is not there.
TEST(ReadStoredRace, ReadsTheRaceAndItsNameLineAndTellsNothingWithoutThem) {
  testing_support::GameFolder game;
  moddata::RaceTables tables;
  tables.Of(RaceSet::South) = UnroundedRace();
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::South, 0);
  game.Write("VTRACE\\S_Names.ans", "First\r\n");
  // Listed before the read, so a file the read left behind would show up.
  const std::vector<std::string> before = game.Listing();

  const std::optional<StoredRace> read = moddata::ReadStoredRace(game.root(), RaceSet::South, 0);
  ASSERT_TRUE(read);
  // The name is expected without its line ending.
  EXPECT_TRUE(moddata::SameStoredBytes(*read, moddata::StoredRaceOf(UnroundedRace(), 0, "First")));
  EXPECT_EQ(game.Listing(), before) << "nothing created";

  // An empty names file costs only the name; the race itself is still read.
  game.Write("VTRACE\\S_Names.ans", "");
  const std::optional<StoredRace> withoutLine =
      moddata::ReadStoredRace(game.root(), RaceSet::South, 0);
  ASSERT_TRUE(withoutLine);
  EXPECT_FALSE(withoutLine->name);
  // One missing race file, by contrast, means no result at all rather than a partly filled race.
  std::filesystem::remove(game.PathOf("VTRACE\\S_0_B.CAR"));
  EXPECT_FALSE(moddata::ReadStoredRace(game.root(), RaceSet::South, 0));
}

}  // namespace
