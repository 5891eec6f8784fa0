#include "sample_races.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "moddata/races/race_files.h"
#include "moddata/races/race_text.h"
#include "moddata/races/vehicle_references.h"

namespace tools {
namespace {

using moddata::RaceSet;

// North races run in the northern half of the map, South races in the southern.
struct Area {
  float minX, maxX, minY, maxY;
};

constexpr Area AreaOf(RaceSet set) {
  return set == RaceSet::North ? Area{-2800, 2800, 300, 2900} : Area{-2800, 2800, -2900, -300};
}

constexpr std::array<int, 8> kNorthRaces = {0, 1, 2, 5, 7, 12, 22, 49};
constexpr std::array<int, 7> kSouthRaces = {0, 1, 3, 6, 10, 22, 45};

// A small deterministic generator, so every sample folder is the same.
class Dice {
 public:
  // The seed is scrambled first: neighbouring seeds would otherwise roll
  // neighbouring numbers.
  explicit Dice(std::uint32_t seed) : state_(Scramble(seed)) {}
  float Between(float low, float high) {
    state_ = state_ * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  int Below(int n) { return std::min(n - 1, static_cast<int>(Between(0, static_cast<float>(n)))); }

 private:
  static std::uint32_t Scramble(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
  }

  std::uint32_t state_;
};

std::vector<std::int32_t> IdsOf(moddata::VehicleKind kind) {
  std::vector<std::int32_t> ids;
  for (const auto& vehicle : moddata::kVehicleReferences) {
    if (vehicle.kind == kind) ids.push_back(vehicle.id);
  }
  return ids;
}

struct Point {
  float x, y, z;
};

bool Inside(const Area& area, Point p) {
  return p.x >= area.minX && p.x <= area.maxX && p.y >= area.minY && p.y <= area.maxY;
}

void Put(moddata::PositionTable& table, std::size_t i, Point p) {
  table.x[i] = p.x;
  table.y[i] = p.y;
  table.z[i] = p.z;
}

Point StartOf(RaceSet set, int race) {
  Dice dice(static_cast<std::uint32_t>(race * 2 + (set == RaceSet::South)));
  const Area area = AreaOf(set);
  return {dice.Between(area.minX + 400, area.maxX - 400),
          dice.Between(area.minY + 400, area.maxY - 400), dice.Between(5, 40)};
}

template <class T>
T PickFrom(Dice& dice, const std::vector<T>& items) {
  return items[static_cast<std::size_t>(dice.Below(static_cast<int>(items.size())))];
}

// A route of 20 to 100 checkpoints, 45 to 90 units apart, turning back at the
// edge of the area. Most races keep one car; some start on foot, and some end
// on the water.
void DesignRoute(moddata::RaceSetTables& tables, RaceSet set, int race) {
  static const std::vector<std::int32_t> land = IdsOf(moddata::VehicleKind::Land);
  static const std::vector<std::int32_t> sea = IdsOf(moddata::VehicleKind::Sea);
  constexpr float kPi = std::numbers::pi_v<float>;
  Dice dice(static_cast<std::uint32_t>(1000 + race * 2 + (set == RaceSet::South)));
  const std::int32_t car = PickFrom(dice, land);
  const std::int32_t boat = PickFrom(dice, sea);
  const int checkpoints = 20 + dice.Below(81);
  const int onFootUntil = race % 5 == 2 ? 4 : 0;
  const int boatFrom = race % 4 == 3 ? checkpoints * 2 / 3 : checkpoints;

  const Area area = AreaOf(set);
  Point at = StartOf(set, race);
  float heading = dice.Between(0, 2 * kPi);
  for (int i = 0; i < checkpoints; ++i) {
    heading += dice.Between(-0.35f, 0.35f);
    const float step = dice.Between(45, 90);
    const float z = std::clamp(at.z + dice.Between(-4, 4), 2.0f, 60.0f);
    Point next{at.x + step * std::cos(heading), at.y + step * std::sin(heading), z};
    if (!Inside(area, next)) {
      heading += kPi;
      next = {std::clamp(at.x + step * std::cos(heading), area.minX, area.maxX),
              std::clamp(at.y + step * std::sin(heading), area.minY, area.maxY), z};
    }
    at = next;
    const std::int32_t vehicle = i < onFootUntil ? 1 : i >= boatFrom ? boat : car;
    const auto element = static_cast<std::size_t>(i % 50);
    Put(i < 50 ? tables.checkpointsA : tables.checkpointsB, element, at);
    (i < 50 ? tables.carsA : tables.carsB)[element] = vehicle;
  }
}

// Thresholds in whole seconds as the designer sets them; every other race has
// been driven: medals, five best times (the best on top) and the money won.
moddata::RaceStatsRecord StatsOf(RaceSet set, int race) {
  Dice dice(static_cast<std::uint32_t>(5000 + race * 2 + (set == RaceSet::South)));
  moddata::RaceStatsRecord record;
  const std::int32_t gold = 1000 * (60 + dice.Below(180));
  record.thresholds = {gold, gold + 15000, gold + 30000};
  if (race % 2 == 0) {
    std::int32_t time = gold - 4000 + static_cast<std::int32_t>(dice.Between(0, 3000));
    for (std::size_t row = record.bestTimes.size(); row-- > 0;) {
      record.bestTimes[row] = time;
      time += static_cast<std::int32_t>(dice.Between(300, 9000));
    }
    record.medalsWon = {dice.Below(6), dice.Below(5), dice.Below(4)};
    record.racesWithoutMedal = dice.Below(7);
    record.totalEarned = 5000 * record.medalsWon[moddata::kGold] +
                         2500 * record.medalsWon[moddata::kSilver] +
                         1000 * record.medalsWon[moddata::kBronze];
  }
  return record;
}

// Each race is saved with the statistics file it shares with four other races,
// holding the records of all sample races in it.
template <std::size_t N>
void WriteSet(const moddata::ModFolder& folder, moddata::RaceTables& tables, RaceSet set,
              const std::array<int, N>& races) {
  std::array<moddata::StatsGroup, 10> groups{};
  for (const int race : races) {
    auto& group = groups[static_cast<std::size_t>(moddata::StatsFileNumber(race))];
    moddata::RecordOfRace(group, race) = StatsOf(set, race);
  }
  moddata::RaceSetTables& own = tables.Of(set);
  for (const int race : races) {
    own.checkpointsA = {};
    own.checkpointsB = {};
    own.carsA = {};
    own.carsB = {};
    DesignRoute(own, set, race);
    own.stats = groups[static_cast<std::size_t>(moddata::StatsFileNumber(race))];
    moddata::SaveRaceFiles(folder, tables, set, race);
    // The race text file too, as a save in the panel writes it, for Load txt.
    moddata::ExportRaceText(folder, tables, set, race);
  }
}

}  // namespace

void WriteSampleRaces(const moddata::ModFolder& folder) {
  moddata::RaceTables tables;
  for (const int race : kNorthRaces) {
    Put(tables.north.start, static_cast<std::size_t>(race), StartOf(RaceSet::North, race));
  }
  for (const int race : kSouthRaces) {
    Put(tables.south.start, static_cast<std::size_t>(race), StartOf(RaceSet::South, race));
  }
  WriteSet(folder, tables, RaceSet::North, kNorthRaces);
  WriteSet(folder, tables, RaceSet::South, kSouthRaces);
}

}  // namespace tools
