#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "picture/jpeg_encoder.h"

namespace tools {

using Rgb = std::array<std::uint8_t, 3>;

// Fills a rectangle; the part off the picture is dropped.
void FillRect(picture::RgbPicture& picture, int left, int top, int width, int height, Rgb colour);

// Writes `text` with a 5 x 7 dot font, each dot `scale` pixels square, its top-left
// corner at (left, top); dots off the picture are dropped. The font has the
// digits, "-", ",", "X", "Y" and the blank, enough for map coordinates.
void DrawText(picture::RgbPicture& picture, int left, int top, std::string_view text, int scale,
              Rgb colour);

}  // namespace tools
