/*
 * Checks the text form of a race: a line of thresholds, a line for the start and a line for each
 * of 100 checkpoints, held in two blocks of 50. ExportRaceText writes it to a file, RaceText gives
 * it as a string, ImportRaceText reads a file into a chosen set and race, and ReadRaceText reads a
 * string and lists what did not read whole. A line's meaning comes from its position alone, so
 * many tests shift lines and trace where each value lands. GameFolder supplies the folder and
 * records the reported messages.
 */
#include "moddata/races/race_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "exchange_problem_printer.h"
#include "game_folder.h"

namespace {

using moddata::ExchangeProblem;
using moddata::RaceSet;
using moddata::RaceSetTables;
using moddata::RaceTables;
using testing_support::GameFolder;

std::string Repeat(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// A race whose every value differs, with coordinates of magnitude 16 or more.
RaceSetTables DistinctRace(int raceIndex) {
  RaceSetTables race;
  // The records are fewer than the races: the tests below find race 7 in stats[7], race 33 in
  // stats[3] and race 12 in stats[2]. The start tables are indexed by the race itself.
  auto& record = moddata::RecordOfRace(race.stats, raceIndex);
  record.thresholds = {60000, 75500, 91234};
  const auto k = static_cast<std::size_t>(raceIndex);
  race.start.x[k] = 2488.75f;
  race.start.y[k] = -1567.3f;
  // 13 is below 16 but still comes back exactly, since six decimals hold it without rounding.
  race.start.z[k] = 13.0f;
  for (std::size_t i = 0; i < 50; ++i) {
    const float f = static_cast<float>(i);
    race.checkpointsA.x[i] = -2999.125f + f * 17.3f;
    race.checkpointsA.y[i] = 1000.5f + f;
    race.checkpointsA.z[i] = 16.0f + f * 0.5f;
    race.checkpointsB.x[i] = 2999.9f - f * 13.7f;
    race.checkpointsB.y[i] = -16.25f - f * 31.0f;
    race.checkpointsB.z[i] = -100.0f - f;
    race.carsA[i] = 400 + static_cast<std::int32_t>(i);
    // Neighbouring cars differ, so a shift by one place shows: carsB[48] is 609 and carsB[49] is
    // 1.
    race.carsB[i] = i % 2 ? 1 : 609;
  }
  return race;
}

// The file name joins the set's letter and the race index, so South race 6 goes to S_6.txt and
// leaves no N_6.txt. The 102 lines are one of thresholds, one for the start and 100 checkpoints.
TEST(ExportRaceText, AnAllZeroRaceIs102LinesOfZeros) {
  GameFolder game;
  RaceTables tables;
  moddata::ExportRaceText(game.folder, tables, RaceSet::South, 6);
  ASSERT_TRUE(game.reporter.texts.empty());
  EXPECT_EQ(game.Read("VTRACE\\S_6.txt"),
            "GSB: 0 0 0\r\nStartXYZ: 0.000000 0.000000 0.000000\r\n" +
                Repeat("XYZC: 0.000000 0.000000 0.000000 0\r\n", 100));
  EXPECT_FALSE(game.Exists("VTRACE\\N_6.txt"));
}

TEST(ExportRaceText, WritesTheRaceOfItsOwnIndexAsPrintfDoes) {
  GameFolder game;
  // The old content is longer than the 102 lines, so an export that did not cut the file off would
  // leave x's at its end.
  game.Write("VTRACE\\N_7.txt", std::string(10000, 'x'));
  RaceTables tables;
  tables.north = DistinctRace(7);
  tables.north.checkpointsA.x[0] = 2488.75f;
  tables.north.checkpointsA.y[0] = -1567.3f;
  tables.north.checkpointsA.z[0] = 13.0f;
  tables.north.carsA[0] = 411;
  tables.north.stats[7].thresholds = {60000, 75000, 90000};
  tables.north.checkpointsB.x[49] = 2328.6f;
  tables.north.carsB[49] = -1;
  moddata::ExportRaceText(game.folder, tables, RaceSet::North, 7);
  ASSERT_TRUE(game.reporter.texts.empty());
  const std::string text = game.Read("VTRACE\\N_7.txt");
  // The six decimals show the stored float, not the literal: the float nearest to -1567.3 prints
  // as -1567.300049.
  const std::string head =
      "GSB: 60000 75000 90000\r\n"
      "StartXYZ: 2488.750000 -1567.300049 13.000000\r\n"
      "XYZC: 2488.750000 -1567.300049 13.000000 411\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 102);
  // The last line is carsB and checkpointsB at index 49. Its y and z come from DistinctRace:
  // -16.25 - 49 * 31 = -1535.25 and -100 - 49 = -149.
  EXPECT_TRUE(text.ends_with("\r\nXYZC: 2328.600098 -1535.250000 -149.000000 -1\r\n"))
      << text.substr(text.size() - 60);
}

TEST(ExportRaceText, AFileThatCannotBeCreatedIsReported) {
  GameFolder game;
  // A folder already standing under the file's name makes opening that file for writing fail.
  std::filesystem::create_directory(game.PathOf("VTRACE\\N_0.txt"));
  RaceTables tables;
  moddata::ExportRaceText(game.folder, tables, RaceSet::North, 0);
  EXPECT_EQ(game.reporter.texts, std::vector<std::string>{"Could not Open File"});
}

TEST(ImportRaceText, ReadsBackWhatTheExportWrote) {
  GameFolder game;
  RaceTables written;
  written.south = DistinctRace(33);
  moddata::ExportRaceText(game.folder, written, RaceSet::South, 33);
  ASSERT_TRUE(game.reporter.texts.empty());
  RaceTables read;
  // The arguments choose the target, not the file name: a file written for South race 33 is read
  // into North race 12.
  ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/S_33.txt"), read, RaceSet::North, 12),
            moddata::ImportResult::Read);
  const RaceSetTables& north = read.north;
  EXPECT_EQ(north.checkpointsA, written.south.checkpointsA);
  EXPECT_EQ(north.checkpointsB, written.south.checkpointsB);
  EXPECT_EQ(north.carsA, written.south.carsA);
  EXPECT_EQ(north.carsB, written.south.carsB);
  // Race 12 uses record 2 and race 33 record 3, so the thresholds move between records with the
  // race.
  EXPECT_EQ(north.stats[2].thresholds, written.south.stats[3].thresholds);
  EXPECT_EQ(north.start.x[12], 2488.75f);
  EXPECT_EQ(north.start.y[12], -1567.3f);
  EXPECT_EQ(north.start.z[12], 13.0f) << "small values come back through six decimals";
  EXPECT_EQ(read.south, RaceSetTables{}) << "the other set is not touched";
}

// The race shown before an import: every value set, so a kept value shows.
RaceTables ShownRace() {
  RaceTables tables;
  tables.north = DistinctRace(0);
  return tables;
}

// A case states its result as a change to the shown race, so it names just the fields that the
// text should store. Every field it leaves out has to keep its old value.
struct ImportCase {
  const char* what;
  std::string text;
  std::function<void(RaceSetTables&)> expectedChange;  // applied to ShownRace().north
};

// Imports the case's text over ShownRace() as North race 1.
void ExpectImport(const ImportCase& c) {
  SCOPED_TRACE(c.what);
  GameFolder game;
  game.Write("VTRACE\\pick.txt", c.text);
  RaceTables tables = ShownRace();
  RaceTables expected = ShownRace();
  c.expectedChange(expected.north);
  ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/pick.txt"), tables, RaceSet::North, 0),
            moddata::ImportResult::Read);
  // The whole set is compared, so a value stored where none was expected fails as surely as one
  // that is missing.
  EXPECT_EQ(tables.north, expected.north);
}

