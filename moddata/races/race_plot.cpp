/*
 * Plots a race page as markers and a route on the map picture, and answers questions about that
 * route. PlotRace yields one route point per marker and keeps row 1 apart, since it has no marker;
 * DrivenRoute puts it back in. From then on route indexes and marker indexes differ, and
 * DrivenRow, MarkerOfRoutePoint and RouteIndexOfRow convert between them, given whether row 1 is
 * in the route.
 */
#include "race_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "moddata/files/number_parse.h"
#include "moddata/files/number_text.h"

namespace moddata {
namespace {

// Reads one point's texts, X then Y; `row` 0 is the start.
PlotPosition ReadPoint(const std::string& x, const std::string& y, int row,
                       const MapCalibration& calibration) {
  const PageTextReader read;
  const float worldX = read.Real(x, {row, 1});
  const float worldY = read.Real(y, {row, 2});
  return OffsetPosition(worldX, worldY, calibration);
}

}  // namespace

RacePlot PlotRace(const RacePageContent& page, const MapCalibration& calibration) {
  RacePlot plot;
  // Adds to both lists at once, so markers[i] and route[i] stay the same point.
  const auto place = [&](std::string caption, const PlotPosition& position, bool numbered) {
    plot.markers.push_back({std::move(caption), PixelOf(position, calibration), numbered});
    plot.route.push_back(PicturePointOf(position, calibration));
  };
  try {
    place("S", ReadPoint(page.start[0], page.start[1], 0, calibration), false);
    const CheckpointCells& first = page.checkpoints[0];
    // Read without throwing, unlike the other texts: a bad row 1 only leaves firstRow empty.
    const std::optional<float> firstX = RealNumberOf(first.x);
    const std::optional<float> firstY = RealNumberOf(first.y);
    if (firstX && firstY) {
      plot.firstRow = PicturePointOf(OffsetPosition(*firstX, *firstY, calibration), calibration);
    }
    for (int row = 2; row <= kCheckpointsPerRace; ++row) {
      const CheckpointCells& cells = page.checkpoints[static_cast<std::size_t>(row - 1)];
      const PlotPosition position = ReadPoint(cells.x, cells.y, row, calibration);
      // The next row's X decides whether this row is the finish; the last row
      // has no next row.
      const float nextX = row < kCheckpointsPerRace
                              ? PageTextReader().Real(
                                    page.checkpoints[static_cast<std::size_t>(row)].x, {row + 1, 1})
                              : 0;
      // With rows 2 to 4 filled and an X of 0 in row 5, the captions are S, 2, 3, F. Row 2 gets a
      // marker whatever its own X is, as only the following row is tested.
      const bool finish = nextX == 0;
      place(finish ? "F" : FormatDecimal(row), position, !finish);
      if (finish) break;
    }
  } catch (const PageTextError& error) {
    // The markers and route placed so far stay in the plot beside the error.
    plot.error = error.what();
    plot.errorField = error.field();
  }
  return plot;
}

std::vector<PicturePoint> DrivenRoute(const std::vector<PicturePoint>& markerPoints,
                                      const std::optional<PicturePoint>& firstRow) {
  std::vector<PicturePoint> route = markerPoints;
  // Row 1 goes right behind the start, so an empty route has no place for it.
  if (firstRow && !route.empty()) route.insert(route.begin() + 1, *firstRow);
  return route;
}

std::vector<PicturePoint> DrivenRoute(const RacePlot& plot) {
  return DrivenRoute(plot.route, plot.firstRow);
}

int DrivenRow(std::size_t routeIndex, bool routeHasFirstRow) {
  const int index = static_cast<int>(routeIndex);
  // Without row 1 the points behind the start move up by one: index 1 is then row 2.
  return index == 0 || routeHasFirstRow ? index : index + 1;
}

std::optional<std::size_t> MarkerOfRoutePoint(std::size_t routeIndex, bool routeHasFirstRow) {
  const int row = DrivenRow(routeIndex, routeHasFirstRow);
  // Row 1 has to leave here, as row - 1 would give 0, the start's marker.
  if (row == 1) return std::nullopt;
  return static_cast<std::size_t>(row == 0 ? 0 : row - 1);
}

std::optional<std::size_t> RouteIndexOfRow(int row, bool routeHasFirstRow, std::size_t routeSize) {
  if (row == 1 && !routeHasFirstRow) return std::nullopt;
  const int index = row == 0 || routeHasFirstRow ? row : row - 1;
  // A row behind the finish is not on the route: row 5 without row 1 is index 4, which a route of
  // 4 points lacks.
  if (index < 0 || static_cast<std::size_t>(index) >= routeSize) return std::nullopt;
  return static_cast<std::size_t>(index);
}

std::size_t NearestLeg(const std::vector<PicturePoint>& route, PicturePoint place) {
  const auto distanceToLeg = [&](const PicturePoint& from, const PicturePoint& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double squared = dx * dx + dy * dy;
    // Where along the leg the place is nearest, kept within its ends.
    const double along =
        squared == 0
            ? 0
            : std::clamp(((place.x - from.x) * dx + (place.y - from.y) * dy) / squared, 0.0, 1.0);
    return std::hypot(from.x + along * dx - place.x, from.y + along * dy - place.y);
  };
  std::size_t nearest = 1;
  for (std::size_t end = 2; end < route.size(); ++end) {
    // Strictly less, so the earlier leg wins a tie, as when a shared corner is nearest. On (0,0),
    // (10,0), (10,10) the place (12,-1) is equally far from both legs, and the result is 1.
    if (distanceToLeg(route[end - 1], route[end]) <
        distanceToLeg(route[nearest - 1], route[nearest])) {
      nearest = end;
    }
  }
  return nearest;
}

double RouteLength(const std::vector<PicturePoint>& route, const MapCalibration& calibration) {
  double length = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    // Legs are measured between world points, not in picture pixels; a route of fewer than two
    // points has length 0.
    const WorldPoint from = WorldPointAt(route[i - 1], calibration);
    const WorldPoint to = WorldPointAt(route[i], calibration);
    length += std::hypot(to.x - from.x, to.y - from.y);
  }
  return length;
}

std::optional<PictureRect> RouteExtent(const std::vector<PicturePoint>& route) {
  if (route.empty()) return std::nullopt;
  const PicturePoint& first = route.front();
  // Starts from the first point, as a rectangle of zeros would always take in the picture's
  // origin.
  PictureRect extent{first.x, first.y, first.x, first.y};
  for (const PicturePoint& point : route) {
    extent.left = std::min(extent.left, point.x);
    extent.top = std::min(extent.top, point.y);
    extent.right = std::max(extent.right, point.x);
    extent.bottom = std::max(extent.bottom, point.y);
  }
  return extent;
}

}  // namespace moddata
