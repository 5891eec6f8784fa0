/*
 * Checks the arithmetic that carries a world position to a pixel on either of two map pictures and
 * back, and the choice between those pictures. World y grows upward while pixel rows count
 * downward, so the two axes use the calibration offset with opposite signs. The forward path
 * applies the offset in float, divides by the scale in double and cuts off the fraction, and
 * several expected values depend on exactly that rounding. The choice is tried on a fresh game
 * folder per case, whose listing must stay the same.
 */
#include "moddata/races/map_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "game_folder.h"
#include "moddata/files/number_parse.h"
#include "moddata/files/number_text.h"

namespace {

using moddata::MapPixel;
using testing_support::GameFolder;

// One world point with the pixel expected on each picture. The blank picture has a scale of 1, so
// a scaling error shows only in the detailed column.
struct TransformCase {
  const char* what;
  float worldX, worldY;
  MapPixel blank, detailed;
};

// Both steps must get the same calibration. For (100, 200) on the detailed picture, 100 + 2970 =
// 3070 and 2970 - 200 = 2770; divided by about 3.9 these are 787.2 and 710.3, so the pixel is
// (787, 710).
MapPixel PlotAt(float worldX, float worldY, const moddata::MapCalibration& calibration) {
  return moddata::PixelOf(moddata::OffsetPosition(worldX, worldY, calibration), calibration);
}

// The cases fix where rounding happens as well as the formula: using floor, or another floating
// type in either step, moves some result by one pixel. The last case needs the limit, because
// converting a double that large straight to an integer is undefined in C++.
TEST(MapTransform, PlacesWorldPointsOnBothPictures) {
  const TransformCase cases[] = {
      {"origin", 0, 0, {2992, 2992}, {761, 761}},
      {"north-east, above and right of both pictures", 3000, 3000, {5992, -8}, {1530, -7}},
      {"south-west: -7.7 truncates to -7, not -8", -3000, -3000, {-8, 5992}, {-7, 1530}},
      {"a start point", 100, 200, {3092, 2792}, {787, 710}},
      // 2989.99999976 as a double; the offset position is a float: 2990.
      {"offset position rounded to a float", -2.0000002f, 2.0000002f, {2990, 2990}, {761, 761}},
      // 3900 / 3.9 is 1000, but the scale is the float nearest 3.9.
      {"the float scale, not 3.9", 930, -930, {3922, 3922}, {999, 999}},
      // 19.5 / 3.9000001 is 4.9999999 in double and 5 in float.
      {"division in double, not in float", -2950.5f, 2950.5f, {41, 41}, {4, 4}},
      {"far off, held at the farthest pixel",
       1e30f,
       1e30f,
       {moddata::kFarthestPixel, -moddata::kFarthestPixel},
       {moddata::kFarthestPixel, -moddata::kFarthestPixel}},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlotAt(c.worldX, c.worldY, moddata::kBlankMap.calibration), c.blank);
    EXPECT_EQ(PlotAt(c.worldX, c.worldY, moddata::kDetailedMap.calibration), c.detailed);
  }
}

// The inverse is x = point x * scale - offset and y = offset - point y * scale. On the blank
// picture (-10.5, 6100.25) gives -10.5 - 2992 = -3002.5 and 2992 - 6100.25 = -3108.25; the point
// is neither rounded nor held inside the picture.
TEST(MapTransform, TheInverseGivesTheWorldPointOfAPicturePlace) {
  struct Case {
    const char* what;
    moddata::PicturePoint point;
    double blankX, blankY, detailedX, detailedY;
  };
  // 3.9000000953674316 is the float nearest 3.9 written out as a double. With plain 3.9 the
  // results at 2992 would be off by about 0.0003, far more than EXPECT_DOUBLE_EQ accepts.
  const Case cases[] = {
      {"the corner", {0, 0}, -2992, 2992, -2970, 2970},
      {"the blank picture's centre",
       {2992, 2992},
       0,
       0,
       2992 * 3.9000000953674316 - 2970,
       2970 - 2992 * 3.9000000953674316},
      {"half pixels, off the picture",
       {-10.5, 6100.25},
       -3002.5,
       -3108.25,
       -10.5 * 3.9000000953674316 - 2970,
       2970 - 6100.25 * 3.9000000953674316},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const moddata::WorldPoint blank =
        moddata::WorldPointAt(c.point, moddata::kBlankMap.calibration);
    EXPECT_DOUBLE_EQ(blank.x, c.blankX);
    EXPECT_DOUBLE_EQ(blank.y, c.blankY);
    const moddata::WorldPoint detailed =
        moddata::WorldPointAt(c.point, moddata::kDetailedMap.calibration);
    EXPECT_DOUBLE_EQ(detailed.x, c.detailedX);
    EXPECT_DOUBLE_EQ(detailed.y, c.detailedY);
  }
}

