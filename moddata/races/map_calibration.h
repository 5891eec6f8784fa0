#pragma once

#include <string>
#include <string_view>

#include "moddata/files/mod_folder.h"

namespace moddata {

// How world positions fall on a map picture: `offset` in world units, `scale` in
// world units per picture pixel. Both are 32-bit floats, and the transform
// computes with exactly these values.
struct MapCalibration {
  float offset = 0;
  float scale = 1;
};

// A map picture in the game folder and the calibration it is drawn to.
struct MapPicture {
  std::string_view file;
  MapCalibration calibration;
};

// One pixel per world unit, world (-2992, 2992) at pixel 0,0.
inline constexpr MapPicture kBlankMap{"gtasa-blank-1.0.jpg", {2992.0f, 1.0f}};
// World (-2970, 2970) at pixel 0,0 and the float nearest 3.9 world units per pixel.
inline constexpr MapPicture kDetailedMap{"gtasa_map.jpg", {2970.0f, 3.9f}};

struct MapPictureChoice {
  MapPicture picture;
  // Why the blank picture was passed over, completing "the file ...": "is
  // read-only"; empty when it is the one chosen.
  std::string blankRefusal;
};

// The blank picture when it opens for update (a read-only copy counts as
// absent), otherwise the detailed one, which is not looked for here: a missing
// one fails when it is loaded.
MapPictureChoice ChooseMapPicture(const ModFolder& folder);

// The offset world position of a point: X + offset and -Y + offset, each rounded
// to a 32-bit float, so the picture's y grows downward.
struct PlotPosition {
  float x = 0;
  float y = 0;
};

PlotPosition OffsetPosition(float worldX, float worldY, const MapCalibration& calibration);

// A marker's top-left corner in picture pixels; may lie off the picture.
struct MapPixel {
  int left = 0;
  int top = 0;

  bool operator==(const MapPixel&) const = default;
};

// A pixel coordinate never lies farther than this from the picture's corner: far
// beyond any picture, and still a place a window can put a label.
inline constexpr int kFarthestPixel = 10'000'000;

// The offset position divided by the scale in double precision and truncated
// toward zero (-7.7 gives -7, not -8), held within +-kFarthestPixel.
MapPixel PixelOf(const PlotPosition& position, const MapCalibration& calibration);

// A place on the picture in pixels at 100 %, not truncated: where a point lies
// exactly, and where the user points.
struct PicturePoint {
  double x = 0;
  double y = 0;

  bool operator==(const PicturePoint&) const = default;
};

// The exact place of an offset position: divided by the scale in double precision.
PicturePoint PicturePointOf(const PlotPosition& position, const MapCalibration& calibration);

// A position in the game world, as the designer page's X and Y hold it.
struct WorldPoint {
  double x = 0;
  double y = 0;
};

// The inverse of the plot's transform: X = x * scale - offset and
// Y = offset - y * scale, with the calibration's float values.
WorldPoint WorldPointAt(const PicturePoint& point, const MapCalibration& calibration);

// The world rectangle a picture shows, its edges inclusive.
struct WorldArea {
  double left = 0;
  double right = 0;
  double bottom = 0;
  double top = 0;

  bool Holds(double x, double y) const {
    return x >= left && x <= right && y >= bottom && y <= top;
  }
};

// What a picture of width x height pixels shows: the world points of its
// corners (WorldPointAt).
WorldArea WorldAreaOf(double width, double height, const MapCalibration& calibration);

}  // namespace moddata
