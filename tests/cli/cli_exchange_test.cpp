/*
 * Checks that races pass through export and import unchanged, and that commands which refuse or
 * only preview leave the files alone. The tests follow one path: store a race, export it, blank or
 * replace the stored one, import the file and compare. Stored values are compared as bytes,
 * because the random ones include NaNs, which equal nothing as floats. Exchange holds the random
 * source and the readers of stored data; ExportTarget adds north 5 and tries export on links,
 * pipes, sockets and devices. Indexes count from 0, race numbers in commands and messages from 1.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "folder_files.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_text.h"
#include "moddata/races/race_values.h"

namespace {

using moddata::RaceSet;
using testing_support::FilesOf;

// Every value of race k random, any 32-bit pattern: NaNs, infinities, -0 and
// tiny floats included. The other races' values stay.
void Randomize(moddata::RaceTables& tables, RaceSet set, int raceIndex, std::mt19937& random) {
  moddata::RaceSetTables& race = tables.Of(set);
  // The generator gives 32 bits a call, taken over as the float's own bits. Converting the number
  // instead would give whole, non-negative floats and not one NaN.
  const auto bits = [&] { return std::bit_cast<float>(static_cast<std::uint32_t>(random())); };
  const auto k = static_cast<std::size_t>(raceIndex);
  race.start.x[k] = bits();
  race.start.y[k] = bits();
  race.start.z[k] = bits();
  // The rows of both blocks and the cars belong to this race alone. The start above and the
  // thresholds below are single entries in tables that other races share.
  for (moddata::PositionTable* block : {&race.checkpointsA, &race.checkpointsB}) {
    for (std::size_t i = 0; i < 50; ++i) {
      block->x[i] = bits();
      block->y[i] = bits();
      block->z[i] = bits();
    }
  }
  for (auto* cars : {&race.carsA, &race.carsB}) {
    for (auto& car : *cars) car = static_cast<std::int32_t>(random());
  }
  for (auto& threshold : moddata::RecordOfRace(race.stats, raceIndex).thresholds) {
    threshold = static_cast<std::int32_t>(random());
  }
}

// Builds the race on fresh tables. Writing it also writes the shared start table and statistics,
// so a test that keeps several random races at once must load the stored tables and call Randomize
// on them, as the race pack test does.
moddata::RaceTables RandomRace(RaceSet set, int raceIndex, std::mt19937& random) {
  moddata::RaceTables tables;
  Randomize(tables, set, raceIndex, random);
  return tables;
}

// The binary files that hold race k of the set.
std::vector<std::string> RaceFiles(RaceSet set, int raceIndex) {
  std::vector<std::string> files;
  for (const char* suffix : {"_A.CHK", "_B.CHK", "_A.CAR", "_B.CAR"}) {
    files.push_back(moddata::RaceFilePath(set, raceIndex, suffix));
  }
  // The statistics file serves several races and its number is worked out from the index; the
  // record of north 10, index 9, is in N_1.STA, for example.
  files.push_back(moddata::StatsFilePath(set, moddata::StatsFileNumber(raceIndex)));
  return files;
}

class Exchange : public testing_support::CliTest {
 protected:
  // Joins the bytes of all files with values of the race, so one comparison covers them. Both
  // start files are in it, so a write into the other set's starts shows too. Names and text files
  // are left out; tests that care about them compare them separately.
  std::string Stored(RaceSet set, int raceIndex) const {
    std::string bytes = game.Read("VTRACE\\START_N.DAT") + game.Read("VTRACE\\START_S.DAT");
    for (const std::string& file : RaceFiles(set, raceIndex)) bytes += game.Read(file);
    return bytes;
  }

  // Runs the command and hands back its standard output. A failure is noted with EXPECT, as ASSERT
  // cannot be used in a function that returns a value, and the caller goes on with whatever was
  // printed.
  std::string Exported(const std::vector<std::string>& arguments) const {
    const auto run = Vantorra(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  std::filesystem::path File(const std::string& name) const { return game.root() / name; }
  // Race k's name as the set's names file holds it.
  std::string NameOf(RaceSet set, int raceIndex) const {
    return moddata::ReadNamesFile(game.folder, moddata::NamesFilePath(set))
        .at(static_cast<std::size_t>(raceIndex));
  }

  // The fixed seed makes each run draw the same values, so a failure can be repeated. Google Test
  // builds a new fixture for each test, so the sequence does not depend on which tests ran before.
  std::mt19937 random{20261216};
};

TEST_F(Exchange, JsonAndCsvBringBackEveryValueExactly) {
  for (const char* format : {"json", "csv"}) {
    for (int round = 0; round < 5; ++round) {
      WriteRace(RaceSet::South, 12, RandomRace(RaceSet::South, 12, random));
      const std::string stored = Stored(RaceSet::South, 12);
      const std::string exported = Exported({"export", "south", "13", "--format", format});
      game.Write(std::string("race.") + format, exported);
      // Without this, an import that wrote nothing would find the right bytes already in place.
      WriteRace(RaceSet::South, 12, {});

      // The format is left to the file's extension and the set is given by its letter, so both
      // short ways are covered too.
      const auto run =
          Vantorra({"import", "S", "13", File(std::string("race.") + format).string()});
      ASSERT_EQ(run.exitCode, 0) << format << ": " << run.err;
      EXPECT_EQ(Stored(RaceSet::South, 12), stored) << format;
      // Exporting again must give the same text, so nothing in the file depends on how the race
      // got into the folder.
      EXPECT_EQ(Exported({"export", "south", "13", "--format", format}), exported) << format;
    }
  }
}

TEST_F(Exchange, TextIsWhatSaveWritesAndComesBackForValuesItHolds) {
  moddata::RaceTables tables;
  // The values are chosen, not random: quarters, halves and eighths are exact in binary, so short
  // decimals can bring back the same bits. Row index 1 gets 16 - 400.25 = -384.25, for example.
  tables.north.start.x[3] = -1234.5f;
  for (std::size_t i = 0; i < 50; ++i) {
    tables.north.checkpointsA.x[i] = 16.0f * static_cast<float>(i) - 400.25f;
    tables.north.checkpointsB.y[i] = 2900.125f;
    tables.north.carsB[i] = 400 + static_cast<std::int32_t>(i);
  }
  moddata::RecordOfRace(tables.north.stats, 3).thresholds = {61000, 72000, 83000};
  WriteRace(RaceSet::North, 3, tables);
  // Save writes its text beside the race files; export makes the same bytes.
  moddata::ExportRaceText(game.folder, tables, RaceSet::North, 3);
  const std::string saved = game.Read("VTRACE\\N_3.txt");
  // Text is what export writes when no format is named. The file is N_3.txt by index, the command
  // says 4 by number.
  EXPECT_EQ(Exported({"export", "north", "4"}), saved);

  const std::string stored = Stored(RaceSet::North, 3);
  game.Write("race.txt", saved);
  WriteRace(RaceSet::North, 3, {});
  const auto run = Vantorra({"import", "north", "4", File("race.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Stored(RaceSet::North, 3), stored);
  // The import writes the race's text file as well, and it must come out as Save left it.
  EXPECT_EQ(game.Read("VTRACE\\N_3.txt"), saved);
}

TEST_F(Exchange, ARacePackOfAllHundredRacesComesBackByteForByte) {
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    for (int k = 0; k < 50; ++k) {
      // On the start tables and statistics the races before it left.
      moddata::RaceTables tables;
      moddata::LoadRaceFiles(game.folder, tables, set, k);
      Randomize(tables, set, k, random);
      WriteRace(set, k, tables);
    }
  }
  for (const char* set : {"north", "south"}) {
    // Both sets go into one folder. The set's name at the front of each file name keeps north 1
    // and south 1 apart.
    const auto run =
        Vantorra({"export", set, "all", "-o", File("pack").string(), "--format", "json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  EXPECT_TRUE(game.Exists("pack\\north-01.json"));
  EXPECT_TRUE(game.Exists("pack\\south-50.json"));
  // Half the north races as CSV instead: a mixed folder, each file taken by its
  // own extension.
  for (int number = 1; number <= 25; ++number) {
    // Pads to two digits to match the names that exporting all gives: north-09, then north-10.
    const std::string name = (number < 10 ? "north-0" : "north-") + std::to_string(number);
    ASSERT_EQ(Vantorra({"export", "north", std::to_string(number), "-o",
                        (File("pack") / (name + ".csv")).string()})
                  .exitCode,
              0);
    // The JSON file has to go once the CSV is there, since an import of all refuses two files that
    // hold the same race.
    std::filesystem::remove(File("pack") / (name + ".json"));
  }
  // Taken while the races are still stored and the folder is complete; the two imports together
  // must lead back to this state.
  const testing_support::FolderFiles pack = FilesOf(game);
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    for (int k = 0; k < 50; ++k) WriteRace(set, k, {});
  }
  // The folder also holds the 50 south files. They must not count as north races or as a reason to
  // refuse.
  const auto north = Vantorra({"import", "north", "all", File("pack").string()});
  ASSERT_EQ(north.exitCode, 0) << north.err;
  // Each line says where the file came from and which race it says it holds.
  EXPECT_TRUE(north.out.starts_with("north 1: imported from " +
                                    (File("pack") / "north-01.csv").string() + " (north 1, \"" +
                                    NameOf(RaceSet::North, 0) + "\")\n"))
      << north.out;
  EXPECT_NE(north.out.find("north 26: imported from " + (File("pack") / "north-26.json").string() +
                           " (north 26, \""),
            std::string::npos);
  EXPECT_NE(north.out.find("\n50 races imported; snapshot "), std::string::npos);
  // Naming the format must work although the folder also holds CSV files, which are all north
  // ones.
  const auto south =
      Vantorra({"import", "south", "all", File("pack").string(), "--format", "json"});
  ASSERT_EQ(south.exitCode, 0) << south.err;
  testing_support::FolderFiles after = FilesOf(game);
  // The import saves like the panel, which writes each race's text too.
  for (auto it = after.begin(); it != after.end();) {
    // erase returns the entry after the removed one, so the loop steps forward by itself just
    // where it keeps an entry.
    it = it->first.ends_with(".txt") ? after.erase(it) : std::next(it);
  }
  EXPECT_EQ(after, pack);
}

// A folder of races in which a file says it holds a race of the other set, or
// two files say they hold the same race: the import refuses before it writes.
TEST_F(Exchange, AnImportOfAllRefusesAFolderThatDoesNotHoldTheSetOnce) {
  ASSERT_EQ(Vantorra({"export", "north", "all", "-o", File("pack").string(), "--format", "json"})
                .exitCode,
            0);
  const std::filesystem::path third = File("pack") / "north-03.json";
  const std::filesystem::path fourth = File("pack") / "north-04.json";
  const std::filesystem::path fifth = File("pack") / "north-05.json";
  // Each case overwrites one file of a good pack with another race's export. The file's name stays
  // right, so the refusal has to come from what the file says inside.
  const struct {
    const char* what;
    std::filesystem::path file;
    std::vector<std::string> exported;
    std::string refusal;
  } cases[] = {
      {"a race of the other set",
       third,
       {"export", "south", "3", "--format", "json"},
       third.string() + " holds south 3, not a north race"},
      {"two files for one race",
       fourth,
       {"export", "north", "5", "--format", "json"},
       "both " + fourth.string() + " and " + fifth.string() + " hold north 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The game folder's helpers take paths inside it, so the full path is made relative first.
    const std::string kept = game.Read(c.file.lexically_relative(game.root()).string());
    game.Write(c.file.lexically_relative(game.root()).string(), Exported(c.exported));
    // Taken with the wrong file already in place, so an equal listing afterwards means that the
    // refused import wrote nothing.
    const testing_support::FolderFiles before = FilesOf(game);
    const auto refused = Vantorra({"import", "north", "all", File("pack").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "vantorra: " + c.refusal + "\n");
    EXPECT_EQ(FilesOf(game), before);
    // Puts the good file back. Otherwise the first case's fault would still be in the folder
    // during the second.
    game.Write(c.file.lexically_relative(game.root()).string(), kept);
  }
}

TEST_F(Exchange, AnImportWithFaultsReportsEachLineAndWritesNothing) {
  WriteRace(RaceSet::North, 0, RandomRace(RaceSet::North, 0, random));
  std::string csv = Exported({"export", "north", "1", "--format", "csv"});
  game.Write("good.csv", csv);
  const testing_support::FolderFiles unspoilt = FilesOf(game);
  // The file is good before it is spoilt: a dry run ends with 0 and changes nothing, so the
  // problems further down come from the two edits.
  const auto check = Vantorra({"import", "north", "1", File("good.csv").string(), "--dry-run"});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(FilesOf(game), unspoilt);

  // Line 4 (the start, after the race's row) and line 10 (checkpoint 6) spoilt,
  // so checkpoint 6 has no row.
  const auto line = [&](int n) {
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = csv.find('\n', at) + 1;
    return at;
  };
  csv.replace(line(10), csv.find(',', line(10)) - line(10), "6x");
  // Replacing no characters inserts, so abc lands right before the start's x. The row still says
  // it is the start, so it is not reported missing as well, and the total stays at 3.
  csv.replace(csv.find(',', line(4)) + 1, 0, "abc");
  game.Write("race.csv", csv);
  const testing_support::FolderFiles before = FilesOf(game);

  const auto refused = Vantorra({"import", "north", "1", File("race.csv").string()});
  EXPECT_EQ(refused.exitCode, 1);
  const std::string prefix = File("race.csv").string() + ":";
  EXPECT_NE(refused.err.find(prefix + "4: "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find(prefix + "10: "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find(File("race.csv").string() + ": no row for checkpoint 6\n"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(
      refused.err.find("vantorra: 3 problems, nothing imported (--partial saves what parses)"),
      std::string::npos)
      << refused.err;
  EXPECT_EQ(FilesOf(game), before);

  // A dry run with faults ends with 1 even when --partial is given, while the partial import that
  // really saves ends with 0.
  const auto dryRun =
      Vantorra({"import", "north", "1", File("race.csv").string(), "--dry-run", "--partial"});
  EXPECT_EQ(dryRun.exitCode, 1);
  EXPECT_EQ(FilesOf(game), before);

  // What Load txt does: the rest is saved, the faulty lines keep the stored values.
  WriteRace(RaceSet::North, 0, {});
  const std::string stored = Stored(RaceSet::North, 0);
  const auto partial = Vantorra({"import", "north", "1", File("race.csv").string(), "--partial"});
  EXPECT_EQ(partial.exitCode, 0) << partial.err;
  EXPECT_NE(Stored(RaceSet::North, 0), stored);
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, 0);
  // Compared as bits because -0 equals 0 as a float. The start and checkpoint 6 must hold exactly
  // the zeros of the blank race, not a value from the spoilt lines.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(tables.north.start.x[0]), 0u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(tables.north.checkpointsA.x[5]), 0u);
}

// `text` with its line n (1-based) replaced by `line`, the line end kept.
std::string WithLine(std::string text, int n, const std::string& line) {
  // Needs a line n that ends with a line feed. A carriage return before it is left in place, so
  // the file keeps its line ends whichever kind it has.
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) begin = text.find('\n', begin) + 1;
  std::size_t end = text.find('\n', begin);
  if (text[end - 1] == '\r') --end;
  return text.replace(begin, end - begin, line);
}

// North race 6 as a file brings it: values every format writes exactly.
moddata::RaceTables IncomingRace() {
  moddata::RaceTables tables;
  moddata::RaceSetTables& north = tables.north;
  north.start.x[5] = -1234.5f;
  for (std::size_t i = 0; i < 50; ++i) {
    const float step = static_cast<float>(i);
    north.checkpointsA.x[i] = 16.0f * step - 400.25f;
    north.checkpointsA.y[i] = 2900.125f;
    north.checkpointsA.z[i] = step;
    // For i = 0 this is -0, so the sign of a zero has to survive each format as well; the later
    // comparison of bytes would show its loss.
    north.checkpointsB.x[i] = -step;
    north.checkpointsB.y[i] = 0.5f * step;
    north.checkpointsB.z[i] = 7.75f;
    north.carsA[i] = 400 + static_cast<std::int32_t>(i);
    north.carsB[i] = 500 + static_cast<std::int32_t>(i);
  }
  moddata::RecordOfRace(north.stats, 5).thresholds = {61000, 72000, 83000};
  return tables;
}

// What --partial promises: a line reported as not parsing keeps the stored race's
// values, all of that line's, in every format; every other line is imported.
TEST_F(Exchange, APartialImportKeepsEveryStoredValueOfALineThatDoesNotParse) {
  using Tables = moddata::RaceSetTables;
  // line counts from 1 in the exported file and spoilt is its new text. keep copies what the line
  // covers from the stored race into the expected one.
  const struct {
    const char* what;
    const char* format;
    int line;
    const char* spoilt;
    std::function<void(Tables& expected, const Tables& stored)> keep;
  } cases[] = {
      {"text: a comma in a checkpoint's X", "txt", 5, "XYZC: 12,5 7 8 411",
       [](Tables& e, const Tables& s) {
         e.checkpointsA.x[2] = s.checkpointsA.x[2];
         e.checkpointsA.y[2] = s.checkpointsA.y[2];
         e.checkpointsA.z[2] = s.checkpointsA.z[2];
         e.carsA[2] = s.carsA[2];
       }},
      {"text: the thresholds' second", "txt", 1, "GSB: 1000 2x000 3000",
       [](Tables& e, const Tables& s) {
         // One bad number holds back all three thresholds: 1000 and 3000 parse and still must not
         // be stored.
         moddata::RecordOfRace(e.stats, 5).thresholds =
             moddata::RecordOfRace(s.stats, 5).thresholds;
       }},
      {"json: a checkpoint's Y", "json", 12, R"(    {"x": 5, "y": "abc", "z": 6, "car": 7},)",
       [](Tables& e, const Tables& s) {
         // The line stays well-formed JSON, with a string where a number belongs. The fault is
         // therefore confined to this checkpoint and does not make the whole document unreadable.
         e.checkpointsA.x[6] = s.checkpointsA.x[6];
         e.checkpointsA.y[6] = s.checkpointsA.y[6];
         e.checkpointsA.z[6] = s.checkpointsA.z[6];
         e.carsA[6] = s.carsA[6];
       }},
      {"csv: a checkpoint's car", "csv", 64, "60,5,6,7,4.5",
       [](Tables& e, const Tables& s) {
         e.checkpointsB.x[9] = s.checkpointsB.x[9];
         e.checkpointsB.y[9] = s.checkpointsB.y[9];
         e.checkpointsB.z[9] = s.checkpointsB.z[9];
         e.carsB[9] = s.carsB[9];
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const moddata::RaceTables stored = RandomRace(RaceSet::North, 5, random);
    // The expected race is the incoming one with the spoilt line's values put back from the stored
    // one. Writing it to the folder gives the bytes to compare with, which works for NaNs too.
    moddata::RaceTables expected = IncomingRace();
    c.keep(expected.north, stored.north);
    WriteRace(RaceSet::North, 5, expected);
    const std::string kept = Stored(RaceSet::North, 5);

    // The folder holds three states in turn: the expected race to read its bytes, the incoming one
    // to export the file from, and the stored one to import over. Each write replaces the last, so
    // this order has to stay.
    WriteRace(RaceSet::North, 5, IncomingRace());
    const std::string file = std::string("race.") + c.format;
    ASSERT_EQ(Vantorra({"export", "north", "6", "-o", File(file).string()}).exitCode, 0);
    game.Write(file, WithLine(game.Read(file), c.line, c.spoilt));
    WriteRace(RaceSet::North, 5, stored);

    const auto run = Vantorra({"import", "north", "6", File(file).string(), "--partial"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(File(file).string() + ":" + std::to_string(c.line) + ": "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Stored(RaceSet::North, 5), kept);
  }
}

TEST_F(Exchange, AFileOfNothingButFaultsShowsFiftyOfThemAndCountsAll) {
  // The header is right, so each row is judged by itself and fails on its unknown item.
  std::string csv = "item,x,y,z,car\n";
  for (int i = 0; i < 120; ++i) csv += "bogus" + std::to_string(i) + ",1,2,3,4\n";
  game.Write("junk.csv", csv);
  const auto run = Vantorra({"import", "north", "1", File("junk.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  std::size_t lines = 0;
  for (const char c : run.err) lines += c == '\n' ? 1 : 0;
  // 50 shown, the rest counted, and the refusal: 120 unknown items and 3 missing parts.
  EXPECT_EQ(lines, 52u) << run.err;
  // 123 problems less the 50 shown leave 73.
  EXPECT_NE(run.err.find(File("junk.csv").string() + ": 73 more problems\n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("vantorra: 123 problems, nothing imported"), std::string::npos);
}

// JSON and CSV say which race they hold; a file of north 7 imported into north
// 12 brings its values there, and its name only when asked.
TEST_F(Exchange, AFileSaysWhichRaceItHoldsAndBringsItsNameWhenAsked) {
  // A race's values as their bits, so NaNs compare too.
  const auto valuesOf = [this](int raceIndex) {
    moddata::RaceTables tables;
    moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, raceIndex);
    const moddata::RaceValues values = moddata::ValuesOfRace(tables.north, raceIndex);
    // Compares the object's memory, which works as long as RaceValues is plain data without
    // padding, whose bytes could differ between equal values.
    return std::string(reinterpret_cast<const char*>(&values), sizeof values);
  };
  // The comma and the quotation marks have to be quoted in CSV and escaped in JSON, while the
  // import's own message prints them as they are.
  const std::string name = "Docks, \"Dash\"";
  moddata::NamesList names =
      moddata::ReadNamesFile(game.folder, moddata::NamesFilePath(RaceSet::North));
  moddata::SetNameAt(names, 6, name);
  moddata::WriteNamesFile(game.folder, moddata::NamesFilePath(RaceSet::North), names);
  WriteRace(RaceSet::North, 6, RandomRace(RaceSet::North, 6, random));
  // Kept to show that a plain import leaves the name alone, and to put it back after the import
  // with --names.
  const std::string twelfth = NameOf(RaceSet::North, 11);
  for (const char* format : {"json", "csv"}) {
    SCOPED_TRACE(format);
    const std::filesystem::path file = File(std::string("shared.") + format);
    game.Write(file.filename().string(), Exported({"export", "north", "7", "--format", format}));
    WriteRace(RaceSet::North, 11, {});
    const auto imported = Vantorra({"import", "north", "12", file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_TRUE(imported.out.starts_with("north 12: imported from " + file.string() +
                                         " (north 7, \"" + name + "\")\n"))
        << imported.out;
    EXPECT_EQ(valuesOf(11), valuesOf(6));
    EXPECT_EQ(NameOf(RaceSet::North, 11), twelfth) << "the stored name stays";
    ASSERT_EQ(Vantorra({"import", "north", "12", file.string(), "--names"}).exitCode, 0);
    EXPECT_EQ(NameOf(RaceSet::North, 11), name);
    // Undoes the renaming, so that the CSV round starts from the same names as the JSON one did.
    moddata::SetNameAt(names, 11, twelfth);
    moddata::WriteNamesFile(game.folder, moddata::NamesFilePath(RaceSet::North), names);
  }

  // Files written before they said which race they hold still import.
  std::string old = Exported({"export", "north", "7", "--format", "csv"});
  // Cuts from the start of the race row up to the thresholds row. The file then names neither race
  // nor name, so the message has no origin in brackets and --names has nothing to bring.
  old.erase(old.find("race,"), old.find("thresholds,") - old.find("race,"));
  game.Write("old.csv", old);
  WriteRace(RaceSet::North, 11, {});
  const auto imported = Vantorra({"import", "north", "12", File("old.csv").string(), "--names"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_TRUE(
      imported.out.starts_with("north 12: imported from " + File("old.csv").string() + "\n"))
      << imported.out;
  EXPECT_EQ(valuesOf(11), valuesOf(6));
  EXPECT_EQ(NameOf(RaceSet::North, 11), twelfth) << "a file without a name leaves it";

  // A names file that cannot be read: --names refuses the import before a race
  // is written, rather than write the names anew over it.
  std::filesystem::remove(game.PathOf("VTRACE\\N_Names.ans"));
  std::filesystem::create_directory(game.PathOf("VTRACE\\N_Names.ans"));
  WriteRace(RaceSet::North, 11, {});
  const testing_support::FolderFiles before = FilesOf(game);
  // shared.json was imported without trouble in the loop above, so the names file is the one cause
  // left.
  const auto refused = Vantorra({"import", "north", "12", File("shared.json").string(), "--names"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.ends_with("; nothing was imported\n")) << refused.err;
  EXPECT_EQ(FilesOf(game), before);
}

// Follows one import through its life: dry run, import, the snapshot it leaves, the diff against
// it, a restore and a second restore that finds nothing to do. The state before the import is the
// measure at each step that should change nothing, and again once the restore has undone the
// import.
TEST_F(Exchange, AnImportLeavesASnapshotThatUndoesIt) {
  WriteRace(RaceSet::North, 9, RandomRace(RaceSet::North, 9, random));
  game.Write("race.json", Exported({"export", "north", "10", "--format", "json"}));
  WriteRace(RaceSet::North, 9, {});
  const testing_support::FolderFiles before = FilesOf(game);
  const auto dryRun = Vantorra({"import", "north", "10", File("race.json").string(), "--dry-run"});
  EXPECT_EQ(dryRun.exitCode, 0);
  const std::string origin = " (north 10, \"" + NameOf(RaceSet::North, 9) + "\")";
  EXPECT_EQ(dryRun.out, "north 10: would import from " + File("race.json").string() + origin +
                            "\n1 race would be imported; nothing was changed\n");
  EXPECT_EQ(FilesOf(game), before);
  const auto imported = Vantorra({"import", "north", "10", File("race.json").string()});
  ASSERT_EQ(imported.exitCode, 0);
  // The import must have changed something, or the restore further down would prove nothing.
  ASSERT_NE(FilesOf(game), before);

  const auto listed = Vantorra({"snapshots"});
  EXPECT_EQ(listed.exitCode, 0);
  // A line of the list begins with the snapshot's id, and a space ends it. The import made this
  // snapshot, which its id shows, and the same id must appear in the import's own message.
  const std::string id = listed.out.substr(0, listed.out.find(' '));
  EXPECT_NE(id.find("-Import"), std::string::npos) << listed.out;
  EXPECT_EQ(imported.out, "north 10: imported from " + File("race.json").string() + origin +
                              "\n1 race imported; snapshot " + id +
                              " keeps the files as they were\n");
  // What a restore puts back, listed first without changing a file: the files
  // the import changed, of the shared ones only the race's part, not the names
  // file or the other set's start file it left as they were.
  const auto listing = [](const std::string& putBack, const std::string& removed) {
    // The lines come in the order of their paths, so N_1.STA stands before N_9.txt, and that
    // before N_9_A.CAR, because a full stop sorts before an underscore. The two wordings are
    // passed in so that the dry run and the real restore share one expected list.
    std::string lines = putBack + " north 10's record in VTRACE\\N_1.STA\n" + removed +
                        " VTRACE\\N_9.txt (it did not exist then)\n";
    for (const char* file : {"N_9_A.CAR", "N_9_A.CHK", "N_9_B.CAR", "N_9_B.CHK"}) {
      lines += putBack + " VTRACE\\" + file + "\n";
    }
    return lines + putBack + " north 10's start in VTRACE\\START_N.DAT\n";
  };
  // What the import changed since its snapshot: north 10, nothing else.
  const auto diff = Vantorra({"diff", id, "--json"});
  EXPECT_EQ(diff.exitCode, 0) << diff.err;
  const QJsonObject changed = QJsonDocument::fromJson(QByteArray::fromStdString(diff.out)).object();
  EXPECT_EQ(changed["snapshot"].toString().toStdString(), id);
  // ASSERT stops here if the count is wrong, as the checks below look at the first entry.
  ASSERT_EQ(changed["changed"].toArray().size(), 1) << diff.out;
  EXPECT_EQ(changed["changed"][0]["where"].toString(), "north 10");
  EXPECT_FALSE(changed["changed"][0]["changes"].toArray().isEmpty());
  // The dry run has to leave the imported state, not the former one, so it is recorded afresh.
  const testing_support::FolderFiles importedFiles = FilesOf(game);
  const auto wouldRestore = Vantorra({"restore", "--dry-run", id});
  EXPECT_EQ(wouldRestore.exitCode, 0) << wouldRestore.err;
  EXPECT_EQ(wouldRestore.out,
            listing("would put back", "would remove") + "Would restore " + id + "\n");
  EXPECT_EQ(FilesOf(game), importedFiles);
  // Through a link to the game folder, the folder's snapshots.
  const testing_support::GameFolder elsewhere;
  const std::filesystem::path link = elsewhere.root() / "game";
  std::filesystem::create_directory_symlink(game.root(), link);
  // RunCli is called directly so that the folder can be given as the link. The list must match the
  // one made through the real path: snapshots belong to the folder, whatever path leads to it.
  EXPECT_EQ(testing_support::RunCli({"snapshots", "--game-folder", link.string()}).out, listed.out);
  const auto restored = testing_support::RunCli({"restore", id, "--game-folder", link.string()});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(restored.out, listing("put back", "removed") + "Restored " + id + "\n");
  EXPECT_EQ(FilesOf(game), before);
  // Again: every file already as the snapshot keeps it.
  const auto wouldAgain = Vantorra({"restore", id, "--dry-run"});
  EXPECT_EQ(wouldAgain.out,
            "Nothing would change: every file is as snapshot " + id + " keeps it\n");
  const auto again = Vantorra({"restore", id});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "Nothing changed: every file is as snapshot " + id + " keeps it\n");
  EXPECT_EQ(FilesOf(game), before);
  EXPECT_EQ(Vantorra({"diff", id}).out, "Nothing changed since " + id + "\n");

  // An id of the usual form that no snapshot has must be refused by name.
  const auto unknown = Vantorra({"restore", "19990101T000000.000Z-Save"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err,
            "vantorra: cannot restore: there is no snapshot 19990101T000000.000Z-Save\n");
}

// Where export writes: the name the user gave, whatever stands there.

std::string BytesOf(const std::filesystem::path& file) {
  // Binary mode keeps line ends as they are. A file that cannot be opened reads as empty here,
  // without an error.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t ModeOf(const std::filesystem::path& file) {
  // lstat does not follow links, so a link is reported as a link and not as what it leads to. The
  // zeroed struct gives mode 0 if the call fails, which matches none of the file types.
  struct stat status {};
  EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
  return status.st_mode;
}

// A folder's entries by name: a regular file's bytes, else what it is. Read
// without opening anything but regular files, so a pipe cannot block it.
std::map<std::string, std::string> EntriesOf(const std::filesystem::path& folder) {
  // The map sorts by name, so two listings compare equal whatever order the directory yields.
  // Subfolders are noted but not entered.
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const mode_t mode = ModeOf(entry.path());
    std::string& what = entries[entry.path().filename().string()];
    if (S_ISREG(mode)) {
      what = BytesOf(entry.path());
    } else if (S_ISLNK(mode)) {
      // The link's target is recorded as it is written, so a link that was changed or replaced by
      // a file shows up in a comparison.
      what = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else {
      what = S_ISDIR(mode) ? "folder" : S_ISFIFO(mode) ? "pipe" : S_ISSOCK(mode) ? "socket" : "?";
    }
  }
  return entries;
}

// A socket's name in the file system, as a server leaves it.
void BindSocket(const std::filesystem::path& file) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path has to fit the address with its closing zero, hence strictly less; the strcpy below
  // depends on this. ASSERT leaves this function alone, not the test that called it.
  ASSERT_LT(file.string().size(), sizeof address.sun_path) << file;
  std::strcpy(address.sun_path, file.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  // bind creates the name in the file system. Closing the descriptor afterwards does not remove
  // it, so the socket stays for the test to find.
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
      << std::strerror(errno);
  ::close(fd);
}

class ExportTarget : public Exchange {
 protected:
  // The race is random, so its export has content that a leftover or empty file could not match by
  // chance.
  void SetUp() override { WriteRace(RaceSet::North, 4, RandomRace(RaceSet::North, 4, random)); }

  // North 5 as export prints it on standard output.
  std::string Race(const std::string& format) const {
    return Exported({"export", "north", "5", "--format", format});
  }
  // Names the format each time, so the target may have any name or extension, such as race.out or
  // a pipe.
  testing_support::CliRun ExportTo(const std::filesystem::path& file,
                                   const std::string& format) const {
    return Vantorra({"export", "north", "5", "-o", file.string(), "--format", format});
  }
};

TEST_F(ExportTarget, ADashIsStandardOutputForOneRaceOnly) {
  // The folder the tests run in may already hold such a file, so its presence is compared before
  // and after rather than required to be false.
  const bool dashFileBefore = std::filesystem::exists("-");
  for (const char* format : {"text", "json", "csv"}) {
    const auto dash = Vantorra({"export", "north", "5", "-o", "-", "--format", format});
    EXPECT_EQ(dash.exitCode, 0) << dash.err;
    ASSERT_EQ(ExportTo(File("race.out"), format).exitCode, 0);
    EXPECT_EQ(dash.out, game.Read("race.out")) << format;
    EXPECT_FALSE(dash.out.empty());
  }
  EXPECT_EQ(std::filesystem::exists("-"), dashFileBefore) << "no file named '-'";

  const auto all = Vantorra({"export", "north", "all", "-o", "-"});
  // Exit code 2 stands for a wrong command line, with a hint to the help; failures while running
  // end with 1 in the other tests.
  EXPECT_EQ(all.exitCode, 2);
  EXPECT_EQ(all.err,
            "vantorra: export all needs -o DIR, not standard output\n"
            "Try 'vantorra export --help'.\n");
  EXPECT_EQ(all.out, "");
}

TEST_F(ExportTarget, APipeIsWrittenIntoAndStaysAPipe) {
  const std::filesystem::path pipe = File("race.pipe");
  // A pipe takes no data until a program opens it for reading, so a plain open for writing would
  // wait here without end.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // With no program reading, the export ends at once rather than wait for one.
  const auto unread = ExportTo(pipe, "json");
  EXPECT_EQ(unread.exitCode, 1);
  EXPECT_EQ(unread.err, "vantorra: cannot write " + pipe.string() + ": no program reads from it\n");

  const std::string expected = Race("json");
  // The reader is there before the export opens the pipe; a writer the test
  // holds keeps it from an end of file before the export has opened it.
  const int in = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(in, 0);
  // Opens at once because the reading end is there. In the reverse order this open would block the
  // test.
  const int keep = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(keep, 0);
  // Clears O_NONBLOCK again, so that the thread's read waits for data instead of failing while the
  // pipe is empty.
  ASSERT_EQ(::fcntl(in, F_SETFL, 0), 0);
  // A pipe smaller than the race's file: the export has to wait for the reader.
  ASSERT_GT(::fcntl(in, F_SETPIPE_SZ, 4096), 0);
  // The race has to be larger than the pipe, or the export could finish without waiting and the
  // test would lose its point.
  ASSERT_GT(expected.size(), 4096u);
  std::string received;
  // The reading must run beside the export: the export waits for room in the pipe, and the test
  // waits for the export. The loop ends when read returns 0, which happens once every writer has
  // closed its end.
  std::thread reader([&] {
    char chunk[1000];
    for (;;) {
      const ssize_t n = ::read(in, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      received.append(chunk, static_cast<std::size_t>(n));
    }
  });
  // Between the start of the thread and join no ASSERT may return from the test, since destroying
  // a thread that was not joined ends the program.
  const auto run = ExportTo(pipe, "json");
  ::close(keep);
  // join comes after keep is closed, as the reader sees no end of file while the test still holds
  // a writing end. received may be read once the thread is done.
  reader.join();
  ::close(in);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(S_ISFIFO(ModeOf(pipe)));
  // Masks off the file type and leaves the permission bits.
  EXPECT_EQ(ModeOf(pipe) & 07777, 0600u);
}

TEST_F(ExportTarget, ALinkStaysALinkAndTheFileItLeadsToTakesTheRace) {
  // A chain of relative links, each read from its own folder, to a file only
  // its owner may read.
  std::filesystem::create_directories(File("real"));
  std::filesystem::create_directories(File("out"));
  game.Write("real\\race.json", "the former export");
  ASSERT_EQ(::chmod(File("real/race.json").c_str(), 0600), 0);
  // The way leads from out/race.json over ../chain.json to real/race.json. Each target is relative
  // to the folder of its own link, not to the one the command runs in.
  std::filesystem::create_symlink("real/race.json", File("chain.json"));
  std::filesystem::create_symlink("../chain.json", File("out/race.json"));

  const auto run = ExportTo(File("out/race.json"), "json");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(std::filesystem::read_symlink(File("out/race.json")), "../chain.json");
  EXPECT_EQ(std::filesystem::read_symlink(File("chain.json")), "real/race.json");
  EXPECT_EQ(BytesOf(File("real/race.json")), Race("json"));
  EXPECT_EQ(ModeOf(File("real/race.json")), S_IFREG | 0600);
  // One entry means that no temporary file was left in the folder the links lead to.
  EXPECT_EQ(EntriesOf(File("real")).size(), 1u) << "nothing left beside the file";

  // A link to a name that holds nothing yet: the file is made there.
  std::filesystem::create_directories(File("made"));
  // The folder made exists but race.csv does not, so the link dangles until the export creates the
  // file behind it.
  std::filesystem::create_symlink("../made/race.csv", File("out/new.csv"));
  const auto dangling = ExportTo(File("out/new.csv"), "csv");
  EXPECT_EQ(dangling.exitCode, 0) << dangling.err;
  EXPECT_EQ(std::filesystem::read_symlink(File("out/new.csv")), "../made/race.csv");
  EXPECT_EQ(BytesOf(File("made/race.csv")), Race("csv"));
}

TEST_F(ExportTarget, AReplacedFileKeepsItsPermissions) {
  // Read-only too: such a file was replaced before, and still is.
  for (const mode_t mode : {0600, 0444, 0640, 0755}) {
    // to_string writes the mode in decimal, so 0600 gives race-384.txt; the name just has to
    // differ for each mode.
    const std::string name = "race-" + std::to_string(mode) + ".txt";
    game.Write(name, "the former export");
    // chmod sets the mode exactly, while the mode of a newly created file is cut by the umask. A
    // replacement that took over the contents alone would therefore show in the comparison below.
    ASSERT_EQ(::chmod(File(name).c_str(), mode), 0);
    const auto run = ExportTo(File(name), "text");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(BytesOf(File(name)), Race("text")) << name;
    EXPECT_EQ(ModeOf(File(name)), S_IFREG | mode) << name;
  }
}

TEST_F(ExportTarget, OneNameThatCannotTakeItsRaceEndsAllBeforeAnyIsWritten) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> plant;
    std::string reason;
  } cases[] = {
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
       "it is a folder, not a file"},
      {"a link to a folder",
       [](const auto& p) { std::filesystem::create_directory_symlink(".", p); },
       "it is a folder, not a file"},
      {"a pipe no program reads", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "no program reads from it"},
      {"a socket", [](const auto& p) { BindSocket(p); }, "it is a socket, not a file"},
  };
  // Each case gets a new folder, pack1 to pack4, so no planted obstacle meets the next one.
  int n = 0;
  for (const auto& c : cases) {
    const std::filesystem::path pack = File("pack" + std::to_string(++n));
    std::filesystem::create_directory(pack);
    // What an earlier export left, which stays as it is.
    std::ofstream(pack / "north-01.txt") << "the former north 1";
    std::ofstream(pack / "north-50.txt") << "the former north 50";
    c.plant(pack / "north-07.txt");
    const auto before = EntriesOf(pack);

    const auto run = Vantorra({"export", "north", "all", "-o", pack.string()});
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_EQ(run.err, "vantorra: cannot write " + (pack / "north-07.txt").string() + ": " +
                           c.reason + "\n");
    // Covers more than the two former files: a new north-02.txt or a leftover temporary file would
    // break the equality too.
    EXPECT_EQ(EntriesOf(pack), before) << c.what;
  }
}

TEST_F(ExportTarget, ADeviceIsWrittenIntoAndStaysADevice) {
  // Another user normally cannot replace names in /dev, so the test would pass there without
  // proving anything.
  if (::geteuid() != 0 || ::access("/dev/null", W_OK) != 0) {
    GTEST_SKIP() << "only root could replace /dev/null";
  }
  const auto run = ExportTo("/dev/null", "json");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // On Linux /dev/null is the character device 1, 3. A regular file put in its place would fail
  // the check above, another device this one.
  EXPECT_EQ(status.st_rdev, ::makedev(1, 3));

  // A device that takes nothing: its failure is told, and it stays a device.
  if (::access("/dev/full", W_OK) != 0) return;
  const auto full = ExportTo("/dev/full", "json");
  EXPECT_EQ(full.exitCode, 1);
  // /dev/full answers a write with the error for a full disk, whose system text ends the message.
  EXPECT_EQ(full.err, "vantorra: cannot write /dev/full: No space left on device\n");
  ASSERT_EQ(::stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // /dev/full has the device number 1, 7 on Linux, so a failed export must not have replaced or
  // removed it either.
  EXPECT_EQ(status.st_rdev, ::makedev(1, 7));
}

}  // namespace
