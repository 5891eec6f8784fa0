#include "moddata/races/race_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "moddata/files/number_text.h"

namespace moddata {
inline void PrintTo(const MapMarker& marker, std::ostream* os) {
  *os << "{\"" << marker.caption << "\" at " << marker.at.left << "," << marker.at.top
      << (marker.numbered ? ", 10 pt" : "") << "}";
}
}  // namespace moddata

namespace {

using moddata::MapMarker;
using moddata::RacePageContent;

constexpr moddata::MapCalibration kBlank = moddata::kBlankMap.calibration;

// Checkpoint row r of the test races lies at world (10 r, -20 r); the start at (100, 200).
float RowX(int row) {
  return 10.0f * static_cast<float>(row);
}
float RowY(int row) {
  return -20.0f * static_cast<float>(row);
}

// A race as a page shows it: rows 1..usedUpTo at their points ("%.5f"), all
// later rows 0.00000, the start at (100, 200). Z, the car ids and the
// thresholds are no numbers: the map never reads them.
RacePageContent Race(int usedUpTo) {
  RacePageContent texts;
  texts.thresholds = {{{-1, -1}, {-1, -1}, {-1, -1}}};
  texts.start = {"100.00000", "200.00000", "not read"};
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    const bool used = row <= usedUpTo;
    texts.checkpoints[static_cast<std::size_t>(row - 1)] = {
        moddata::FormatCoordinate(used ? RowX(row) : 0),
        moddata::FormatCoordinate(used ? RowY(row) : 0), "not read", "not read"};
  }
  return texts;
}

moddata::CheckpointCells& Row(RacePageContent& texts, int row) {
  return texts.checkpoints[static_cast<std::size_t>(row - 1)];
}

// The start marker, then rows 2..lastNumbered as numbered markers on the blank picture.
std::vector<MapMarker> StartAndNumbered(int lastNumbered) {
  std::vector<MapMarker> markers = {{"S", {3092, 2792}, false}};
  for (int row = 2; row <= lastNumbered; ++row) {
    markers.push_back({std::to_string(row),
                       {static_cast<int>(RowX(row)) + 2992, 2992 - static_cast<int>(RowY(row))},
                       true});
  }
  return markers;
}

MapMarker FinishOnRow(int row) {
  return {"F", {static_cast<int>(RowX(row)) + 2992, 2992 - static_cast<int>(RowY(row))}, false};
}

TEST(PlotRace, AnAllZeroRaceShowsTheStartAndTheFinishAtTheOrigin) {
  RacePageContent race = Race(0);
  Row(race, 1) = {"not read", "at all", "", ""};
  for (const auto& [calibration, origin, start] :
       {std::tuple{kBlank, moddata::MapPixel{2992, 2992}, moddata::MapPixel{3092, 2792}},
        std::tuple{moddata::kDetailedMap.calibration, moddata::MapPixel{761, 761},
                   moddata::MapPixel{787, 710}}}) {
    const moddata::RacePlot plot = moddata::PlotRace(race, calibration);
    EXPECT_EQ(plot.markers, (std::vector<MapMarker>{{"S", start, false}, {"F", origin, false}}));
    EXPECT_EQ(plot.error, std::nullopt);
  }
}