TEST(ImportRaceText, LinesCountByPositionAndStoreWhatScans) {
  // Each line drops its first word, whatever it is, then scans numbers until one fails; those
  // before the failure are stored and the rest keep their old values. With "10 20 30" as the start
  // line, 10 is the label, so x gets 20, y gets 30 and z is kept. 2147483648 is one more than a
  // signed 32-bit integer holds, so it stops its line and the 3 after it is not reached.
  const ImportCase cases[] = {
      {"partial first line", "GSB: 1000\r\n",
       [](RaceSetTables& r) { r.stats[0].thresholds[0] = 1000; }},
      {"partial checkpoint", "GSB: 1 2 3\r\nStartXYZ: 4 5 6\r\nXYZC: 1.5 2.5\r\n",
       [](RaceSetTables& r) {
         r.stats[0].thresholds = {1, 2, 3};
         r.start.x[0] = 4, r.start.y[0] = 5, r.start.z[0] = 6;
         // The line ends after two numbers, so z and the car keep the shown race's values.
         r.checkpointsA.x[0] = 1.5f, r.checkpointsA.y[0] = 2.5f;
       }},
      {"any label", "x 7 8 9\nStart 10 20 30\n",
       [](RaceSetTables& r) {
         r.stats[0].thresholds = {7, 8, 9};
         r.start.x[0] = 10, r.start.y[0] = 20, r.start.z[0] = 30;
       }},
      {"a number as the label", "\n10 20 30\n",
       [](RaceSetTables& r) { r.start.x[0] = 20, r.start.y[0] = 30; }},
      {"LF ends and garbage stops a line", "GSB: 5 x 7\nStartXYZ: 1 2 y\n",
       [](RaceSetTables& r) {
         // The x fails as a number and ends the line, so the 7 behind it is never stored. In the
         // same way the y on the next line leaves the start's z alone.
         r.stats[0].thresholds[0] = 5;
         r.start.x[0] = 1, r.start.y[0] = 2;
       }},
      {"a value past 32 bits does not scan", "GSB: 1 2147483648 3\r\n",
       [](RaceSetTables& r) { r.stats[0].thresholds[0] = 1; }},
      {"an unfinished exponent does not scan", "GSB: 1 2 3\r\nS: 1e5 2e 3\r\n",
       [](RaceSetTables& r) {
         r.stats[0].thresholds = {1, 2, 3};
         // 1e5 is a complete number and gives 100000. 2e lacks its exponent digits and fails as a
         // whole, so y does not become 2 and the 3 is not reached.
         r.start.x[0] = 100000;
       }},
      {"a car id after a fraction stops", "G\nS\nXYZC: 1 2 3 4.5\n",
       [](RaceSetTables& r) {
         // The lines "G" and "S" hold a label and no numbers. They use up the places of the
         // thresholds and the start without changing either.
         r.checkpointsA.x[0] = 1, r.checkpointsA.y[0] = 2, r.checkpointsA.z[0] = 3;
         // The car is scanned as an integer, which stops at the point: 4.5 stores 4.
         r.carsA[0] = 4;
       }},
      {"a long first word", std::string(244, 'W') + " 11 12 13\r\n",  // 253 characters
       [](RaceSetTables& r) {
         r.stats[0].thresholds = {11, 12, 13};
       }},
  };
  for (const ImportCase& c : cases) ExpectImport(c);
}

