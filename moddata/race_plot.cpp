#include "race_plot.h"

#include "errors.h"
#include "number_parse.h"
#include "number_text.h"

namespace moddata {
namespace {

PlotPosition ReadPoint(const std::string& x, const std::string& y,
                       const MapCalibration& calibration) {
  const float worldX = ParseRealNumber(x);
  const float worldY = ParseRealNumber(y);
  return OffsetPosition(worldX, worldY, calibration);
}

// Reads grid row `row` into `position` and returns the next row's X, without
// offset; 0 for the last row, which has no next row.
float ReadGridPoint(const RacePageContent& page, int row, const MapCalibration& calibration,
                    PlotPosition& position) {
  const CheckpointCells& cells = page.checkpoints[static_cast<std::size_t>(row - 1)];
  position = ReadPoint(cells.x, cells.y, calibration);
  if (row == kCheckpointsPerRace) return 0;
  return ParseRealNumber(page.checkpoints[static_cast<std::size_t>(row)].x);
}

}  // namespace

RacePlot PlotRace(const RacePageContent& page, const MapCalibration& calibration) {
  RacePlot plot;
  try {
    PlotPosition position = ReadPoint(page.start[0], page.start[1], calibration);
    plot.markers.push_back({"S", PixelOf(position, calibration), false});
    for (int row = 2; row <= kCheckpointsPerRace; ++row) {
      const float nextX = ReadGridPoint(page, row, calibration, position);
      const bool finish = nextX == 0;
      plot.markers.push_back(
          {finish ? "F" : FormatDecimal(row), PixelOf(position, calibration), !finish});
      if (finish) break;
    }
  } catch (const ModError& error) {
    plot.error = error.what();
  }
  return plot;
}

}  // namespace moddata
