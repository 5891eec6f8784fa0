/*
 * Picks the map picture and converts between world positions and places on it. Going to the
 * picture takes two steps, OffsetPosition in floats and then PixelOf or PicturePointOf in doubles.
 * WorldPointAt goes back, and WorldAreaOf applies it to two corners.
 */
#include "map_calibration.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "moddata/files/block_file.h"

namespace moddata {
namespace {

int TruncatedPixel(float offsetCoordinate, float scale) {
  const double quotient =
      std::trunc(static_cast<double>(offsetCoordinate) / static_cast<double>(scale));
  // Clamped while still a double, because converting a value beyond int's range is undefined.
  return static_cast<int>(std::clamp<double>(quotient, -kFarthestPixel, kFarthestPixel));
}

}  // namespace

MapPictureChoice ChooseMapPicture(const ModFolder& folder) {
  UpdateAccess blank = CheckOpensForUpdate(folder, kBlankMap.file);
  if (blank.opens) return {kBlankMap, {}};
  return {kDetailedMap, std::move(blank.refusal)};
}

PlotPosition OffsetPosition(float worldX, float worldY, const MapCalibration& calibration) {
  return {worldX + calibration.offset, -worldY + calibration.offset};
}

MapPixel PixelOf(const PlotPosition& position, const MapCalibration& calibration) {
  return {TruncatedPixel(position.x, calibration.scale),
          TruncatedPixel(position.y, calibration.scale)};
}

PicturePoint PicturePointOf(const PlotPosition& position, const MapCalibration& calibration) {
  const double scale = calibration.scale;
  return {position.x / scale, position.y / scale};
}

WorldPoint WorldPointAt(const PicturePoint& point, const MapCalibration& calibration) {
  const double scale = calibration.scale;
  const double offset = calibration.offset;
  return {point.x * scale - offset, offset - point.y * scale};
}

WorldArea WorldAreaOf(double width, double height, const MapCalibration& calibration) {
  const WorldPoint topLeft = WorldPointAt({0, 0}, calibration);
  const WorldPoint bottomRight = WorldPointAt({width, height}, calibration);
  // World Y grows upward, so the picture's lower corner gives the bottom edge. With offset 2992
  // and scale 1, 5984 x 5984 pixels span -2992 to 2992 both ways.
  return {topLeft.x, bottomRight.x, bottomRight.y, topLeft.y};
}

}  // namespace moddata
