#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "mapdraw/route_captions.h"
#include "moddata/map_calibration.h"
#include "moddata/race_files.h"
#include "moddata/race_set.h"
#include "moddata/race_stats.h"

namespace {

using moddata::RaceSet;

// Every file of the mod there and whole: the races empty, nothing collected.
void WriteWholeMod(testing_support::CliGame& mod) {
  for (const char* quadrant : {"NW", "NE", "SW", "SE"}) {
    mod.game.Write(std::string("VTOR\\DGF_") + quadrant + ".SAV", testing_support::PackageFile({}));
  }
  mod.game.Write("VTOR\\VTRSAVE.SAV", std::string(124, '\0'));
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    for (int k = 0; k < 50; ++k) mod.WriteRace(set, k, {});
  }
}

void ChangeRace(testing_support::CliGame& mod, RaceSet set, int raceIndex,
                const std::function<void(moddata::RaceSetTables&)>& change) {
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(mod.game.folder, tables, set, raceIndex);
  change(tables.Of(set));
  mod.WriteRace(set, raceIndex, tables);
}

class Check : public testing_support::CliTest {
 public:
  Check() { WriteWholeMod(*this); }
};

TEST_F(Check, AWholeModHasNoProblems) {
  const auto run = Vantorra({"check"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "No problems found.\n");
}

TEST_F(Check, FindsEachPlantedFault) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::function<void(testing_support::CliGame&)> plant;
    std::string found;
  } cases[] = {
      {"short race file",
       [](testing_support::CliGame& t) {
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
      {"coordinate no number",
       [](testing_support::CliGame& t) {
         ChangeRace(t, RaceSet::North, 2, [](auto& race) { race.checkpointsB.z[1] = kNaN; });
       },
       "north race 3: checkpoint 52 is not a finite number"},
      {"start off the map",
       [](testing_support::CliGame& t) {
         ChangeRace(t, RaceSet::South, 0, [](auto& race) { race.start.x[0] = 100; });
       },
       "south race 1: the start lies off the map"},
      {"thresholds out of order",
       [](testing_support::CliGame& t) {
         ChangeRace(t, RaceSet::North, 1, [](auto& race) {
           moddata::RecordOfRace(race.stats, 1).thresholds = {90000, 60000, 120000};
         });
       },
       "north race 2: thresholds out of order: gold 90000 ms, silver 60000 ms, bronze 120000 ms"},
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
    EXPECT_EQ(run.out, c.found + "\n1 problem\n") << c.name;
  }
}

TEST_F(Check, JsonListsTheProblems) {
  game.Write("VTRACE\\N_0_B.CAR", "");
  const auto run = Vantorra({"check", "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "{\n    \"problems\": [\n        {\n            \"what\": \"0 bytes, 200 expected\",\n"
            "            \"where\": \"VTRACE\\\\N_0_B.CAR\"\n        }\n    ]\n}\n");
}

// A race round the map's top-left corner, so part of what is drawn lies beyond it.
class Plot : public testing_support::CliTest {
 public:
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
  EXPECT_EQ(std::max(image.width(), image.height()), 400);
  // The route's yellow, the markers' red, the picture's blue and the grey
  // beyond its edge.
  EXPECT_GT(CountColour(image, [](QColor c) { return c == QColor(255, 214, 0); }), 200);
  EXPECT_GT(CountColour(image, IsCaptionRed), 20);
  EXPECT_GT(CountColour(image,
                        [](QColor c) {
                          return std::abs(c.red() - 90) < 8 && std::abs(c.green() - 160) < 8 &&
                                 std::abs(c.blue() - 220) < 8;
                        }),
            image.width() * image.height() / 3);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(48, 48, 48));
}

// The race is driven from the start through row 1, which has no marker: the
// plot draws it, and its crop takes it in.
TEST_F(Plot, TheRouteRunsThroughRow1) {
  moddata::RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, RaceSet::South, 4);
  const std::string file = (game.root() / "route.png").string();
  const auto heightOfPlot = [&] {
    const auto run = Vantorra({"plot", "south", "5", "-o", file, "--size", "400"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return QImage(QString::fromStdString(file)).height();
  };
  // Rows 1 to 6 run 200 units right and 125 down from the start.
  EXPECT_GT(heightOfPlot(), 200);
  tables.south.checkpointsA.x[0] = -1980;  // 1000 units right of the start
  WriteRace(RaceSet::South, 4, tables);
  EXPECT_LT(heightOfPlot(), 120);
}

// The captions grow with the picture, keep a light outline and stay inside it.
TEST_F(Plot, CaptionsScaleWithTheSizeOutlinedAndWithinThePicture) {
  const std::string file = (game.root() / "route.png").string();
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
  const int small = captionPixels("300");
  const int large = captionPixels("2400");
  EXPECT_GT(small, 20);
  // Twice the scale or more in each direction: four times the red at least.
  EXPECT_GT(large, 4 * small);
}

TEST_F(Plot, AMissingMapPictureIsTold) {
  std::filesystem::remove(game.root() / std::string(moddata::kBlankMap.file));
  const std::string file = (game.root() / "route.png").string();
  const auto run = Vantorra({"plot", "south", "5", "-o", file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("vantorra: cannot read the map picture"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