TEST(ImportRaceText, AnEmptyLineShiftsEveryLaterLineByOne) {
  GameFolder game;
  RaceTables source;
  source.north = DistinctRace(0);
  std::string text = moddata::RaceText(source.north, 0);
  // The 2 steps over the CR LF itself, so the empty line goes in between the first line and the
  // start line.
  const std::size_t afterFirst = text.find("\r\n") + 2;
  text.insert(afterFirst, "\r\n");
  game.Write("VTRACE\\N_0.txt", text);

  RaceTables tables;
  // The start line has three numbers and no car. Read as checkpoint 1 it must leave this 77 in
  // place.
  tables.north.carsA[0] = 77;
  ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/N_0.txt"), tables, RaceSet::North, 0),
            moddata::ImportResult::Read);
  const RaceSetTables& r = tables.north;
  EXPECT_EQ(r.stats[0].thresholds, source.north.stats[0].thresholds);
  EXPECT_EQ(r.start.x[0], 0.0f) << "the start is not changed";
  EXPECT_EQ(r.checkpointsA.x[0], 2488.75f) << "checkpoint 1 gets the start line";
  EXPECT_EQ(r.carsA[0], 77) << "and keeps its car";
  EXPECT_EQ(r.checkpointsA.x[1], source.north.checkpointsA.x[0]);
  EXPECT_EQ(r.carsA[1], source.north.carsA[0]);
  EXPECT_EQ(r.checkpointsB.x[0], source.north.checkpointsA.x[49]);
  EXPECT_EQ(r.checkpointsB.x[49], source.north.checkpointsB.x[48]);
  EXPECT_EQ(r.carsB[49], source.north.carsB[48]) << "the file's last line is never read";
}

