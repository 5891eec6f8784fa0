/*
 * Finds a race's record within its statistics file, and totals, formats and clears that record.
 * The caller must pass the group loaded from the file StatsFileNumber names, since the index only
 * selects a record within it.
 */
#include "race_stats.h"

#include "moddata/files/number_text.h"
#include "race_set.h"

namespace moddata {

RaceStatsRecord& RecordOfRace(StatsGroup& group, int raceIndex) {
  CheckRaceIndex(raceIndex);
  // Race index 17 is record 7 of file 3.
  return group[static_cast<std::size_t>(raceIndex % 10)];
}

const RaceStatsRecord& RecordOfRace(const StatsGroup& group, int raceIndex) {
  CheckRaceIndex(raceIndex);
  return group[static_cast<std::size_t>(raceIndex % 10)];
}

std::int32_t RacesRun(const RaceStatsRecord& record) {
  // Summed unsigned because signed overflow is undefined.
  std::uint32_t raced = static_cast<std::uint32_t>(record.racesWithoutMedal);
  for (const std::int32_t won : record.medalsWon) raced += static_cast<std::uint32_t>(won);
  return static_cast<std::int32_t>(raced);
}

RaceStatsTexts DescribeRaceStats(const RaceStatsRecord& record) {
  RaceStatsTexts texts;
  for (std::size_t row = 0; row < texts.bestTimes.size(); ++row) {
    // Stored bottom row first, so row 0 takes bestTimes[4].
    texts.bestTimes[row] = FormatRaceTime(record.bestTimes[record.bestTimes.size() - 1 - row]);
  }
  for (std::size_t medal = 0; medal < texts.medalsWon.size(); ++medal) {
    texts.medalsWon[medal] = FormatDecimal(record.medalsWon[medal]);
  }
  texts.totalRaced = FormatDecimal(RacesRun(record));
  texts.totalEarned = FormatMoney(record.totalEarned);
  return texts;
}

void ResetRaceStats(RaceStatsRecord& record) {
  // Members not named return to their default zeros.
  record = {.thresholds = record.thresholds};
}

}  // namespace moddata
