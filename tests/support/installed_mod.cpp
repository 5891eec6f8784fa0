/*
 * Writes fixture files with fixed, recognisable contents into a game folder whose VTOR and VTRACE
 * folders already exist.
 */
#include "installed_mod.h"

#include <string>

#include "map_picture.h"

namespace testing_support {

void InstallMod(const GameFolder& game, int northNames) {
  // Nine words, 36 bytes: 2 at offset 0, 100 at offset 32 and zeros between.
  game.Write("VTOR\\VTRSAVE.SAV", Words({2, 0, 0, 0, 0, 0, 0, 0, 100}));
  std::string north, south;
  for (int k = 0; k < 50; ++k) {
    if (k < northNames) north += "North " + std::to_string(k) + "\r\n";
    south += "South " + std::to_string(k) + "\r\n";
  }
  game.Write("VTRACE\\N_Names.ans", north);
  game.Write("VTRACE\\S_Names.ans", south);
  WriteMapPicture(game);
}

void WriteProgress(const GameFolder& game) {
  game.Write("VTOR\\VTRSAVE.BAK", std::string(64, '\x05'));
  for (const char* quadrant : {"NW", "NE", "SW", "SE"}) {
    game.Write(std::string("VTOR\\DGF_") + quadrant + ".SAV", std::string(200, '\x01'));
  }
  for (int file = 0; file < 10; ++file) {
    for (const char* set : {"N", "S"}) {
      // The fill byte follows the file number, 0x10 for N_0 and S_0 up to 0x19 for N_9 and S_9.
      game.Write("VTRACE\\" + std::string(set) + "_" + std::to_string(file) + ".STA",
                 std::string(600, static_cast<char>(0x10 + file)));
    }
  }
}

}  // namespace testing_support