TEST(ImportRaceText, AShortFileKeepsWhatItDoesNotSupply) {
  GameFolder game;
  RaceTables source;
  source.north = DistinctRace(0);
  std::string text = moddata::RaceText(source.north, 0);
  std::size_t cut = 0;
  // Each pass moves just past one line end. 52 lines are the thresholds, the start and the 50
  // checkpoints of the first block, so the second block gets nothing.
  for (int line = 0; line < 52; ++line) cut = text.find("\r\n", cut) + 2;
  game.Write("VTRACE\\N_0.txt", text.substr(0, cut));
  RaceTables tables = ShownRace();
  // The shown race equals the source, so without these two changes an import that stored nothing
  // would pass. The cleared block must be filled from the file, and the 5 must survive where the
  // source has 2999.9.
  tables.north.checkpointsA = {};
  tables.north.checkpointsB.x[0] = 5.0f;
  ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/N_0.txt"), tables, RaceSet::North, 0),
            moddata::ImportResult::Read);
  EXPECT_EQ(tables.north.checkpointsA, source.north.checkpointsA);
  EXPECT_EQ(tables.north.checkpointsB.x[0], 5.0f);
}

TEST(ImportRaceText, ALineLongerThanTheRoomIsReadInPieces) {
  GameFolder game;
  // 13 characters of text and 65 blanks make 78, the longest checkpoint line that is read together
  // with its line end. The next line is therefore checkpoint 2.
  const std::string fits78 = "XYZC: 1 2 3 4" + std::string(78 - 13, ' ');
  const std::string text = "G\r\nS\r\n" + fits78 + "\r\n" +         // checkpoint 1: read whole
                           std::string(79, 'A') + " 5 6 7 8\r\n" +  // checkpoints 2 and 3
                           "XYZC: 9 10 11 12\r\n";                  // checkpoint 4
  game.Write("VTRACE\\N_0.txt", text);
  RaceTables tables;
  ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/N_0.txt"), tables, RaceSet::North, 0),
            moddata::ImportResult::Read);
  const RaceSetTables& r = tables.north;
  EXPECT_EQ(r.carsA[0], 4);
  EXPECT_EQ(r.checkpointsA.x[1], 0.0f) << "79 letters and no number";
  // The 79 letters fill the room for checkpoint 2, and " 5 6 7 8" is left for checkpoint 3. There
  // 5 is dropped as the label, 6, 7 and 8 become x, y and z, and no number remains for the car.
  EXPECT_EQ(r.checkpointsA.x[2], 6.0f) << "the rest, with 5 as its word";
  EXPECT_EQ(r.checkpointsA.z[2], 8.0f);
  EXPECT_EQ(r.carsA[2], 0);
  // The long line took two places, so the fourth line of the file's checkpoints and start onward
  // lands at index 3.
  EXPECT_EQ(r.checkpointsA.x[3], 9.0f);
  EXPECT_EQ(r.carsA[3], 12);
}

// A line of exactly `length` characters and its line end: a first word of
// letters, then `numbers`, whose last digit is the line's last character.
std::string LineOf(std::size_t length, const std::string& numbers) {
  // `numbers` must begin with a blank, or its first number would run into the letters. It must
  // also be shorter than `length`, since the subtraction is unsigned and would wrap to a huge
  // count.
  return std::string(length - numbers.size(), 'W') + numbers + "\r\n";
}

