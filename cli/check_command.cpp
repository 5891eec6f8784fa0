/*
 * Checks a game folder, opened for looking only, and reports what is wrong with its files and
 * races. Whole files come first: their sizes are compared with the encoded sizes, and the paths
 * that fail are remembered. Then each set's names and races are checked, and a race's values are
 * read only if none of the files it rests on is remembered as faulty. Problems gather in one list,
 * printed as JSON or as lines, and the exit code tells whether there were any.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command.h"
#include "game_access.h"
#include "moddata/files/errors.h"
#include "moddata/files/mod_paths.h"
#include "moddata/mission/mission_record.h"
#include "moddata/mission/package_flags.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_checks.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_page_content.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_tables.h"
#include "moddata/races/race_values.h"
#include "output.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_error.h"

namespace cli {
namespace {

using moddata::RaceSet;

struct Problem {
  std::string where;
  std::string what;
};

class Checker {
 public:
  // Keeps a reference, so the GameAccess must outlive the checker.
  explicit Checker(GameAccess& game) : game_(game) {}

  struct Report {
    std::vector<Problem> problems;
    int racesChecked = 0;
    int racesInUse = 0;
  };

  // The start files must be checked before the races, since CheckRace looks them up among the
  // faulty ones. The problems are moved out at the end, so a checker is good for one run.
  Report Run() {
    CheckBlockFile(moddata::kMissionSavePath, moddata::kMissionRecordSize, Longer::Allowed);
    for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
      CheckBlockFile(moddata::FileOf(quadrant).path, moddata::kPackageFlagsSize);
    }
    for (const RaceSet set : kSets) CheckBlockFile(moddata::StartFilePath(set), kPositionsSize);
    const std::optional<moddata::WorldArea> map = FindMapArea();
    for (const RaceSet set : kSets) {
      CheckNames(set);
      for (int k = 0; k < moddata::kRacesPerSet; ++k) CheckRace(set, k, map);
    }
    return {std::move(problems_), racesChecked_, racesInUse_};
  }

 private:
  // Whether bytes beyond the expected block are accepted; a file that is too short is a fault
  // either way.
  enum class Longer { Allowed, Fault };
  static constexpr std::array kSets = {RaceSet::North, RaceSet::South};
  static constexpr std::size_t kPositionsSize = moddata::kEncodedSize<moddata::PositionTable>;
  static constexpr std::size_t kCarsSize = moddata::kEncodedSize<moddata::CarBlock>;
  static constexpr std::size_t kStatsSize = moddata::kEncodedSize<moddata::StatsGroup>;

  void Add(std::string where, std::string what) {
    problems_.push_back({std::move(where), std::move(what)});
  }

  // Whether the file is whole; one that is not is remembered as faulty.
  bool CheckBlockFile(std::string_view modPath, std::size_t blockSize,
                      Longer longer = Longer::Fault) {
    std::error_code ec;
    const std::filesystem::path file = game_.folder().Resolve(modPath);
    // A folder standing at this path is reported as missing too.
    if (!std::filesystem::is_regular_file(file, ec)) {
      Add(std::string(modPath), "missing");
      faulty_.emplace(modPath);
      return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Asked before the size is compared: on failure file_size returns the largest value, which
    // would read as a file too long, or pass where longer is allowed.
    if (ec) {
      Add(std::string(modPath), "cannot read: " + ec.message());
    } else if (size < blockSize || (size > blockSize && longer == Longer::Fault)) {
      Add(std::string(modPath),
          std::to_string(size) + " bytes, " + std::to_string(blockSize) + " expected");
    } else {
      return true;
    }
    faulty_.emplace(modPath);
    return false;
  }

  // Takes the map's area from the picture's width and height with the chosen calibration. A
  // picture that cannot be opened is one problem, and the races are still checked, with no area
  // given.
  std::optional<moddata::WorldArea> FindMapArea() {
    const moddata::MapPicture chosen = moddata::ChooseMapPicture(game_.folder()).picture;
    const std::string name(chosen.file);
    try {
      const picture::JpegDecoder header(game_.folder().Resolve(name));
      return moddata::WorldAreaOf(header.width(), header.height(), chosen.calibration);
    } catch (const picture::PictureError& error) {
      Add(name, std::string("no map picture to check positions against: ") + error.what());
      return std::nullopt;
    }
  }

  // A bad names file is reported but not remembered as faulty, so it keeps no race from being
  // checked.
  void CheckNames(RaceSet set) {
    const std::string_view path = moddata::NamesFilePath(set);
    try {
      const std::size_t count = moddata::ReadNamesFile(game_.folder(), path).size();
      if (count != moddata::kRacesPerSet) {
        Add(std::string(path), std::to_string(count) + " names, 50 expected");
      }
    } catch (const moddata::ModError& error) {
      Add(std::string(path), error.what());
    }
  }

  // Whether every one of a race's own files is absent or empty, as the game
  // and the panel leave a race never designed.
  bool NeverWritten(const std::array<std::string, 4>& paths) const {
    // One file with content is enough to make the race count as written, and its absent or empty
    // companions are then reported as faults. The error code overloads keep a failed lookup from
    // throwing.
    return std::all_of(paths.begin(), paths.end(), [this](const std::string& path) {
      std::error_code ec;
      const std::filesystem::path file = game_.folder().Resolve(path);
      return !std::filesystem::exists(file, ec) || (std::filesystem::is_regular_file(file, ec) &&
                                                    std::filesystem::file_size(file, ec) == 0);
    });
  }

  void CheckRace(RaceSet set, int k, const std::optional<moddata::WorldArea>& map) {
    ++racesChecked_;
    const std::array<std::string, 4> paths = moddata::RaceFilePaths(set, k);
    if (NeverWritten(paths)) return;
    const auto& [checkpointsA, checkpointsB, carsA, carsB] = paths;
    bool whole = true;
    for (const auto& [path, size] :
         {std::pair{checkpointsA, kPositionsSize}, std::pair{checkpointsB, kPositionsSize},
          std::pair{carsA, kCarsSize}, std::pair{carsB, kCarsSize}}) {
      // The call stands before `whole` so that it runs for all four files; the other way round,
      // the first fault would hide the rest.
      whole = CheckBlockFile(path, size) && whole;
    }
    // A statistics file holds a group of races: checked with the first of
    // them in use, absent while none is.
    const std::string stats = moddata::StatsFilePath(set, moddata::StatsFileNumber(k));
    // insert tells whether the path is new, so races sharing a statistics file report its fault
    // once.
    if (statsChecked_.insert(stats).second) CheckBlockFile(stats, kStatsSize);
    // A file's fault is told once; the values it holds mean nothing.
    for (const std::string& shared :
         {moddata::StartFilePath(RaceSet::North), moddata::StartFilePath(RaceSet::South),
          moddata::StatsFilePath(set, moddata::StatsFileNumber(k))}) {
      // Start files of both sets count here: a fault in either one keeps the values of North and
      // South races alike from being read.
      whole = whole && !faulty_.contains(shared);
    }
    // The faults are already in the list, so the race is only counted as in use, without being
    // loaded.
    if (!whole) {
      ++racesInUse_;
      return;
    }
    const std::string race = std::string(SetWord(set)) + " " + std::to_string(k + 1);
    moddata::RaceTables tables;
    try {
      tables = game_.LoadRace(set, k);
    } catch (const CommandFailure& failure) {
      ++racesInUse_;
      Add(race, failure.what());
      return;
    }
    const moddata::RacePageContent page = moddata::PageContentOf(tables.Of(set), k);
    // Whole files can still hold a blank race. It counts as checked but not as in use, and its
    // values are not judged.
    if (moddata::IsBlankRace(page)) return;
    ++racesInUse_;
    for (const moddata::RaceFinding& finding : moddata::CheckRace(page, map)) {
      if (!moddata::IsProblem(finding)) continue;
      // Row 0 is the start and other rows go by their number: with k = 2, a finding in row 7 is
      // placed at the set's word followed by "3 row 7".
      const std::string where = finding.row == moddata::kThresholdsFindingRow ? " thresholds"
                                : finding.row == 0                            ? " start"
                                                   : " row " + std::to_string(finding.row);
      Add(race + where, finding.why);
    }
  }

  GameAccess& game_;
  std::vector<Problem> problems_;
  // Mod paths as passed to CheckBlockFile, not resolved ones; a lookup has to spell the path the
  // same way.
  std::set<std::string, std::less<>> faulty_;
  std::set<std::string, std::less<>> statsChecked_;
  int racesChecked_ = 0;
  int racesInUse_ = 0;
};

}  // namespace

int RunCheck(const Invocation& call) {
  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const Checker::Report report = Checker(game).Run();
  const std::size_t count = report.problems.size();
  if (call.json) {
    QJsonArray list;
    for (const Problem& problem : report.problems) {
      list.append(QJsonObject{{"where", QString::fromStdString(problem.where)},
                              {"what", QString::fromStdString(problem.what)}});
    }
    PrintJson(call.out, QJsonObject{{"problems", list},
                                    {"racesChecked", report.racesChecked},
                                    {"racesInUse", report.racesInUse}});
  } else {
    for (const Problem& problem : report.problems) {
      call.out << problem.where << ": " << problem.what << "\n";
    }
    call.out << report.racesChecked << " races checked, " << report.racesInUse << " in use, "
             << count << (count == 1 ? " problem" : " problems") << "\n";
  }
  // Both output forms share this exit code, so a script can tell a folder with problems without
  // reading the text.
  return count == 0 ? 0 : kProblemFound;
}

}  // namespace cli
