/*
 * Runs the vantorra command line against a small game folder and checks exit codes, standard
 * output and standard error. The Reports fixture lays the four package files, and tests that need
 * race data add race 7 with WriteRaceSeven before running a command. Reports in JSON are parsed
 * before they are compared, while plain text is mostly compared character by character, so a
 * changed column width or wording fails here. Tests call RunCli directly when they have no fixture
 * or when the place of --game-folder among the arguments matters. The exit codes expected are 0
 * for work done, 1 for a folder or output path that cannot be used, and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "folder_files.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_stats.h"

namespace {

using moddata::RaceSet;
using testing_support::CliTest;
using testing_support::PackageFile;

// Comparing parsed documents leaves key order and white space out of the comparison. A parse error
// fails the test but does not stop it, so the caller goes on with a null document.
QJsonDocument Json(const std::string& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return document;
}

class Reports : public CliTest {
 protected:
  Reports() {
    // A package with value 1 is reported under phase A only, one with value 2 under both A and B:
    // packages 1, 7 and 50 give A 3/50, while B lists just 7 and 50.
    game.Write("VTOR\\DGF_NW.SAV", PackageFile({{1, 1}, {7, 2}, {50, 2}}));
    for (const char* quadrant : {"NE", "SW", "SE"}) {
      game.Write(std::string("VTOR\\DGF_") + quadrant + ".SAV", PackageFile({}));
    }
  }

  // North race 7: ten checkpoints (row 11 is the first empty one), six races run.
  void WriteRaceSeven() {
    // Tables count from 0, so index 6 is race 7 in every table written here.
    moddata::RaceTables tables;
    moddata::RaceSetTables& north = tables.north;
    north.start.x[6] = 2488.75f;
    north.start.y[6] = -1567.3f;
    north.start.z[6] = 13;
    // Starting at 100 keeps row 1 off the origin, where the rows left unset lie. Steps of 1 in x
    // alone make each leg between checkpoints exactly 1 long.
    for (std::size_t i = 0; i < 10; ++i) north.checkpointsA.x[i] = 100.0f + static_cast<float>(i);
    moddata::RaceStatsRecord& record = moddata::RecordOfRace(north.stats, 6);
    record.thresholds = {60000, 75000, 90000};
    // The report's six races run are the sum 1 + 2 + 0 medals and 3 without one.
    record.medalsWon = {1, 2, 0};
    record.racesWithoutMedal = 3;
    // The smallest time stands last, so a report that took the first entry would show 61000
    // instead of 58120, printed as 0:58:120.
    record.bestTimes = {61000, 60500, 60000, 59000, 58120};
    WriteRace(RaceSet::North, 6, tables);
  }
};

TEST_F(Reports, StatusTellsTheMissionAndEveryQuarterAndPhase) {
  const auto run = Vantorra({"status"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Mission:            Active\n"
            "Packages collected: 100\n"
            "Cash made:          $500000\n"
            "Paused:             no\n"
            "Packages by quarter and phase:\n"
            "  NW A  3/50: 1 7 50\n"
            "  NW B  2/50: 7 50\n"
            "  NE A  0/50\n"
            "  NE B  0/50\n"
            "  SW A  0/50\n"
            "  SW B  0/50\n"
            "  SE A  0/50\n"
            "  SE B  0/50\n");

  // The presence of this file is all that changes between the two runs, and it turns paused from
  // no to true.
  game.Write("VTOR\\VTRSAVE.BAK", "backup");
  const auto json = Vantorra({"status", "--json"});
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_EQ(Json(json.out), Json(R"({
    "missionStatus": "Active", "missionActive": true, "packagesCollected": 100,
    "cash": 500000, "paused": true,
    "packages": {"NW": {"A": [1, 7, 50], "B": [7, 50]}, "NE": {"A": [], "B": []},
                 "SW": {"A": [], "B": []}, "SE": {"A": [], "B": []}}})"));
}

TEST_F(Reports, RacesListEachRaceOfASet) {
  WriteRaceSeven();  // the other races' files are missing: they read as empty
  const auto run = Vantorra({"races", "north"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines;
  // Splits at each newline and drops whatever follows the last one, so the report must end its
  // last row with a newline to be counted in full.
  for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.out.substr(at, end - at));
  // A header and 50 races: the header takes index 0, so lines[n] is the row of race n.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0],
            "set    race  checkpoints  length        gold      silver      bronze  raced        "
            "best  name");
  // The length in metres: from the start to row 1, hypot(2388.75, 1567.3) = 2857.02,
  // then nine legs of 1 to row 10.
  EXPECT_EQ(
      lines[7],
      "north     7           10    2866    1:00:000    1:15:000    1:30:000      6    0:58:120  "
      "North 6");
  // A race never designed: no checkpoints and no length, nothing run.
  EXPECT_EQ(
      lines[1],
      "north     1            0       0    0:00:000    0:00:000    0:00:000      0           -  "
      "North 0");

  // The short form N selects the same set, which the JSON still spells out as north. With no
  // header in the array, race 7 is at index 6 here.
  const auto json = Vantorra({"races", "N", "--json"});
  EXPECT_EQ(json.exitCode, 0);
  const QJsonDocument races = Json(json.out);
  ASSERT_EQ(races.array().size(), 50);
  EXPECT_EQ(races.array()[6], Json(R"({"set": "north", "race": 7, "name": "North 6",
    "checkpoints": 10, "length": 2866, "thresholds": {"gold": 60000, "silver": 75000, "bronze": 90000},
    "racesRun": 6, "bestTime": 58120})")
                                  .object());
  EXPECT_TRUE(races.array()[0].toObject()["bestTime"].isNull());
  // A missing or non-numeric value would give the default -1, so these two checks accept only a
  // real 0.
  EXPECT_EQ(races.array()[0].toObject()["checkpoints"].toInt(-1), 0);
  EXPECT_EQ(races.array()[0].toObject()["length"].toInt(-1), 0);
}

TEST_F(Reports, ReadingNeverCreatesOrChangesAFile) {
  WriteRaceSeven();
  const testing_support::FolderFiles before = testing_support::FilesOf(game);
  // Most of the race files these commands look for do not exist, which is where a reader might
  // create one. Exit codes are ignored because only the folder's contents matter here.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"status"},
                                                    {"races"},
                                                    {"export", "south", "3"},
                                                    {"check"},
                                                    {"snapshots"}}) {
    (void)Vantorra(arguments);
  }
  EXPECT_EQ(testing_support::FilesOf(game), before);
}

TEST(CommandLine, WrongUsageExitsWithTwoAndSaysWhy) {
  // Race numbers 0 and 51 lie just outside the range 1 to 50. Other cases leave out something the
  // command needs, such as the output for 'export all' and plot, the file to import, the snapshot
  // to restore or the value of --game-folder.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"status", "--bogus"},
      {"status", "extra"},
      {"races", "east"},
      {"export", "north", "51"},
      {"export", "north", "0"},
      {"export", "north", "all"},
      {"export", "north", "1", "--format", "xml"},
      {"import", "north", "1"},
      {"plot", "north", "1"},
      {"plot", "north", "1", "-o", "x.png", "--size", "huge"},
      {"restore"},
      {"export", "--game-folder"},
  };
  for (const auto& arguments : cases) {
    const auto run = testing_support::RunCli(arguments);
    // The joined arguments tell which case failed.
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(run.exitCode, 2) << shown;
    EXPECT_FALSE(run.err.empty()) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
  }
}

TEST(CommandLine, HelpGoesToStandardOutput) {
  // The first element names its type so that the list's element type can be deduced; the second
  // then needs only braces.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"import", "--help"}}) {
    const auto run = testing_support::RunCli(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage: vantorra"), std::string::npos) << run.out;
  }
  EXPECT_NE(testing_support::RunCli({"import", "--help"}).out.find("--partial"), std::string::npos);
}

TEST(CommandLine, AFolderWithoutTheModIsRefused) {
  testing_support::GameFolder empty;
  for (const char* command : {"status", "races", "check"}) {
    const auto run = testing_support::RunCli({command, "--game-folder", empty.root().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vantorra: Vantorra Mod not installed in " + empty.root().string() +
                           " (no VTOR\\VTRSAVE.SAV)\n");
  }
}

// Options before the command's name do what they do after it.
TEST_F(Reports, OptionsComeBeforeOrAfterTheCommand) {
  const std::string folder = game.root().string();
  // Each pair holds the same request twice, options first and then last. The third also covers the
  // --game-folder=value spelling.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
      {{"--game-folder", folder, "status"}, {"status", "--game-folder", folder}},
      {{"--json", "--game-folder", folder, "races", "north"},
       {"races", "north", "--json", "--game-folder", folder}},
      {{"--format", "json", "--game-folder=" + folder, "export", "south", "3"},
       {"export", "south", "3", "--game-folder", folder, "--format", "json"}},
  };
  for (const auto& [before, after] : pairs) {
    const auto first = testing_support::RunCli(before);
    const auto second = testing_support::RunCli(after);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    // Without this, two runs that both printed nothing would count as equal.
    EXPECT_FALSE(first.out.empty());
  }
}

TEST_F(Reports, EachMistakeGetsItsOwnMessageAndExitCode) {
  const std::string folder = game.root().string();
  const std::string missing = (game.root() / "no such folder").string();
  // An existing file serves twice below: as a game folder that is not a folder, and as an output
  // path where 'export all' needs a folder.
  const std::string file = game.PathOf("VTOR\\VTRSAVE.SAV").string();
  // Wrong usage ends with a hint naming the command's own help, even when options precede the
  // command; folder and path errors carry no hint. The -1 must be read as a race number, not as an
  // unknown option.
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"export", "north", "-1", "--game-folder", folder},
       2,
       "vantorra: race number must be 1 to 50, not '-1'\nTry 'vantorra export --help'.\n"},
      {{"--game-folder", folder, "plot", "south", "51", "-o", "x.png"},
       2,
       "vantorra: race number must be 1 to 50, not '51'\nTry 'vantorra plot --help'.\n"},
      {{"status", "--game-folder", missing},
       1,
       "vantorra: the game folder '" + missing + "' does not exist\n"},
      {{"races", "--game-folder", file},
       1,
       "vantorra: the game folder '" + file + "' is not a folder\n"},
      {{"export", "north", "all", "-o", file, "--game-folder", folder},
       1,
       "vantorra: cannot write '" + file + "': it is a file, not a folder\n"},
  };
  for (const auto& c : cases) {
    const auto run = testing_support::RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // A plot to a file whose extension names no picture format.
  const auto plot = Vantorra({"plot", "north", "1", "-o", "route.xyz"});
  EXPECT_EQ(plot.exitCode, 2);
  // Only the start is compared, since the list of formats follows it and png is the one entry
  // required.
  EXPECT_TRUE(plot.err.starts_with(
      "vantorra: cannot tell the picture format of 'route.xyz' from its extension: "))
      << plot.err;
  EXPECT_NE(plot.err.find("png"), std::string::npos) << "names the formats it can write";
}

}  // namespace