// A line one character longer than its room is read whole but for its line
// end, which is then read as the next line, and stores nothing; a room one
// character shorter would cut a number in two.
TEST(ImportRaceText, TheFirstTwoLinesHold254CharactersAndACheckpointLine78) {
  // The last number has several digits so that a cut shows: losing one character would turn 98765
  // into 9876, which is still a valid number but the wrong one.
  const std::string thresholds = " 61000 75000 98765";
  const std::string start = " 4.5 -16.25 1234.5";
  const std::string checkpoint = " 1.5 -2.5 3.5 4321";
  const std::string gsbLine = "GSB:" + thresholds + "\r\n";
  const std::string startLine = "StartXYZ:" + start + "\r\n";
  const std::string checkpointLine = "XYZC:" + checkpoint + "\r\n";
  const auto readThresholds = [](RaceSetTables& r) {
    r.stats[0].thresholds = {61000, 75000, 98765};
  };
  const auto readStart = [](RaceSetTables& r) {
    r.start.x[0] = 4.5f, r.start.y[0] = -16.25f, r.start.z[0] = 1234.5f;
  };
  const auto readCheckpoint = [](RaceSetTables& r, std::size_t i) {
    r.checkpointsA.x[i] = 1.5f, r.checkpointsA.y[i] = -2.5f, r.checkpointsA.z[i] = 3.5f;
    r.carsA[i] = 4321;
  };
  // These values differ from the first checkpoint's, so the cases can tell which of the two lines
  // reached which index.
  const auto readNextCheckpoint = [](RaceSetTables& r, std::size_t i) {
    r.checkpointsA.x[i] = 7, r.checkpointsA.y[i] = 8, r.checkpointsA.z[i] = 9;
    r.carsA[i] = 10;
  };
  const ImportCase cases[] = {
      {"a first line of 253", LineOf(253, thresholds) + startLine + checkpointLine,
       [&](RaceSetTables& r) {
         readThresholds(r);
         readStart(r);
         readCheckpoint(r, 0);
       }},
      {"a first line of 254", LineOf(254, thresholds) + startLine + checkpointLine,
       [&](RaceSetTables& r) {
         readThresholds(r);
         readStart(r);
         readCheckpoint(r, 0);
       }},
      {"a first line of 255", LineOf(255, thresholds) + startLine + checkpointLine,
       [&](RaceSetTables& r) {
         // The line end left over from the 255 characters is read as an empty start line, so the
         // start keeps its shown values.
         readThresholds(r);
         // The start line is checkpoint 1, which keeps its car.
         r.checkpointsA.x[0] = 4.5f, r.checkpointsA.y[0] = -16.25f, r.checkpointsA.z[0] = 1234.5f;
         // One place was lost to that line end, so the first checkpoint line is read as checkpoint
         // 2, index 1.
         readCheckpoint(r, 1);
       }},
      {"a start line of 254", gsbLine + LineOf(254, start) + checkpointLine,
       [&](RaceSetTables& r) {
         readThresholds(r);
         readStart(r);
         readCheckpoint(r, 0);
       }},
      {"a start line of 255", gsbLine + LineOf(255, start) + checkpointLine,
       [&](RaceSetTables& r) {
         readThresholds(r);
         readStart(r);
         // The start itself was read whole. Its leftover line end takes the place of checkpoint 1,
         // which keeps its shown values, and the checkpoint line moves to index 1.
         readCheckpoint(r, 1);
       }},
      {"a checkpoint line of 78",
       gsbLine + startLine + LineOf(78, checkpoint) + "XYZC: 7 8 9 10\r\n",
       [&](RaceSetTables& r) {
         readThresholds(r);
         readStart(r);
         readCheckpoint(r, 0);
         readNextCheckpoint(r, 1);
       }},
      {"a checkpoint line of 79",
       gsbLine + startLine + LineOf(79, checkpoint) + "XYZC: 7 8 9 10\r\n",
       [&](RaceSetTables& r) {
         readThresholds(r);
         readStart(r);
         readCheckpoint(r, 0);
         // The leftover line end counts as checkpoint 2 and stores nothing, so the next line goes
         // to index 2 and index 1 keeps its shown values.
         readNextCheckpoint(r, 2);
       }},
  };
  for (const ImportCase& c : cases) ExpectImport(c);
}

TEST(ImportRaceText, AFileThatCannotBeOpenedChangesNothing) {
  GameFolder game;
  RaceTables tables = ShownRace();
  EXPECT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/none.txt"), tables, RaceSet::North, 0),
            moddata::ImportResult::NotOpened);
  EXPECT_EQ(tables.north, ShownRace().north);
  // Trying to import must not create the file.
  EXPECT_FALSE(game.Exists("VTRACE\\none.txt"));
}

// From 16 up, neighbouring floats lie at least 2^-19 apart, about 0.0000019. Six decimals are off
// by at most 0.0000005, less than half that gap, so the text reads back as the same float. Just
// below 16 the gap halves to about 0.00000095 and the rounding error can exceed half of it.
TEST(ImportRaceText, EveryCoordinateOfMagnitude16OrMoreComesBackBitExact) {
  std::mt19937 random(20261216);
  // The upper end keeps lines short enough to be read whole. The widest value,
  // -68719476736.000000, has 19 characters, so a checkpoint line has at most 6 + 3 * 19 + 2 + 2 =
  // 67, under the limit of 78.
  std::uniform_real_distribution<float> exponent(4.0f, 36.0f);  // 16 .. 6.9e10
  std::bernoulli_distribution negative;
  auto coordinate = [&] {
    const float magnitude = std::exp2(exponent(random));
    return negative(random) ? -magnitude : magnitude;
  };
  GameFolder game;
  for (int round = 0; round < 20; ++round) {
    RaceTables written;
    RaceSetTables& race = written.north;
    race.start.x[3] = coordinate(), race.start.y[3] = coordinate(), race.start.z[3] = coordinate();
    for (moddata::PositionTable* block : {&race.checkpointsA, &race.checkpointsB}) {
      for (std::size_t i = 0; i < 50; ++i) {
        block->x[i] = coordinate(), block->y[i] = coordinate(), block->z[i] = coordinate();
      }
    }
    moddata::ExportRaceText(game.folder, written, RaceSet::North, 3);
    ASSERT_TRUE(game.reporter.texts.empty());
    // Fresh tables in each round keep a value from an earlier round from hiding one that was not
    // read.
    RaceTables read;
    ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/N_3.txt"), read, RaceSet::North, 3),
              moddata::ImportResult::Read);
    EXPECT_EQ(read.north.checkpointsA, race.checkpointsA);
    EXPECT_EQ(read.north.checkpointsB, race.checkpointsB);
    EXPECT_EQ(read.north.start, race.start);
  }
}