// The second size is not square, so swapping width and height would show: right is about 1530 *
// 3.9 - 2970 = 2997 and bottom about 2970 - 1000 * 3.9 = -930.
TEST(MapTransform, APictureShowsTheWorldBetweenItsCornersEdgesIncluded) {
  struct Case {
    const char* what;
    moddata::MapCalibration calibration;
    double width, height;
    double left, right, bottom, top;
  };
  const Case cases[] = {
      {"blank", moddata::kBlankMap.calibration, 5984, 5984, -2992, 2992, -2992, 2992},
      {"detailed, 1530 x 1000", moddata::kDetailedMap.calibration, 1530, 1000, -2970,
       1530 * 3.9000000953674316 - 2970, 2970 - 1000 * 3.9000000953674316, 2970},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const moddata::WorldArea area = moddata::WorldAreaOf(c.width, c.height, c.calibration);
    EXPECT_EQ(area.left, c.left);
    EXPECT_EQ(area.right, c.right);
    EXPECT_EQ(area.bottom, c.bottom);
    EXPECT_EQ(area.top, c.top);
    EXPECT_TRUE(area.Holds(c.left, c.top));
    EXPECT_TRUE(area.Holds(c.right, c.bottom));
    // nextafter gives the closest double outside the edge. A comparison made in float would round
    // it back onto the edge and wrongly hold it.
    EXPECT_FALSE(area.Holds(std::nextafter(c.left, -1e9), c.top));
    EXPECT_FALSE(area.Holds(std::nextafter(c.right, 1e9), c.top));
    EXPECT_FALSE(area.Holds(c.left, std::nextafter(c.bottom, -1e9)));
    EXPECT_FALSE(area.Holds(c.left, std::nextafter(c.top, 1e9)));
  }
}

// A place the user points at, turned into the texts a page holds and plotted
// again, lands on the pixel pointed at, give or take one.
TEST(MapTransform, APicturePlaceMadeWorldTextAndPlottedAgainLandsWithinOnePixel) {
  for (const moddata::MapPicture& picture : {moddata::kBlankMap, moddata::kDetailedMap}) {
    SCOPED_TRACE(picture.file);
    for (int y = -40; y <= 6040; y += 97) {
      for (int x = -40; x <= 6040; x += 89) {
        // The middle of the pixel. At x = 49 the place 49.5 truncates to 49, but at x = -40 the
        // place -39.5 truncates to -39, which is why the checks below allow a difference of one.
        const moddata::PicturePoint place{x + 0.5, y + 0.5};
        const moddata::WorldPoint world = moddata::WorldPointAt(place, picture.calibration);
        const float worldX =
            moddata::ParseRealNumber(moddata::FormatCoordinate(static_cast<float>(world.x)));
        const float worldY =
            moddata::ParseRealNumber(moddata::FormatCoordinate(static_cast<float>(world.y)));
        const moddata::MapPixel pixel = PlotAt(worldX, worldY, picture.calibration);
        ASSERT_LE(std::abs(pixel.left - x), 1) << x << "," << y;
        ASSERT_LE(std::abs(pixel.top - y), 1) << x << "," << y;
        // The whole-pixel check cannot see a small drift. The unrounded point limits what the
        // float and the text may lose to 0.01 pixel, which is about 0.039 world units on the
        // detailed picture.
        const moddata::PicturePoint exact = moddata::PicturePointOf(
            moddata::OffsetPosition(worldX, worldY, picture.calibration), picture.calibration);
        ASSERT_NEAR(exact.x, place.x, 0.01) << x;
        ASSERT_NEAR(exact.y, place.y, 0.01) << y;
      }
    }
  }
}

// The detailed picture is the fallback and is not itself tested for: with neither file present it
// is still chosen, and blankRefusal tells why the blank one was passed over.
TEST(ChooseMapPicture, TheBlankPictureOnlyWhenItOpensForReadingAndWriting) {
  const std::string blank(moddata::kBlankMap.file);
  struct Case {
    const char* what;
    std::function<void(const GameFolder&)> arrange;
    std::string_view expected;
    // Empty when the blank picture is chosen.
    std::string blankRefusal;
  };
  const Case cases[] = {
      {"blank present", [&](const GameFolder& g) { g.Write(blank, "jpeg"); },
       moddata::kBlankMap.file, ""},
      {"blank in another letter case",
       [](const GameFolder& g) { g.Write("GTASA-Blank-1.0.JPG", "jpeg"); }, moddata::kBlankMap.file,
       ""},
      {"blank read-only",
       [&](const GameFolder& g) {
         g.Write(blank, "jpeg");
         std::filesystem::permissions(g.PathOf(blank), std::filesystem::perms::owner_read);
       },
       moddata::kDetailedMap.file, "is read-only"},
      {"blank a folder",
       [&](const GameFolder& g) { std::filesystem::create_directory(g.PathOf(blank)); },
       moddata::kDetailedMap.file, "is a folder"},
      {"neither present", [](const GameFolder&) {}, moddata::kDetailedMap.file, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    c.arrange(game);
    // Taken after the case is arranged, so a file created by trying to open the blank picture
    // would show as a difference.
    const auto before = game.Listing();
    const moddata::MapPictureChoice choice = moddata::ChooseMapPicture(game.folder);
    const moddata::MapPicture& chosen = choice.picture;
    // For the file in another letter case this is still the name from kBlankMap, not the spelling
    // on disk.
    EXPECT_EQ(chosen.file, c.expected);
    EXPECT_EQ(choice.blankRefusal, c.blankRefusal);
    // The calibration has to belong to the chosen file; paired with the other one, points would be
    // plotted in the wrong place.
    const moddata::MapPicture& expected =
        c.expected == moddata::kBlankMap.file ? moddata::kBlankMap : moddata::kDetailedMap;
    EXPECT_EQ(chosen.calibration.offset, expected.calibration.offset);
    EXPECT_EQ(chosen.calibration.scale, expected.calibration.scale);
    EXPECT_EQ(game.Listing(), before) << "the choice creates nothing";
    EXPECT_TRUE(game.reporter.texts.empty());
  }
}

}  // namespace
