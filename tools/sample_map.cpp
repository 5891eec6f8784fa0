#include "sample_map.h"

#include <string>

#include "drawing.h"
#include "moddata/files/number_text.h"
#include "moddata/races/map_calibration.h"

namespace tools {
namespace {

constexpr moddata::MapCalibration kCalibration = moddata::kBlankMap.calibration;
constexpr int kSide = 2 * static_cast<int>(kCalibration.offset);  // 5984
constexpr int kGridStep = 500;
constexpr int kGridExtent = 2500;  // the last grid line inside the picture
constexpr int kJpegQuality = 85;

// No red: the map window's markers are red.
constexpr Rgb kLand = {222, 228, 208};
constexpr Rgb kGridLine = {150, 160, 150};
constexpr Rgb kAxis = {32, 80, 192};
constexpr Rgb kLabel = {48, 48, 48};

int PixelX(int worldX) {
  return worldX + static_cast<int>(kCalibration.offset);
}
int PixelY(int worldY) {
  return static_cast<int>(kCalibration.offset) - worldY;
}

// A line `thickness` pixels wide centred on world X or world Y.
void VerticalLine(picture::RgbPicture& picture, int worldX, int thickness, Rgb colour) {
  FillRect(picture, PixelX(worldX) - thickness / 2, 0, thickness, picture.height, colour);
}

void HorizontalLine(picture::RgbPicture& picture, int worldY, int thickness, Rgb colour) {
  FillRect(picture, 0, PixelY(worldY) - thickness / 2, picture.width, thickness, colour);
}

}  // namespace

void WriteSampleMap(const std::filesystem::path& gameFolder) {
  picture::RgbPicture map(kSide, kSide);
  FillRect(map, 0, 0, kSide, kSide, kLand);
  for (int world = -kGridExtent; world <= kGridExtent; world += kGridStep) {
    VerticalLine(map, world, 2, kGridLine);
    HorizontalLine(map, world, 2, kGridLine);
  }
  VerticalLine(map, 0, 6, kAxis);
  HorizontalLine(map, 0, 6, kAxis);
  DrawText(map, kSide - 60, PixelY(0) - 60, "X", 6, kAxis);
  DrawText(map, PixelX(0) + 16, 16, "Y", 6, kAxis);
  // Every crossing is labelled "X,Y", so a position can be read off anywhere.
  for (int x = -kGridExtent; x <= kGridExtent; x += kGridStep) {
    for (int y = -kGridExtent; y <= kGridExtent; y += kGridStep) {
      const std::string label = moddata::FormatDecimal(x) + "," + moddata::FormatDecimal(y);
      DrawText(map, PixelX(x) + 8, PixelY(y) + 8, label, 3, kLabel);
    }
  }
  picture::WriteJpegFile(gameFolder / std::string(moddata::kBlankMap.file), map, kJpegQuality);
}

}  // namespace tools