TEST(ImportRaceText, AFirstWordOfAnyLengthIsReadInPiecesWithoutHarm) {
  GameFolder game;
  // Two pieces of 254 letters and a hundred of 79 are all the lines the file has
  // room for: the numbers after the word are never reached.
  game.Write("VTRACE\\long.txt", std::string(10000, 'W') + " 1 2 3 4\r\n");
  RaceTables tables;
  // The 10000 letters outlast all 102 places, so each piece is one word without a number. The
  // import still counts as read, and the tables stay at zero.
  ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/long.txt"), tables, RaceSet::North, 0),
            moddata::ImportResult::Read);
  EXPECT_EQ(tables.north, RaceSetTables{});
}

TEST(ImportRaceText, RandomBytesNeverReachOutsideTheRace) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  GameFolder game;
  for (int round = 0; round < 50; ++round) {
    // The sizes run from 0 in the first round, an empty file that still counts as read, to 49 *
    // 211 = 10339 bytes.
    std::string noise(static_cast<std::size_t>(round * 211), '\0');
    // Odd rounds any bytes, even rounds the characters numbers are made of.
    for (char& c : noise) {
      // The string has 17 characters, so the remainder picks indexes 0 to 16 and never its closing
      // zero.
      c = static_cast<char>(round % 2 ? byte(random) : " 0123456789.-+eE\n"[byte(random) % 17]);
    }
    game.Write("VTRACE\\noise.txt", noise);
    RaceTables tables;
    // Race 49 may write start slot 49, its own record and the South checkpoints and cars. The
    // checks below cover what belongs to other races: the whole North set, start slots 0 to 48 and
    // records 0 to 8.
    ASSERT_EQ(moddata::ImportRaceText(game.PathOf("VTRACE/noise.txt"), tables, RaceSet::South, 49),
              moddata::ImportResult::Read);
    EXPECT_EQ(tables.north, RaceSetTables{});
    for (std::size_t k = 0; k < 49; ++k) EXPECT_EQ(tables.south.start.x[k], 0.0f);
    for (std::size_t r = 0; r < 9; ++r)
      EXPECT_EQ(tables.south.stats[r], moddata::RaceStatsRecord{});
  }
}

using Problems = std::vector<ExchangeProblem>;

TEST(ReadRaceText, TheWritersTextReadsWholeWithEitherLineEnd) {
  const RaceSetTables source = DistinctRace(7);
  const std::string text = moddata::RaceText(source, 7);
  std::string lf = text;
  std::erase(lf, '\r');
  // The three variants are CR LF ends, LF ends, and LF ends with none after the last line.
  for (const std::string& variant : {text, lf, lf.substr(0, lf.size() - 1)}) {
    RaceSetTables read;
    EXPECT_EQ(moddata::ReadRaceText(variant, read, 7), Problems{});
    // Writing the tables out again and comparing the texts covers every value of the race at once,
    // and shows that the line ends of the input leave no trace in what is stored.
    EXPECT_EQ(moddata::RaceText(read, 7), text);
  }
}

// `text` with its line n (1-based) replaced by `line`, the line end kept.
std::string WithLine(const std::string& text, int n, const std::string& line) {
  std::size_t begin = 0;
  // Needs a text with at least n lines. A search that finds nothing returns npos, and npos + 1 is
  // 0, so the next search would start again at the beginning.
  for (int i = 1; i < n; ++i) begin = text.find('\n', begin) + 1;
  std::string changed = text;
  // The replaced part stops before the CR, so this works on CR LF text.
  changed.replace(begin, text.find("\r\n", begin) - begin, line);
  return changed;
}

