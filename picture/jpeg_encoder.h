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

// How the colours are stored in the file. CMYK and YCCK are written as print
// programs write them: Adobe's inverted CMYK, with the APP14 marker saying so.
enum class JpegColours { YCbCr, Cmyk, Ycck };

// Writes `picture` as a baseline JPEG file at `quality` (1..100). Throws
// PictureError when the file cannot be written.
void WriteJpegFile(const std::filesystem::path& file, const RgbPicture& picture, int quality,
                   JpegColours colours = JpegColours::YCbCr);

}  // namespace picture
