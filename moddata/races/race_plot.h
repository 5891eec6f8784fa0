#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map_calibration.h"
#include "race_page_content.h"

namespace moddata {

// One marker label as a plot leaves it: caption, top-left corner, made visible.
struct MapMarker {
  std::string caption;  // "S", the grid row's number, or "F"
  MapPixel at;
  // A numbered checkpoint: the label's font becomes 10 points. The start and the
  // finish keep whatever size their label has from earlier plots.
  bool numbered = false;

  bool operator==(const MapMarker&) const = default;
};

// The markers one plot places, in label order: markers[i] is label i + 1. Labels
// after the last one stay hidden and keep what they had.
struct RacePlot {
  std::vector<MapMarker> markers;
  // Where each marker's point lies exactly, in the same order.
  std::vector<PicturePoint> route;
  // Row 1's point: the race is driven from the start through it to row 2,
  // though no marker stands for it. None when its X or Y is no number, or the
  // plot stopped at the start.
  std::optional<PicturePoint> firstRow;
  // The conversion error that ended the plot early, if one did.
  std::optional<std::string> error;
  // Where the text that ended it stands.
  PageField errorField;

  bool operator==(const RacePlot&) const = default;
};

// The grid row a marker stands for: the start marker (label 1) is row 0, the
// marker of label k the grid row k.
constexpr int RowOfMarker(std::size_t markerIndex) {
  return markerIndex == 0 ? 0 : static_cast<int>(markerIndex) + 1;
}

// A rectangle on the picture in pixels at 100 %; a single point has no width.
struct PictureRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  bool operator==(const PictureRect&) const = default;
};

// The route as the race is driven: the start, row 1, then the other markers'
// points up to the finish.
std::vector<PicturePoint> DrivenRoute(const std::vector<PicturePoint>& markerPoints,
                                      const std::optional<PicturePoint>& firstRow);
std::vector<PicturePoint> DrivenRoute(const RacePlot& plot);

// The grid row of a point of the driven route: the start is row 0; row 1 is
// left out of the route when its texts are no numbers.
int DrivenRow(std::size_t routeIndex, bool routeHasFirstRow);

// The marker (by label index) that stands for a point of the driven route;
// none for row 1, which has no marker.
std::optional<std::size_t> MarkerOfRoutePoint(std::size_t routeIndex, bool routeHasFirstRow);

// The inverse: where grid row `row` is on a driven route of `routeSize`
// points, if it is on it.
std::optional<std::size_t> RouteIndexOfRow(int row, bool routeHasFirstRow, std::size_t routeSize);

// The leg of a route (at least two points) that passes nearest a place: the
// index of its end point, 1 for the leg from the first point to the second.
std::size_t NearestLeg(const std::vector<PicturePoint>& route, PicturePoint place);

// A route's length in world units (metres) on the map's plane: the sum of its
// legs from point to point.
double RouteLength(const std::vector<PicturePoint>& route, const MapCalibration& calibration);

// The smallest rectangle holding every point of a route; none for an empty one.
std::optional<PictureRect> RouteExtent(const std::vector<PicturePoint>& route);

// Places "S" at the start, then a marker for each grid row from row 2 on until
// the next row's X is exactly 0 (or row 100 is reached): that row's marker reads
// "F". Only the X and Y of the start and of rows 1..100 are read (row 1 for the
// route only, so a text there that is no number ends nothing), not Z, the
// thresholds or car ids. The next row's X is read before a row's
// marker is placed, so a text that is not a number ends the plot with the
// markers before that row placed and the error's message.
RacePlot PlotRace(const RacePageContent& page, const MapCalibration& calibration);

}  // namespace moddata
