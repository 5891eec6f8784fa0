#pragma once

#include <filesystem>

#include "game_folder.h"
#include "picture/jpeg_encoder.h"

namespace testing_support {

// A picture of one flat colour, which a JPEG keeps exactly enough to compare.
picture::RgbPicture FlatPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue);

// Writes a small flat picture as a baseline JPEG file.
void WriteJpeg(const std::filesystem::path& file, int width = 64, int height = 48);

// Every started panel needs a map picture: a small one as the blank map.
void WriteMapPicture(const GameFolder& game);

}  // namespace testing_support
