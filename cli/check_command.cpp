#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command.h"
#include "game_access.h"
#include "moddata/errors.h"
#include "moddata/map_calibration.h"
#include "moddata/mission_record.h"
#include "moddata/mod_paths.h"
#include "moddata/names_file.h"
#include "moddata/package_flags.h"
#include "moddata/race_files.h"
#include "moddata/race_stats.h"
#include "moddata/race_tables.h"
#include "moddata/race_values.h"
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
  explicit Checker(GameAccess& game) : game_(game) {}

  std::vector<Problem> Run() {
    CheckBlockFile(moddata::kMissionSavePath, moddata::kMissionRecordSize, Longer::Allowed);
    for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
      CheckBlockFile(moddata::FileOf(quadrant).path, moddata::kPackageFlagsSize);
    }
    for (const RaceSet set : kSets) CheckBlockFile(moddata::StartFilePath(set), kPositionsSize);
    const std::optional<moddata::WorldArea> map = FindMapArea();
    for (const RaceSet set : kSets) {
      CheckNames(set);
      for (int g = 0; g <= moddata::StatsFileNumber(moddata::kRacesPerSet - 1); ++g) {
        CheckBlockFile(moddata::StatsFilePath(set, g), kStatsSize);
      }
      for (int k = 0; k < moddata::kRacesPerSet; ++k) CheckRace(set, k, map);
    }
    return std::move(problems_);
  }

 private:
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
    if (!std::filesystem::is_regular_file(file, ec)) {
      Add(std::string(modPath), "missing");
      faulty_.emplace(modPath);
      return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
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

  void CheckPosition(const std::string& race, const std::string& what, float x, float y, float z,
                     const std::optional<moddata::WorldArea>& map) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
      Add(race, what + " is not a finite number");
    } else if (map && !map->Holds(x, y)) {
      Add(race, what + " lies off the map");
    }
  }

  void CheckRace(RaceSet set, int k, const std::optional<moddata::WorldArea>& map) {
    bool whole = true;
    const auto [checkpointsA, checkpointsB, carsA, carsB] = moddata::RaceFilePaths(set, k);
    for (const auto& [path, size] :
         {std::pair{checkpointsA, kPositionsSize}, std::pair{checkpointsB, kPositionsSize},
          std::pair{carsA, kCarsSize}, std::pair{carsB, kCarsSize}}) {
      whole = CheckBlockFile(path, size) && whole;
    }
    // A file's fault is told once; the values it holds mean nothing.
    for (const std::string& shared :
         {moddata::StartFilePath(RaceSet::North), moddata::StartFilePath(RaceSet::South),
          moddata::StatsFilePath(set, moddata::StatsFileNumber(k))}) {
      whole = whole && !faulty_.contains(shared);
    }
    if (!whole) return;
    const std::string race = RaceLabel(set, k);
    moddata::RaceTables tables;
    try {
      tables = game_.LoadRace(set, k);
    } catch (const CommandFailure& failure) {
      Add(race, failure.what());
      return;
    }
    const moddata::RaceValues values = moddata::ValuesOfRace(tables.Of(set), k);
    const auto& start = values.start;
    CheckPosition(race, "the start", start[0], start[1], start[2], map);
    for (std::size_t i = 0; i < values.checkpoints.size(); ++i) {
      const moddata::CheckpointValues& c = values.checkpoints[i];
      CheckPosition(race, "checkpoint " + std::to_string(i + 1), c.x, c.y, c.z, map);
    }
    const auto& limits = values.thresholds;
    if (limits[moddata::kGold] > limits[moddata::kSilver] ||
        limits[moddata::kSilver] > limits[moddata::kBronze]) {
      Add(race, "thresholds out of order: gold " + std::to_string(limits[moddata::kGold]) +
                    " ms, silver " + std::to_string(limits[moddata::kSilver]) + " ms, bronze " +
                    std::to_string(limits[moddata::kBronze]) + " ms");
    }
  }

  GameAccess& game_;
  std::vector<Problem> problems_;
  std::set<std::string, std::less<>> faulty_;
};

}  // namespace

int RunCheck(const Invocation& call) {
  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const std::vector<Problem> problems = Checker(game).Run();
  if (call.json) {
    QJsonArray list;
    for (const Problem& problem : problems) {
      list.append(QJsonObject{{"where", QString::fromStdString(problem.where)},
                              {"what", QString::fromStdString(problem.what)}});
    }
    PrintJson(call.out, QJsonObject{{"problems", list}});
  } else if (problems.empty()) {
    call.out << "No problems found.\n";
  } else {
    for (const Problem& problem : problems) {
      call.out << problem.where << ": " << problem.what << "\n";
    }
    call.out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << "\n";
  }
  return problems.empty() ? 0 : kProblemFound;
}

}  // namespace cli