TEST(PlotRace, EndsOnTheRowBeforeTheFirstXOfExactlyZero) {
  struct Case {
    const char* what;
    int usedUpTo;
    std::vector<MapMarker> expected;
  };
  std::vector<MapMarker> toRow10 = StartAndNumbered(9);
  toRow10.push_back(FinishOnRow(10));
  std::vector<MapMarker> toRow100 = StartAndNumbered(99);
  toRow100.push_back(FinishOnRow(100));
  const Case cases[] = {
      {"rows 2 to 10 used", 10, toRow10},
      {"every row used: row 100 is the finish", 100, toRow100},
      {"only row 2 used", 2, {{"S", {3092, 2792}, false}, FinishOnRow(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacePageContent race = Race(c.usedUpTo);
    // Rows after the finish are never read, so anything may stand there.
    for (int row = c.usedUpTo + 2; row <= moddata::kCheckpointsPerRace; ++row)
      Row(race, row) = {"x?", "y?", "z?", "car?"};
    const moddata::RacePlot plot = moddata::PlotRace(race, kBlank);
    EXPECT_EQ(plot.markers, c.expected);
    EXPECT_EQ(plot.error, std::nullopt);
  }
}

TEST(PlotRace, AZeroXEndsTheRaceWhateverTheRowsAfterIt) {
  for (const char* zero : {"0", "-0.00000", " 0e5 ", "1e-50"}) {
    SCOPED_TRACE(zero);
    RacePageContent race = Race(40);
    Row(race, 6).x = zero;
    std::vector<MapMarker> expected = StartAndNumbered(4);
    expected.push_back(FinishOnRow(5));
    EXPECT_EQ(moddata::PlotRace(race, kBlank).markers, expected);
  }
}

TEST(PlotRace, ATextThatIsNotANumberEndsThePlotWithTheMarkersBeforeIt) {
  struct Case {
    const char* what;
    std::function<void(RacePageContent&)> spoil;
    int lastNumbered;  // 0: no marker at all; 1: the start only
    const char* message;
  };
  const Case cases[] = {
      {"unparsable Y in row 5", [](RacePageContent& r) { Row(r, 5).y = "12,5"; }, 4,
       "'12,5' is not a valid floating point value"},
      // Row 8's X is read as row 7's next X, before marker 7 is placed.
      {"empty X in row 8", [](RacePageContent& r) { Row(r, 8).x = ""; }, 6,
       "'' is not a valid floating point value"},
      {"unparsable X in row 2", [](RacePageContent& r) { Row(r, 2).x = "abc"; }, 1,
       "'abc' is not a valid floating point value"},
      {"unparsable start X", [](RacePageContent& r) { r.start[0] = "1.2.3"; }, 0,
       "'1.2.3' is not a valid floating point value"},
      {"unparsable start Y", [](RacePageContent& r) { r.start[1] = " "; }, 0,
       "' ' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacePageContent race = Race(20);
    c.spoil(race);
    const moddata::RacePlot plot = moddata::PlotRace(race, kBlank);
    const std::vector<MapMarker> expected =
        c.lastNumbered == 0 ? std::vector<MapMarker>{} : StartAndNumbered(c.lastNumbered);
    EXPECT_EQ(plot.markers, expected);
    EXPECT_EQ(plot.error, c.message);
  }
}

}  // namespace

namespace {

TEST(PlotRace, TheRouteHoldsEachMarkersExactPointAndTheErrorNamesItsRow) {
  const moddata::MapCalibration detailed = moddata::kDetailedMap.calibration;
  RacePageContent race = Race(3);
  race.start = {"100.5", "200.25", ""};
  const moddata::RacePlot whole = moddata::PlotRace(race, detailed);
  ASSERT_EQ(whole.route.size(), whole.markers.size());
  // (100.5 + 2970) / 3.9000001 and (2970 - 200.25) / 3.9000001, in double.
  EXPECT_DOUBLE_EQ(whole.route[0].x, 3070.5 / static_cast<double>(3.9f));
  EXPECT_DOUBLE_EQ(whole.route[0].y, 2769.75 / static_cast<double>(3.9f));
  for (std::size_t i = 0; i < whole.route.size(); ++i) {
    EXPECT_EQ(static_cast<int>(whole.route[i].x), whole.markers[i].at.left) << i;
    EXPECT_EQ(static_cast<int>(whole.route[i].y), whole.markers[i].at.top) << i;
  }

  struct Case {
    const char* what;
    std::function<void(RacePageContent&)> spoil;
    std::size_t points;
    moddata::PageField errorField;
  };
  const Case cases[] = {
      {"start Y", [](RacePageContent& r) { r.start[1] = "?"; }, 0, {0, 2}},
      {"row 2's X", [](RacePageContent& r) { Row(r, 2).x = "?"; }, 1, {2, 1}},
      // Read as row 5's next X, before marker 5.
      {"row 6's X", [](RacePageContent& r) { Row(r, 6).x = "?"; }, 4, {6, 1}},
      {"row 6's Y", [](RacePageContent& r) { Row(r, 6).y = "?"; }, 5, {6, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacePageContent spoilt = Race(20);
    c.spoil(spoilt);
    const moddata::RacePlot plot = moddata::PlotRace(spoilt, kBlank);
    EXPECT_EQ(plot.route.size(), c.points);
    EXPECT_EQ(plot.markers.size(), c.points);
    EXPECT_EQ(plot.errorField, c.errorField);
  }
}

// The race is driven from the start through row 1, which has no marker, to row
// 2 and on; a text in row 1 that is no number leaves it out and ends nothing.
TEST(PlotRace, TheDrivenRouteRunsFromTheStartThroughRow1) {
  const auto at = [](double x, double y) { return moddata::PicturePoint{x, y}; };
  struct Case {
    const char* what;
    std::function<void(RacePageContent&)> change;
    std::vector<moddata::PicturePoint> driven;
    std::size_t markers;
  };
  const Case cases[] = {
      {"a race of three rows",
       [](RacePageContent&) {},
       {at(3092, 2792), at(3002, 3012), at(3012, 3032), at(3022, 3052)},
       3},
      {"an empty race",
       [](RacePageContent& r) { r = Race(0); },
       {at(3092, 2792), at(2992, 2992), at(2992, 2992)},
       2},
      {"row 1's X no number",
       [](RacePageContent& r) { Row(r, 1).x = "?"; },
       {at(3092, 2792), at(3012, 3032), at(3022, 3052)},
       3},
      {"row 1's Y empty",
       [](RacePageContent& r) { Row(r, 1).y = ""; },
       {at(3092, 2792), at(3012, 3032), at(3022, 3052)},
       3},
      {"the start no number", [](RacePageContent& r) { r.start[0] = "?"; }, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacePageContent race = Race(3);
    c.change(race);
    const moddata::RacePlot plot = moddata::PlotRace(race, kBlank);
    EXPECT_EQ(plot.markers.size(), c.markers);
    ASSERT_EQ(moddata::DrivenRoute(plot).size(), c.driven.size());
    for (std::size_t i = 0; i < c.driven.size(); ++i) {
      EXPECT_DOUBLE_EQ(moddata::DrivenRoute(plot)[i].x, c.driven[i].x) << i;
      EXPECT_DOUBLE_EQ(moddata::DrivenRoute(plot)[i].y, c.driven[i].y) << i;
    }
  }
}

// The legs in world units: on the detailed map a picture pixel is 3.9 units.
TEST(RouteLength, SumsTheLegsInWorldUnits) {
  const moddata::MapCalibration detailed = moddata::kDetailedMap.calibration;
  const auto at = [](double x, double y) { return moddata::PicturePoint{x, y}; };
  EXPECT_EQ(moddata::RouteLength({}, kBlank), 0);
  EXPECT_EQ(moddata::RouteLength({at(10, 10)}, kBlank), 0);
  EXPECT_DOUBLE_EQ(moddata::RouteLength({at(0, 0), at(3, 4), at(3, 4), at(3, 14)}, kBlank), 15);
  EXPECT_NEAR(moddata::RouteLength({at(0, 0), at(3, 4)}, detailed), 5 * 3.9, 1e-4);
  // A race of three rows from the start at (100, 200): to row 1 at (10, -20),
  // then 10 units right and 20 down per row.
  const moddata::RacePlot plot = moddata::PlotRace(Race(3), kBlank);
  EXPECT_NEAR(moddata::RouteLength(moddata::DrivenRoute(plot), kBlank),
              std::hypot(90, 220) + 2 * std::hypot(10, 20), 1e-9);
}

TEST(NearestLeg, TheLegPassingNearestThePlaceByItsEnd) {
  const auto at = [](double x, double y) { return moddata::PicturePoint{x, y}; };
  // An L: right 100, then down 100, then back left 50.
  const std::vector<moddata::PicturePoint> route = {at(0, 0), at(100, 0), at(100, 100),
                                                    at(50, 100)};
  const std::pair<moddata::PicturePoint, std::size_t> cases[] = {
      {at(50, 10), 1},    // above the middle of the first leg
      {at(95, 60), 2},    // beside the second
      {at(70, 95), 3},    // over the third
      {at(-30, 0), 1},    // beyond the start: its first leg
      {at(120, -20), 1},  // nearest the corner, the first leg's end, seen first
      {at(0, 100), 3},    // beyond the end of the last
  };
  for (const auto& [place, leg] : cases) {
    EXPECT_EQ(moddata::NearestLeg(route, place), leg) << place.x << "," << place.y;
  }
  EXPECT_EQ(moddata::NearestLeg({at(5, 5), at(5, 5)}, at(9, 9)), 1u) << "a leg of no length";
}

TEST(DrivenRow, TheRouteIndexIsTheRowUnlessRow1IsLeftOutAndBack) {
  EXPECT_EQ(moddata::DrivenRow(0, true), 0);
  EXPECT_EQ(moddata::DrivenRow(1, true), 1);
  EXPECT_EQ(moddata::DrivenRow(7, true), 7);
  EXPECT_EQ(moddata::DrivenRow(0, false), 0);
  EXPECT_EQ(moddata::DrivenRow(1, false), 2);
  EXPECT_EQ(moddata::DrivenRow(7, false), 8);
  // And back, within a route of 5 points.
  using Index = std::optional<std::size_t>;
  EXPECT_EQ(moddata::RouteIndexOfRow(0, true, 5), Index(0));
  EXPECT_EQ(moddata::RouteIndexOfRow(4, true, 5), Index(4));
  EXPECT_EQ(moddata::RouteIndexOfRow(5, true, 5), std::nullopt) << "after the finish";
  EXPECT_EQ(moddata::RouteIndexOfRow(1, false, 5), std::nullopt) << "row 1 left out";
  EXPECT_EQ(moddata::RouteIndexOfRow(5, false, 5), Index(4));
  EXPECT_EQ(moddata::RouteIndexOfRow(0, true, 0), std::nullopt) << "no route";
  // The marker of a point: label 1 the start, none for row 1, label k row k.
  EXPECT_EQ(moddata::MarkerOfRoutePoint(0, true), Index(0));
  EXPECT_EQ(moddata::MarkerOfRoutePoint(1, true), std::nullopt);
  EXPECT_EQ(moddata::MarkerOfRoutePoint(2, true), Index(1));
  EXPECT_EQ(moddata::MarkerOfRoutePoint(1, false), Index(1));
  EXPECT_EQ(moddata::MarkerOfRoutePoint(7, false), Index(7));
}

TEST(FormatDistance, WholeMetresInGroupsOfThree) {
  const std::pair<double, const char*> cases[] = {
      {0, "0 m"},          {0.49, "0 m"},         {999.5, "1 000 m"},
      {4812.4, "4 812 m"}, {12345.6, "12 346 m"}, {1234567, "1 234 567 m"},
      {-1500, "-1 500 m"}, {-150, "-150 m"},
  };
  for (const auto& [metres, text] : cases) EXPECT_EQ(moddata::FormatDistance(metres), text);
}

TEST(RouteExtent, BoundsEveryPointOfTheRoute) {
  using moddata::PicturePoint;
  using moddata::PictureRect;
  struct Case {
    const char* what;
    std::vector<PicturePoint> route;
    std::optional<PictureRect> extent;
  };
  const Case cases[] = {
      {"no point", {}, std::nullopt},
      {"one point has no size", {{10.5, 20}}, PictureRect{10.5, 20, 10.5, 20}},
      {"a route doubling back",
       {{100, 100}, {300, 50}, {250, 400}, {-20, 120}},
       PictureRect{-20, 50, 300, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(moddata::RouteExtent(c.route), c.extent);
  }
}

}  // namespace
