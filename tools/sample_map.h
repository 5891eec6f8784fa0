#pragma once

#include <filesystem>

namespace tools {

// Writes the blank map picture into the game folder: one pixel per world unit,
// world (-2992, 2992) at pixel 0,0, with a labelled grid every 500 units and the
// zero axes marked, so positions can be read off it. A baseline JPEG, which
// decodes row by row without holding the whole picture's coefficients.
void WriteSampleMap(const std::filesystem::path& gameFolder);

}  // namespace tools
