#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "game_access.h"
#include "moddata/files/number_text.h"
#include "moddata/mission/mission_controls.h"
#include "moddata/mission/mission_record.h"
#include "moddata/mission/package_flags.h"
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

// What status reports, as the mod's files hold it.
struct StatusReport {
  moddata::MissionStatusTexts mission;
  std::int32_t collected;
  bool paused;
  moddata::PackageTicks ticks;
};

StatusReport ReadStatus(GameAccess& game) {
  const std::optional<moddata::MissionBlock> record = moddata::ReadMissionStatus(game.folder());
  game.ThrowIfFailed("the mission");
  const std::optional<moddata::AllPackageFlags> flags = moddata::ReadPackageFlags(game.folder());
  game.ThrowIfFailed("the packages");
  return {moddata::DescribeMission(*record), moddata::kPackagesCollected.Get(*record),
          moddata::IsMissionPaused(game.folder()), moddata::TicksOf(*flags)};
}

// {"NW": {"A": [1, 4], "B": []}, ...}: the ticked packages by quarter and phase.
QJsonObject PackagesJson(const moddata::PackageTicks& ticks) {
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
  return packages;
}

QJsonObject StatusJson(const StatusReport& report) {
  return QJsonObject{
      {"missionStatus", QString::fromStdString(report.mission.status)},
      {"missionActive", report.mission.active},
      {"packagesCollected", report.collected},
      {"cash", moddata::CashMade(report.collected)},
      {"paused", report.paused},
      {"packages", PackagesJson(report.ticks)},
  };
}

void PrintStatus(std::ostream& out, const StatusReport& report) {
  out << "Mission:            " << report.mission.status << "\n"
      << "Packages collected: " << report.mission.packages << "\n"
      << "Cash made:          " << moddata::FormatMoney(moddata::CashMade(report.collected)) << "\n"
      << "Paused:             " << (report.paused ? "yes" : "no") << "\n"
      << "Packages by quarter and phase:\n";
  for (const Quadrant quadrant : moddata::kQuadrants) {
    for (const Phase phase : moddata::kPhases) {
      const std::vector<int> numbers = CollectedPackages(report.ticks, quadrant, phase);
      out << "  " << moddata::QuadrantName(quadrant) << " " << moddata::PhaseName(phase) << "  "
          << numbers.size() << "/" << moddata::kPackagesPerQuadrant;
      if (!numbers.empty()) out << ":";
      for (const int number : numbers) out << " " << number;
      out << "\n";
    }
  }
}

}  // namespace

int RunStatus(const Invocation& call) {
  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const StatusReport report = ReadStatus(game);
  if (call.json) {
    PrintJson(call.out, StatusJson(report));
  } else {
    PrintStatus(call.out, report);
  }
  return 0;
}

}  // namespace cli
