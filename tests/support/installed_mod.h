#pragma once

#include "game_folder.h"

namespace testing_support {

// An installed mod the panel starts on: the mission save, a map picture and
// names files whose line k is "North k" / "South k" (the North file with only
// its first `northNames` lines).
void InstallMod(const GameFolder& game, int northNames = 50);

// Progress in every file Reset Vantorra deletes or clears: the save's backup,
// the four package files and all 20 statistics files, each of its own bytes.
void WriteProgress(const GameFolder& game);

}  // namespace testing_support
