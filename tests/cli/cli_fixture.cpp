/*
 * Runs vantorra's command line inside the test process, its output caught in strings, against a
 * game folder that the fixture fills and tests change between runs.
 */
#include "cli_fixture.h"

#include <QStringList>
#include <sstream>

#include "cli/command.h"
#include "installed_mod.h"
#include "map_picture.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/race_files.h"
#include "picture/jpeg_encoder.h"

namespace testing_support {

CliRun RunCli(const std::vector<std::string>& arguments) {
  QStringList list{QStringLiteral("vantorra")};
  for (const std::string& argument : arguments) list.append(QString::fromStdString(argument));
  std::ostringstream out, err;
  CliRun run;
  run.exitCode = cli::RunVantorra(list, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

CliGame::CliGame() {
  InstallMod(game);
  // 3000 pixels at one world unit each from -2992: X up to 8, Y down to -8.
  picture::WriteJpegFile(game.root() / std::string(moddata::kBlankMap.file),
                         FlatPicture(3000, 3000, 90, 160, 220), 90);
}

CliRun CliGame::Vantorra(std::vector<std::string> arguments) const {
  // The vector is the callee's own copy, so {"restore", id} grows to four words here and the
  // caller's list stays as it was.
  arguments.insert(arguments.end(), {"--game-folder", game.root().string()});
  return RunCli(arguments);
}

// raceIndex counts from 0, the command line from 1: index 6 is "north 7".
void CliGame::WriteRace(moddata::RaceSet set, int raceIndex, const moddata::RaceTables& tables) {
  moddata::RaceTables copy = tables;
  moddata::SaveRaceFiles(game.folder, copy, set, raceIndex);
  // A fatal failure returns from this function only; the calling test runs on.
  ASSERT_TRUE(game.reporter.texts.empty());
}

}  // namespace testing_support
