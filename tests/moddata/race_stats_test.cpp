/*
 * Checks how a race's stats record becomes display texts and how it is reset. DescribeRaceStats
 * gives the best times from the last word to the first, the medal counts, a race total and a money
 * amount, while ResetRaceStats changes the record in place. The texts are compared as whole
 * strings, the reset as the record's 60 encoded bytes.
 */
#include "moddata/races/race_stats.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using moddata::RaceStatsRecord;

TEST(DescribeRaceStats, BestTimesFromTheTopRowDown) {
  RaceStatsRecord record;
  record.bestTimes = {61000, 62000, 63000, 64000, 65000};  // words 4..8
  EXPECT_EQ(
      moddata::DescribeRaceStats(record).bestTimes,
      (std::array<std::string, 5>{"1:05:000", "1:04:000", "1:03:000", "1:02:000", "1:01:000"}));
}

TEST(DescribeRaceStats, TimeTexts) {
  // Minutes, seconds and milliseconds are each cut toward zero and keep the sign. -61001 splits
  // into -1, -1 and -1 and reads -1:-1:-01, because the minus counts toward the padding to two and
  // three characters.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0:00:000"},
      {83456, "1:23:456"},
      {59999, "0:59:999"},
      {60000, "1:00:000"},
      {600000, "10:00:000"},
      {3600000, "60:00:000"},
      {-1500, "0:-1:-500"},
      {-5, "0:00:-05"},
      {-61001, "-1:-1:-01"},
      {INT_MAX, "35791:23:647"},
      {INT_MIN, "-35791:-23:-648"},
  };
  for (const auto& [milliseconds, text] : cases) {
    RaceStatsRecord record;
    record.bestTimes[4] = milliseconds;
    EXPECT_EQ(moddata::DescribeRaceStats(record).bestTimes[0], text) << milliseconds;
  }
}

TEST(DescribeRaceStats, MedalsTotalRacedAndMoney) {
  struct Case {
    std::array<std::int32_t, 3> medals;
    std::int32_t withoutMedal;
    std::int32_t earned;
    std::array<std::string, 3> medalTexts;
    std::string totalRaced;
    std::string totalEarned;
  };
  // The total adds the three medal counts and the races without a medal, 3 + 2 + 1 + 4 = 10, and
  // wraps at 32 bits: INT_MAX + 1 gives -2147483648.
  const Case cases[] = {
      {{3, 2, 1}, 4, 2500, {"3", "2", "1"}, "10", "$2500"},
      {{0, 0, 0}, 0, 0, {"0", "0", "0"}, "0", "$0"},
      {{-1, 0, 0}, 0, -5, {"-1", "0", "0"}, "-1", "$-5"},
      {{INT_MAX, 1, 0}, 0, INT_MIN, {"2147483647", "1", "0"}, "-2147483648", "$-2147483648"},
      {{INT_MAX, INT_MAX, 2}, 0, INT_MAX, {"2147483647", "2147483647", "2"}, "0", "$2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totalRaced);
    RaceStatsRecord record;
    record.medalsWon = c.medals;
    record.racesWithoutMedal = c.withoutMedal;
    record.totalEarned = c.earned;
    const auto texts = moddata::DescribeRaceStats(record);
    EXPECT_EQ(texts.medalsWon, c.medalTexts);
    EXPECT_EQ(texts.totalRaced, c.totalRaced);
    EXPECT_EQ(texts.totalEarned, c.totalEarned);
  }
}

TEST(ResetRaceStats, ClearsWords3To14AndKeepsTheThresholds) {
  const auto block = [] {
    std::array<std::byte, 60> bytes;
    // The bytes run from 1 to 60, none of them zero, so a byte cleared or kept in the wrong place
    // shows.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i + 1);
    return bytes;
  }();
  RaceStatsRecord record = moddata::Decode<RaceStatsRecord>(block);
  moddata::ResetRaceStats(record);
  std::array<std::byte, 60> expected{};
  std::copy_n(block.begin(), 12, expected.begin());
  EXPECT_EQ(moddata::Encode(record), expected);
}

}  // namespace
