#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "moddata/files/record_codec.h"

namespace moddata {

// The medals in the order the panel and the designer show them.
enum Medal : std::size_t { kGold, kSilver, kBronze };

// One race's statistics: fifteen signed 32-bit words. The panel writes the
// thresholds; the game writes the results, which the panel only shows and clears.
struct RaceStatsRecord {
  std::array<std::int32_t, 3> thresholds{};  // milliseconds, by Medal
  std::int32_t carriedWord3 = 0;             // the game's; cleared, never shown
  std::array<std::int32_t, 5> bestTimes{};   // milliseconds; the bottom row first
  std::array<std::int32_t, 3> medalsWon{};   // by Medal
  std::int32_t racesWithoutMedal = 0;
  std::int32_t totalEarned = 0;    // dollars
  std::int32_t carriedWord14 = 0;  // the game's; cleared, never shown

  bool operator==(const RaceStatsRecord&) const = default;
};

template <>
struct RecordFields<RaceStatsRecord> {
  static constexpr std::tuple kMembers{
      &RaceStatsRecord::thresholds,        &RaceStatsRecord::carriedWord3,
      &RaceStatsRecord::bestTimes,         &RaceStatsRecord::medalsWon,
      &RaceStatsRecord::racesWithoutMedal, &RaceStatsRecord::totalEarned,
      &RaceStatsRecord::carriedWord14};
};
static_assert(kEncodedSize<RaceStatsRecord> == 60);

// A statistics file: ten records, five of which belong to the five races it serves.
using StatsGroup = std::array<RaceStatsRecord, 10>;
static_assert(kEncodedSize<StatsGroup> == 600);

// Race index k keeps its statistics in file k div 5 as record k mod 10, so even
// files use records 0..4 and odd files records 5..9.
constexpr int StatsFileNumber(int raceIndex) {
  return raceIndex / 5;
}
RaceStatsRecord& RecordOfRace(StatsGroup& group, int raceIndex);
const RaceStatsRecord& RecordOfRace(const StatsGroup& group, int raceIndex);

// Races run: the medals won and the races without one, summed as the game's
// 32-bit registers would, wrapping instead of overflowing.
std::int32_t RacesRun(const RaceStatsRecord& record);
// The best time: the one the statistics panel shows on its top row.
constexpr std::int32_t BestTime(const RaceStatsRecord& record) {
  return record.bestTimes.back();
}

// What the statistics panel shows of a record.
struct RaceStatsTexts {
  std::array<std::string, 5> bestTimes;  // the top row first
  std::array<std::string, 3> medalsWon;  // by Medal
  std::string totalRaced;
  std::string totalEarned;
};

RaceStatsTexts DescribeRaceStats(const RaceStatsRecord& record);

// Clears the results and keeps the thresholds.
void ResetRaceStats(RaceStatsRecord& record);

}  // namespace moddata
