#include "race_plot.h"

#include <algorithm>
#include <utility>

#include "errors.h"
#include "number_parse.h"
#include "number_text.h"

namespace moddata {
namespace {

// Reads one point's texts, X then Y.
PlotPosition ReadPoint(const std::string& x, const std::string& y,
                       const MapCalibration& calibration) {
  const float worldX = ParseRealNumber(x);
  const float worldY = ParseRealNumber(y);
  return OffsetPosition(worldX, worldY, calibration);
}

}  // namespace

RacePlot PlotRace(const RacePageContent& page, const MapCalibration& calibration) {
  RacePlot plot;
  int reading = 0;  // the row whose texts are being read; 0 for the start
  const auto place = [&](std::string caption, const PlotPosition& position, bool numbered) {
    plot.markers.push_back({std::move(caption), PixelOf(position, calibration), numbered});
    plot.route.push_back(PicturePointOf(position, calibration));
  };
  try {
    place("S", ReadPoint(page.start[0], page.start[1], calibration), false);
    for (int row = 2; row <= kCheckpointsPerRace; ++row) {
      reading = row;
      const CheckpointCells& cells = page.checkpoints[static_cast<std::size_t>(row - 1)];
      const PlotPosition position = ReadPoint(cells.x, cells.y, calibration);
      // The next row's X decides whether this row is the finish; the last row
      // has no next row.
      float nextX = 0;
      if (row < kCheckpointsPerRace) {
        reading = row + 1;
        nextX = ParseRealNumber(page.checkpoints[static_cast<std::size_t>(row)].x);
      }
      const bool finish = nextX == 0;
      place(finish ? "F" : FormatDecimal(row), position, !finish);
      if (finish) break;
    }
  } catch (const ModError& error) {
    plot.error = error.what();
    plot.errorRow = reading;
  }
  return plot;
}

std::optional<PictureRect> RouteExtent(const std::vector<PicturePoint>& route) {
  if (route.empty()) return std::nullopt;
  const PicturePoint& first = route.front();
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