// Returns the first n lines with their line ends. As in WithLine, n must not exceed the number of
// lines, or the position wraps to the start.
std::string FirstLines(const std::string& text, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

TEST(ReadRaceText, ListsEachLineThatDoesNotReadWhole) {
  const std::string text = moddata::RaceText(DistinctRace(0), 0);
  const std::string shifted = "every later line lands one place later";
  const std::string afterRace = "text after the 102 lines of a race is not read";
  const std::string cut78 =
      "longer than 78 characters: the rest is read as the next line, and every later line one "
      "place later";
  const std::string cut254 =
      "longer than 254 characters: the rest is read as the next line, and every later line one "
      "place later";
  const struct {
    const char* what;
    std::string text;
    Problems problems;
  } cases[] = {
      {"a value that does not scan",
       WithLine(text, 5, "XYZC: 1 2 abc 4"),
       {{5, "checkpoint 3 \"z\": 'abc' is not a number", 4}}},
      {"a value with more after it",
       WithLine(text, 3, "XYZC: 1.5x 2 3 4"),
       {{3, "checkpoint 1 \"x\": '1.5x' is not a number", 2}}},
      {"a car with a fraction",
       WithLine(text, 52, "XYZC: 1 2 3 4.5"),
       {{52, "checkpoint 50 \"car\": '4.5' is not a whole number", 51}}},
      {"a threshold past 32 bits",
       WithLine(text, 1, "GSB: 1 2147483648 3"),
       {{1, "thresholds \"silver\": '2147483648' is beyond 32 bits", 0}}},
      {"a missing value", WithLine(text, 2, "StartXYZ: 1 2"), {{2, "no \"z\" in start", 1}}},
      {"text after the values",
       WithLine(text, 102, "XYZC: 1 2 3 4 five"),
       {{102, "checkpoint 100: 'five' follows the values", 101}}},
      {"an added empty line",
       FirstLines(text, 1) + "\r\n" + text.substr(FirstLines(text, 1).size()),
       {{2, "an empty line, read as start: " + shifted, 1},
        {3, "no \"car\" in checkpoint 1", 2},  // the start line, a value short
        {103, afterRace}}},
      {"a blank line",
       WithLine(text, 10, " \t "),
       {{10, "an empty line, read as checkpoint 8: " + shifted, 9}}},
      {"a checkpoint line of 78 characters",
       WithLine(text, 3, std::string(60, 'W') + " 1.5 -2.5 3.5 4321"),
       {}},
      {"a checkpoint line of 79 characters",
       WithLine(text, 3, std::string(61, 'W') + " 1.5 -2.5 3.5 4321"),
       {{3, cut78, 2}, {102, afterRace}}},
      {"a last line too long",
       WithLine(text, 102, std::string(100, 'W') + " 1 2 3 4"),
       {{102, cut78, 101}}},
      {"a first line of 254 characters",
       WithLine(text, 1, std::string(245, 'W') + " 11 12 13"),
       {}},
      {"a first line of 255 characters",
       WithLine(text, 1, std::string(246, 'W') + " 11 12 13"),
       {{1, cut254, 0}, {2, "no \"car\" in checkpoint 1", 2}, {102, afterRace}}},
      {"more text after the race", text + "\r\n  \r\nmore\r\n", {{105, afterRace}}},
      {"blank lines after the race", text + "\r\n \t\r\n", {}},
      {"101 lines",
       FirstLines(text, 101),
       {{0, "the file has 101 of a race's 102 lines: nothing is read for checkpoint 100"}}},
      {"52 lines",
       FirstLines(text, 52),
       {{0, "the file has 52 of a race's 102 lines: nothing is read for checkpoints 51 to 100"}}},
      {"1 line",
       FirstLines(text, 1),
       {{0,
         "the file has 1 of a race's 102 lines: nothing is read for the start and checkpoints 1 "
         "to 100"}}},
      {"an empty file", "", {{0, "the file is empty: nothing is read"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaceSetTables read;
    // The full list is compared in order, so an extra report fails too. Blank lines after the race
    // give none, while "more" behind two of them is reported at its own line, 102 + 3 = 105.
    EXPECT_EQ(moddata::ReadRaceText(c.text, read, 0), c.problems);
  }
}

}  // namespace
