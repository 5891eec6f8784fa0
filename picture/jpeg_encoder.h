#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace picture {

// An 8-bit RGB picture: rows of width x 3 bytes, top row first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  RgbPicture(int width, int height);
  std::uint8_t* PixelAt(int x, int y);
  const std::uint8_t* PixelAt(int x, int y) const;
};

// Writes `picture` as a baseline JPEG file at `quality` (1..100). Throws
// PictureError when the file cannot be written.
void WriteJpegFile(const std::filesystem::path& file, const RgbPicture& picture, int quality);

}  // namespace picture
