#include <QJsonArray>
#include <QJsonObject>
#include <string>

#include "command.h"
#include "game_access.h"
#include "moddata/mission_controls.h"
#include "moddata/mission_record.h"
#include "moddata/number_text.h"
#include "moddata/package_flags.h"
#include "output.h"

namespace cli {
namespace {

using moddata::Phase;
using moddata::Quadrant;

// The package numbers of one quarter and phase that are ticked on the package pages.
std::vector<int> CollectedPackages(const moddata::PackageTicks& ticks, Quadrant quadrant,
                                   Phase phase) {
  std::vector<int> numbers;
  for (int package = 1; package <= moddata::kPackagesPerQuadrant; ++package) {
    if (ticks.IsTicked(quadrant, phase, package)) numbers.push_back(package);
  }
  return numbers;
}

QString Key(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int RunStatus(const Invocation& call) {
  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const std::optional<moddata::MissionBlock> record = moddata::ReadMissionStatus(game.folder());
  game.ThrowIfFailed("the mission");
  const std::optional<moddata::AllPackageFlags> flags = moddata::ReadPackageFlags(game.folder());
  game.ThrowIfFailed("the packages");
  const moddata::MissionStatusTexts mission = moddata::DescribeMission(*record);
  const moddata::PackageTicks ticks = moddata::TicksOf(*flags);
  const bool paused = moddata::IsMissionPaused(game.folder());
  const std::int32_t collected = moddata::kPackagesCollected.Get(*record);

  if (call.json) {
    QJsonObject packages;
    for (const Quadrant quadrant : moddata::kQuadrants) {
      QJsonObject phases;
      for (const Phase phase : moddata::kPhases) {
        QJsonArray numbers;
        for (const int number : CollectedPackages(ticks, quadrant, phase)) numbers.append(number);
        phases.insert(Key(moddata::PhaseName(phase)), numbers);
      }
      packages.insert(Key(moddata::QuadrantName(quadrant)), phases);
    }
    PrintJson(call.out, QJsonObject{
                            {"missionStatus", QString::fromStdString(mission.status)},
                            {"missionActive", mission.active},
                            {"packagesCollected", collected},
                            {"cash", moddata::CashMade(collected)},
                            {"paused", paused},
                            {"packages", packages},
                        });
    return 0;
  }
  call.out << "Mission:            " << mission.status << "\n"
           << "Packages collected: " << mission.packages << "\n"
           << "Cash made:          " << moddata::FormatMoney(moddata::CashMade(collected)) << "\n"
           << "Paused:             " << (paused ? "yes" : "no") << "\n"
           << "Packages by quarter and phase:\n";
  for (const Quadrant quadrant : moddata::kQuadrants) {
    for (const Phase phase : moddata::kPhases) {
      const std::vector<int> numbers = CollectedPackages(ticks, quadrant, phase);
      call.out << "  " << moddata::QuadrantName(quadrant) << " " << moddata::PhaseName(phase)
               << "  " << numbers.size() << "/" << moddata::kPackagesPerQuadrant;
      if (!numbers.empty()) call.out << ":";
      for (const int number : numbers) call.out << " " << number;
      call.out << "\n";
    }
  }
  return 0;
}

}  // namespace cli
