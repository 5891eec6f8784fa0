/*
 * Draws filled rectangles and small bitmap text straight into an RGB picture. DrawText looks each
 * character up in a constant glyph table and paints its dots as squares through FillRect, so
 * clipping at the picture's edges is done in FillRect alone. Nothing is kept between calls. A
 * character without a glyph throws, and whatever was painted before it stays in the picture.
 */
#include "drawing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tools {
namespace {

constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr int kAdvance = kColumns + 1;  // one dot between characters

struct Glyph {
  char character;
  // Rows run from top to bottom, and each string needs kColumns characters, because DrawText reads
  // positions 0 to 4 of every row.
  std::array<std::string_view, kRows> rows;
};

constexpr Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

const Glyph& GlyphOf(char character) {
  const auto* glyph = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                   [&](const Glyph& g) { return g.character == character; });
  if (glyph == std::end(kGlyphs))
    throw std::invalid_argument(std::string("no glyph for ") + character);
  return *glyph;
}

}  // namespace

void FillRect(picture::RgbPicture& picture, int left, int top, int width, int height, Rgb colour) {
  for (int y = std::max(top, 0); y < std::min(top + height, picture.height); ++y) {
    // With left = -3 and width = 5, x takes only 0 and 1. A rectangle wholly outside the picture,
    // or one without width or height, leaves the loops empty.
    for (int x = std::max(left, 0); x < std::min(left + width, picture.width); ++x) {
      std::copy(colour.begin(), colour.end(), picture.PixelAt(x, y));
    }
  }
}

void DrawText(picture::RgbPicture& picture, int left, int top, std::string_view text, int scale,
              Rgb colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = GlyphOf(text[i]);
    // At scale 3 a character advances 18 pixels, 15 for its dots and 3 blank, so the third one
    // starts at left + 36.
    const int glyphLeft = left + static_cast<int>(i) * kAdvance * scale;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        if (glyph.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != '#')
          continue;
        FillRect(picture, glyphLeft + column * scale, top + row * scale, scale, scale, colour);
      }
    }
  }
}

}  // namespace tools
