/*
 * Runs the vantorra command's check and plot subcommands on a game folder made for the test, and
 * compares exit codes, printed text and pictures with what was planted there. The Check fixture
 * starts from a whole mod, so the problems reported come from the test's own changes, made through
 * DesignRace and ChangeRace, which load a race, edit it and save it. The Plot fixture writes a
 * single race; its tests read the picture back to count colours and measure sides. Indexes in the
 * code start at 0, race numbers in commands and messages at 1: index 4 is race 5.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "mapdraw/route_captions.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_stats.h"

namespace {

using moddata::RaceSet;

// Every file of the mod there and whole: the races empty, nothing collected.
void WriteWholeMod(testing_support::CliGame& mod) {
  for (const char* quadrant : {"NW", "NE", "SW", "SE"}) {
    mod.game.Write(std::string("VTOR\\DGF_") + quadrant + ".SAV", testing_support::PackageFile({}));
  }
  // check wants exactly 124 bytes here; another length would add a problem line to the exact
  // outputs compared below.
  mod.game.Write("VTOR\\VTRSAVE.SAV", std::string(124, '\0'));
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    for (int k = 0; k < 50; ++k) mod.WriteRace(set, k, {});
  }
}

// Starts from the race's stored files because the start table and the statistics also hold other
// races, which a write from fresh tables would overwrite. Calls on the same race add up, so a test
// can design a race first and then spoil one value of it.
void ChangeRace(testing_support::CliGame& mod, RaceSet set, int raceIndex,
                const std::function<void(moddata::RaceSetTables&)>& change) {
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(mod.game.folder, tables, set, raceIndex);
  change(tables.Of(set));
  mod.WriteRace(set, raceIndex, tables);
}

// A race as a designer leaves it on the map picture's corner: the start at
// (-2980, 2980, 10), rows 1 to 5 5 m apart east of it in car 400, gold 1:00,
// silver 1:30, bronze 2:00.
void DesignRace(testing_support::CliGame& mod, RaceSet set, int raceIndex) {
  ChangeRace(mod, set, raceIndex, [raceIndex](moddata::RaceSetTables& race) {
    // Start and thresholds are picked by race index, since their tables hold several races;
    // checkpoints and cars are picked by row within this one race.
    const auto k = static_cast<std::size_t>(raceIndex);
    race.start.x[k] = -2980;
    race.start.y[k] = 2980;
    race.start.z[k] = 10;
    for (std::size_t i = 0; i < 5; ++i) {
      // x runs from -2975 for i = 0 to -2955 for i = 4.
      race.checkpointsA.x[i] = -2975 + 5 * static_cast<float>(i);
      race.checkpointsA.y[i] = 2980;
      race.checkpointsA.z[i] = 10;
      race.carsA[i] = 400;
    }
    moddata::RecordOfRace(race.stats, raceIndex).thresholds = {60000, 90000, 120000};
  });
}

// Starts each test on a mod without problems, so every line printed before the summary goes back
// to a change the test made.
class Check : public testing_support::CliTest {
 public:
  Check() { WriteWholeMod(*this); }
};

// Whether a race is in use depends on its files taken together: none there, all empty or all
// holding an empty race leaves it unused. A single empty file among whole ones is a problem
// instead, as JsonListsTheProblems shows.
TEST_F(Check, RacesNeverDesignedAreUnusedNotProblems) {
  // Some races' files absent, some empty, as the game and the panel leave them.
  for (const std::string& file : moddata::RaceFilePaths(RaceSet::North, 4))
    std::filesystem::remove(game.PathOf(file));
  for (const std::string& file : moddata::RaceFilePaths(RaceSet::South, 9)) game.Write(file, "");
  DesignRace(*this, RaceSet::North, 6);
  const auto run = Vantorra({"check"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "100 races checked, 1 in use, 0 problems\n");
}

// The faults are planted out of order and the whole output is compared, which pins the order of
// the report too: north before south, races by number, the missing file last. Each of the five
// races in use carries one fault, hence five problems.
TEST_F(Check, ReportsExactlyThePlantedRaceFaults) {
  DesignRace(*this, RaceSet::North, 1);
  ChangeRace(*this, RaceSet::North, 1, [](moddata::RaceSetTables& race) {
    // In milliseconds: gold 100000 is 1:40, silver 90000 is 1:30.
    moddata::RecordOfRace(race.stats, 1).thresholds = {100000, 90000, 120000};
  });
  DesignRace(*this, RaceSet::South, 0);
  // Index 3 is row 4 in the report. Its x stays at -2960, on the map, so y alone puts it off the
  // picture.
  ChangeRace(*this, RaceSet::South, 0,
             [](moddata::RaceSetTables& race) { race.checkpointsA.y[3] = 5000; });
  DesignRace(*this, RaceSet::North, 6);
  ChangeRace(*this, RaceSet::North, 6, [](moddata::RaceSetTables& race) { race.carsA[2] = 9999; });
  DesignRace(*this, RaceSet::North, 2);
  ChangeRace(*this, RaceSet::North, 2, [](moddata::RaceSetTables& race) {
    // The report numbers the rows of block B on from the 50 of block A, so index 1 here is row 50
    // + 1 + 1 = 52.
    race.checkpointsB.z[1] = std::numeric_limits<float>::quiet_NaN();
  });
  // A race half there: its B car file gone.
  DesignRace(*this, RaceSet::South, 11);
  // The race's other files stay, so south 12 still counts as in use.
  std::filesystem::remove(game.PathOf("VTRACE\\S_11_B.CAR"));
  const auto run = Vantorra({"check"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "north 2 thresholds: gold 1:40 is slower than silver 1:30\n"
            "north 3 row 52: 'nan' is not a valid floating point value\n"
            "north 7 row 3: 9999 is no vehicle id\n"
            "south 1 row 4: off the map picture\n"
            "VTRACE\\S_11_B.CAR: missing\n"
            "100 races checked, 5 in use, 5 problems\n");
}

// Each fault gets a game folder of its own, so faults cannot add up and the summary must name
// exactly one problem.
TEST_F(Check, FindsEachPlantedFault) {
  const struct {
    const char* name;
    std::function<void(testing_support::CliGame&)> plant;
    std::string found;
  } cases[] = {
      {"short race file",
       [](testing_support::CliGame& t) {
         // Half a checkpoint file: 50 positions of three 4-byte floats take 600 bytes.
         t.game.Write("VTRACE\\N_6_A.CHK", std::string(300, 'x'));
       },
       "VTRACE\\N_6_A.CHK: 300 bytes, 600 expected"},
      {"missing car file",
       [](testing_support::CliGame& t) {
         std::filesystem::remove(t.game.PathOf("VTRACE\\S_49_B.CAR"));
       },
       "VTRACE\\S_49_B.CAR: missing"},
      {"short save",
       [](testing_support::CliGame& t) {
         t.game.Write("VTOR\\VTRSAVE.SAV", std::string(100, '\0'));
       },
       "VTOR\\VTRSAVE.SAV: 100 bytes, 124 expected"},
      {"long package file",
       [](testing_support::CliGame& t) {
         t.game.Write("VTOR\\DGF_SE.SAV", std::string(204, '\0'));
       },
       "VTOR\\DGF_SE.SAV: 204 bytes, 200 expected"},
      {"names missing",
       [](testing_support::CliGame& t) { t.game.Write("VTRACE\\S_Names.ans", "One\r\nTwo\r\n"); },
       "VTRACE\\S_Names.ans: 2 names, 50 expected"},
  };
  for (const auto& c : cases) {
    testing_support::CliGame fresh;
    WriteWholeMod(fresh);
    c.plant(fresh);
    const auto run = fresh.Vantorra({"check"});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    // Takes the first line with its line end. In output without one, find gives npos, npos + 1
    // wraps to 0, and the empty piece fails the comparison rather than throwing.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.found + "\n") << c.name;
    // The number of races in use is left open, since a fault in a race's file can change it and
    // one in the saves need not.
    EXPECT_TRUE(run.out.ends_with(" in use, 1 problem\n")) << run.out;
  }
}

// Compares the whole document, so the order of the keys and the indentation count as well. The
// path's backslash is doubled by JSON and once more by the C++ literal.
TEST_F(Check, JsonListsTheProblems) {
  game.Write("VTRACE\\N_0_B.CAR", "");
  const auto run = Vantorra({"check", "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "{\n    \"problems\": [\n        {\n            \"what\": \"0 bytes, 200 expected\",\n"
            "            \"where\": \"VTRACE\\\\N_0_B.CAR\"\n        }\n    ],\n"
            "    \"racesChecked\": 100,\n    \"racesInUse\": 1\n}\n");
}

// A race round the map's top-left corner, so part of what is drawn lies beyond it.
class Plot : public testing_support::CliTest {
 public:
  // The rows step 40 right and 25 down from the start. Row 1, i = 0, lies on the start itself, so
  // it has no effect on the crop until a test moves it.
  Plot() {
    moddata::RaceTables tables;
    moddata::RaceSetTables& south = tables.south;
    south.start.x[4] = -2980;
    south.start.y[4] = 2980;
    for (std::size_t i = 0; i < 6; ++i) {
      south.checkpointsA.x[i] = -2980 + 40 * static_cast<float>(i);
      south.checkpointsA.y[i] = 2980 - 25 * static_cast<float>(i);
    }
    WriteRace(RaceSet::South, 4, tables);
  }

  // The markers' red, or nearly: the captions' edges are smoothed.
  static bool IsCaptionRed(QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }

  // Scans the whole picture, so a test can ask for enough of a colour without fixing where it is
  // drawn. A null image has no pixels and counts 0.
  static int CountColour(const QImage& image, const std::function<bool(QColor)>& matches) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += matches(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
  }
};

TEST_F(Plot, DrawsTheRouteAndMarkersOverTheMapCroppedToTheRace) {
  const std::string file = (game.root() / "route.png").string();
  const auto run = Vantorra({"plot", "south", "5", "-o", file, "--size", "400"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  // --size sets the longer side, whichever of the two that is.
  EXPECT_EQ(std::max(image.width(), image.height()), 400);
  // The route's yellow, the markers' red, the picture's blue and the grey
  // beyond its edge.
  EXPECT_GT(CountColour(image, [](QColor c) { return c == QColor(255, 214, 0); }), 200);
  EXPECT_GT(CountColour(image, IsCaptionRed), 20);
  EXPECT_GT(CountColour(image,
                        [](QColor c) {
                          // Less than 8 away on each channel: red may run from 83 to 97, for
                          // example.
                          return std::abs(c.red() - 90) < 8 && std::abs(c.green() - 160) < 8 &&
                                 std::abs(c.blue() - 220) < 8;
                        }),
            image.width() * image.height() / 3);
  // The start is at the map's corner, so the crop around it reaches past the picture and its top
  // left pixel is filler.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(48, 48, 48));
}

// The race is driven from the start through row 1, which has no marker: the
// plot draws it, and its crop takes it in.
TEST_F(Plot, TheRouteRunsThroughRow1) {
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, RaceSet::South, 4);
  const std::string file = (game.root() / "route.png").string();
  // Plots over the same file at each call. EXPECT is used because ASSERT returns without a value,
  // which a lambda that returns one cannot do. An unreadable picture has height 0 and would meet
  // the upper bound below, so the check of the exit code matters.
  const auto heightOfPlot = [&] {
    const auto run = Vantorra({"plot", "south", "5", "-o", file, "--size", "400"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return QImage(QString::fromStdString(file)).height();
  };
  // Rows 1 to 6 run 200 units right and 125 down from the start.
  EXPECT_GT(heightOfPlot(), 200);
  // The race grows from 200 to 1000 units wide and stays 125 high. With 400 pixels for the longer
  // side that is, margins aside, 400 * 125 / 200 = 250 pixels of height before and 400 * 125 /
  // 1000 = 50 after.
  tables.south.checkpointsA.x[0] = -1980;  // 1000 units right of the start
  WriteRace(RaceSet::South, 4, tables);
  EXPECT_LT(heightOfPlot(), 120);
}

// The captions grow with the picture, keep a light outline and stay inside it.
TEST_F(Plot, CaptionsScaleWithTheSizeOutlinedAndWithinThePicture) {
  const std::string file = (game.root() / "route.png").string();
  // Checks the outline and the edges at one size and returns the number of red pixels, so that two
  // sizes can be compared.
  const auto captionPixels = [&](const char* size) {
    SCOPED_TRACE(size);
    const auto run = Vantorra({"plot", "south", "5", "-o", file, "--size", size});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QImage image(QString::fromStdString(file));
    const auto isRed = IsCaptionRed;
    EXPECT_GT(CountColour(image, [](QColor c) { return c == mapdraw::CaptionOutlineColour(); }),
              CountColour(image, isRed) / 4);
    // Nothing of a caption on the picture's edge.
    for (int x = 0; x < image.width(); ++x) {
      EXPECT_FALSE(isRed(image.pixelColor(x, 0)) || isRed(image.pixelColor(x, image.height() - 1)));
    }
    for (int y = 0; y < image.height(); ++y) {
      EXPECT_FALSE(isRed(image.pixelColor(0, y)) || isRed(image.pixelColor(image.width() - 1, y)));
    }
    return CountColour(image, isRed);
  };
  // 2400 is eight times 300. Captions growing in full step would have about 64 times the red, so
  // the bound of four allows for slower growth.
  const int small = captionPixels("300");
  const int large = captionPixels("2400");
  EXPECT_GT(small, 20);
  // Twice the scale or more in each direction: four times the red at least.
  EXPECT_GT(large, 4 * small);
}

// The output's extension names the picture's format.
TEST_F(Plot, WritesTheFormatItsExtensionNames) {
  // jpg differs from its format's name and JPEG is in capitals, so the extension cannot simply be
  // passed on as the expected name.
  std::vector<std::pair<std::string, QByteArray>> formats = {
      {"route.png", "png"}, {"route.jpg", "jpeg"}, {"route.JPEG", "jpeg"}, {"route.bmp", "bmp"}};
  // Qt reads and writes WebP through a plugin that need not be installed, so it is tested just
  // where it can be written.
  if (QImageWriter::supportedImageFormats().contains("webp")) {
    formats.emplace_back("route.webp", "webp");
  }
  for (const auto& [name, format] : formats) {
    const std::string file = (game.root() / name).string();
    const auto run = Vantorra({"plot", "south", "5", "-o", file, "--size", "200"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImageReader reader(QString::fromStdString(file));
    // Makes the reader ignore the extension and look at the bytes; the name must not vouch for the
    // format under test.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), format) << name;
    EXPECT_EQ(std::max(reader.size().width(), reader.size().height()), 200) << name;
  }
}

// The fixture writes south 5 alone, so north 50 is as good as blank. The refusal must leave no
// file behind, not even an empty one.
TEST_F(Plot, ARaceNeverDesignedIsRefusedAndNothingIsWritten) {
  const std::string file = (game.root() / "route.png").string();
  const auto run = Vantorra({"plot", "north", "50", "-o", file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "vantorra: north race 50: nothing to plot: the race was never designed (its start and "
            "checkpoints are all 0)\n");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The race itself can be plotted, so the picture is the one obstacle. The message is compared by
// its opening words, which leaves its ending free.
TEST_F(Plot, AMissingMapPictureIsTold) {
  std::filesystem::remove(game.root() / std::string(moddata::kBlankMap.file));
  const std::string file = (game.root() / "route.png").string();
  const auto run = Vantorra({"plot", "south", "5", "-o", file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("vantorra: cannot read the map picture"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
