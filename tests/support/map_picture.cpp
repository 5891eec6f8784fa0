/*
 * Makes single-colour pictures in memory and writes them as JPEG files, the blank map picture of a
 * test's game folder among them.
 */
#include "map_picture.h"

#include <string>

#include "moddata/races/map_calibration.h"

namespace testing_support {

picture::RgbPicture FlatPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue) {
  picture::RgbPicture flat(width, height);
  // Each pass fills one pixel, so the size of rgb must be a multiple of 3.
  for (std::size_t i = 0; i < flat.rgb.size(); i += 3) {
    flat.rgb[i] = red;
    flat.rgb[i + 1] = green;
    flat.rgb[i + 2] = blue;
  }
  return flat;
}

void WriteJpeg(const std::filesystem::path& file, int width, int height) {
  picture::WriteJpegFile(file, FlatPicture(width, height, 90, 160, 220), 90);
}

void WriteMapPicture(const GameFolder& game) {
  WriteJpeg(game.root() / std::string(moddata::kBlankMap.file));
}

}  // namespace testing_support
