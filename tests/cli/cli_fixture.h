#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_folder.h"
#include "moddata/races/race_tables.h"

namespace testing_support {

// What one run of vantorra printed and returned.
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// vantorra's arguments after its name, run in this process.
CliRun RunCli(const std::vector<std::string>& arguments);

// An installed mod whose map picture covers the world round 0,0, so the
// positions of empty races lie on the map.
class CliGame {
 public:
  CliGame();

  // vantorra on this game folder: the arguments, then --game-folder.
  CliRun Vantorra(std::vector<std::string> arguments) const;
  // Writes race k of the set through the panel's own file rules.
  void WriteRace(moddata::RaceSet set, int raceIndex, const moddata::RaceTables& tables);

  GameFolder game;
};

class CliTest : public testing::Test, public CliGame {};

}  // namespace testing_support
