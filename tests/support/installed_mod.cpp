#include "installed_mod.h"

#include "map_picture.h"

namespace testing_support {

void InstallMod(const GameFolder& game, int northNames) {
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

}  // namespace testing_support
