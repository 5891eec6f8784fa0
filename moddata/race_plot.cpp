/*
 * Builds the picture of a race from the texts on its page: a marker and a route point for the
 * start and for each checkpoint up to the finish. The finish is the row before the first one whose
 * X is 0, or else the last row. Text that does not parse ends the plot, and its message and field
 * are returned together with the points placed so far.
 */
#include "race_plot.h"

#include <algorithm>
#include <utility>

#include "number_text.h"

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
  // Markers and route grow together, so equal indexes in the two lists mean the same point.
  const auto place = [&](std::string caption, const PlotPosition& position, bool numbered) {
    plot.markers.push_back({std::move(caption), PixelOf(position, calibration), numbered});
    plot.route.push_back(PicturePointOf(position, calibration));
  };
  try {
    place("S", ReadPoint(page.start[0], page.start[1], 0, calibration), false);
    // Row 1 gets no marker; the route runs from the start straight to row 2.
    for (int row = 2; row <= kCheckpointsPerRace; ++row) {
      const CheckpointCells& cells = page.checkpoints[static_cast<std::size_t>(row - 1)];
      const PlotPosition position = ReadPoint(cells.x, cells.y, row, calibration);
      // The next row's X decides whether this row is the finish; the last row
      // has no next row.
      const float nextX = row < kCheckpointsPerRace
                              ? PageTextReader().Real(
                                    page.checkpoints[static_cast<std::size_t>(row)].x, {row + 1, 1})
                              : 0;
      // The next row's X has been parsed by now, so bad text in row 6 also keeps row 5 off the
      // plot.
      const bool finish = nextX == 0;
      // Only the rows between start and finish carry their number as caption.
      place(finish ? "F" : FormatDecimal(row), position, !finish);
      if (finish) break;
    }
  } catch (const PageTextError& error) {
    plot.error = error.what();
    plot.errorField = error.field();
  }
  return plot;
}

// The smallest rectangle around all points, or nullopt for an empty route; a single point gives
// one of zero width and height.
std::optional<PictureRect> RouteExtent(const std::vector<PicturePoint>& route) {
  if (route.empty()) return std::nullopt;
  const PicturePoint& first = route.front();
  // Starting from the first point rather than from 0 keeps the origin out of the extent.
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
