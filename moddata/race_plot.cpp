#include "race_plot.h"

#include "errors.h"
#include "number_parse.h"
#include "number_text.h"

namespace moddata {
namespace {

PlotPosition ReadPoint(const PointTexts& point, const MapCalibration& calibration) {
  const float x = ParseRealNumber(point.x);
  const float y = ParseRealNumber(point.y);
  return OffsetPosition(x, y, calibration);
}

// Reads grid row `row` into `position` and returns the next row's X, without
// offset; 0 for the last row, which has no next row.
float ReadGridPoint(const RaceMapTexts& texts, int row, const MapCalibration& calibration,
                    PlotPosition& position) {
  position = ReadPoint(texts.checkpoints[static_cast<std::size_t>(row - 1)], calibration);
  if (row == kCheckpointsPerRace) return 0;
  return ParseRealNumber(texts.checkpoints[static_cast<std::size_t>(row)].x);
}

}  // namespace

RacePlot PlotRace(const RaceMapTexts& texts, const MapCalibration& calibration) {
  RacePlot plot;
  try {
    PlotPosition position = ReadPoint(texts.start, calibration);
    plot.markers.push_back({"S", PixelOf(position, calibration), false});
    for (int row = 2; row <= kCheckpointsPerRace; ++row) {
      const float nextX = ReadGridPoint(texts, row, calibration, position);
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
