#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <string>
#include <vector>

#include "command.h"
#include "game_access.h"
#include "moddata/files/number_text.h"
#include "moddata/races/race_checks.h"
#include "moddata/races/race_page_content.h"
#include "moddata/races/race_plot.h"
#include "moddata/races/race_stats.h"
#include "output.h"

namespace cli {
namespace {

using moddata::RaceSet;

struct RaceSummary {
  RaceSet set;
  int raceIndex;
  std::string name;
  int checkpoints;
  double length;  // metres
  moddata::RaceStatsRecord stats;
};

// The route the race is driven on, as the map plots it; none for a race never
// designed, which the game does not run.
std::vector<moddata::PicturePoint> DrivenRoute(const moddata::RaceSetTables& tables,
                                               int raceIndex) {
  const moddata::RacePageContent race = moddata::PageContentOf(tables, raceIndex);
  if (moddata::IsBlankRace(race)) return {};
  return moddata::DrivenRoute(moddata::PlotRace(race, moddata::kBlankMap.calibration));
}

// The checkpoints of a route, row 1 to the finish: 10 when the map marks row
// 10 "F", 100 for a full race.
int Checkpoints(const std::vector<moddata::PicturePoint>& route) {
  return route.empty() ? 0 : static_cast<int>(route.size()) - 1;
}

std::vector<RaceSummary> Summaries(GameAccess& game, const std::vector<RaceSet>& sets) {
  std::vector<RaceSummary> summaries;
  for (const RaceSet set : sets) {
    const std::vector<std::string> names = game.Names(set);
    for (int k = 0; k < moddata::kRacesPerSet; ++k) {
      const moddata::RaceTables tables = game.LoadRace(set, k);
      const std::size_t at = static_cast<std::size_t>(k);
      const std::vector<moddata::PicturePoint> route = DrivenRoute(tables.Of(set), k);
      summaries.push_back({set, k, at < names.size() ? names[at] : std::string(),
                           Checkpoints(route),
                           moddata::RouteLength(route, moddata::kBlankMap.calibration),
                           moddata::RecordOfRace(tables.Of(set).stats, k)});
    }
  }
  return summaries;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void PrintTable(std::ostream& out, const std::vector<RaceSummary>& summaries) {
  out << "set  " << Padded("race", 6) << Padded("checkpoints", 13) << Padded("length", 8)
      << Padded("gold", 12) << Padded("silver", 12) << Padded("bronze", 12) << Padded("raced", 7)
      << Padded("best", 12) << "  name\n";
  for (const RaceSummary& race : summaries) {
    const std::int32_t raced = moddata::RacesRun(race.stats);
    std::string line = std::string(SetWord(race.set)) +
                       Padded(std::to_string(race.raceIndex + 1), 6) +
                       Padded(std::to_string(race.checkpoints), 13) +
                       Padded(std::to_string(std::llround(race.length)), 8);
    for (const std::int32_t threshold : race.stats.thresholds) {
      line += Padded(moddata::FormatRaceTime(threshold), 12);
    }
    line += Padded(moddata::FormatDecimal(raced), 7);
    line += Padded(raced == 0 ? "-" : moddata::FormatRaceTime(moddata::BestTime(race.stats)), 12);
    out << line << "  " << race.name << "\n";
  }
}

QJsonArray RacesJson(const std::vector<RaceSummary>& summaries) {
  QJsonArray races;
  for (const RaceSummary& race : summaries) {
    const std::int32_t raced = moddata::RacesRun(race.stats);
    const auto& t = race.stats.thresholds;
    races.append(QJsonObject{
        {"set", QString::fromLatin1(SetWord(race.set).data())},
        {"race", race.raceIndex + 1},
        {"name", QString::fromStdString(race.name)},
        {"checkpoints", race.checkpoints},
        {"length", static_cast<qint64>(std::llround(race.length))},
        {"thresholds", QJsonObject{{"gold", t[moddata::kGold]},
                                   {"silver", t[moddata::kSilver]},
                                   {"bronze", t[moddata::kBronze]}}},
        {"racesRun", raced},
        {"bestTime", raced == 0 ? QJsonValue() : QJsonValue(moddata::BestTime(race.stats))},
    });
  }
  return races;
}

}  // namespace

int RunRaces(const Invocation& call) {
  const std::vector<RaceSet> sets = call.positional.isEmpty()
                                        ? std::vector{RaceSet::North, RaceSet::South}
                                        : std::vector{ParseSet(call.positional[0])};
  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const std::vector<RaceSummary> summaries = Summaries(game, sets);
  if (call.json) {
    PrintJson(call.out, RacesJson(summaries));
  } else {
    PrintTable(call.out, summaries);
  }
  return 0;
}

}  // namespace cli
