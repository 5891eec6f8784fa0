#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "game_folder.h"

namespace testing_support {

inline constexpr std::size_t kStatsGroupSize = 600;

// "VTRACE\\N_g.STA" or "VTRACE\\S_g.STA".
inline std::string StatsPath(char set, int fileNumber) {
  return std::string("VTRACE\\") + set + "_" + std::to_string(fileNumber) + ".STA";
}

// All twenty statistics files, North 0..9 then South 0..9.
inline std::vector<std::string> AllStatsPaths() {
  std::vector<std::string> paths;
  for (const char set : {'N', 'S'}) {
    for (int fileNumber = 0; fileNumber < 10; ++fileNumber)
      paths.push_back(StatsPath(set, fileNumber));
  }
  return paths;
}

// What statistics file g must hold once the results of all its races are
// cleared: its former bytes, padded with zeros to a whole group, with bytes 12
// to 59 (all but the three thresholds) of its five race records zero. Even
// files serve records 0..4, odd files records 5..9.
inline std::string ClearedStatsFile(std::string before, int fileNumber) {
  constexpr std::size_t kRecordSize = 60;
  constexpr std::size_t kThresholdsSize = 12;
  if (before.size() < kStatsGroupSize) before.resize(kStatsGroupSize, '\0');
  const std::size_t firstRecord = fileNumber % 2 == 0 ? 0 : 5;
  for (std::size_t record = firstRecord; record < firstRecord + 5; ++record) {
    std::fill_n(
        before.begin() + static_cast<std::ptrdiff_t>(record * kRecordSize + kThresholdsSize),
        kRecordSize - kThresholdsSize, '\0');
  }
  return before;
}

// The file number of a path made by StatsPath.
inline int StatsFileNumberOf(const std::string& statsPath) {
  return std::stoi(statsPath.substr(statsPath.find('_') + 1));
}

// Writes all twenty statistics files, each with bytes unlike those of any
// other; returns them by path.
inline std::map<std::string, std::string> WriteDistinctStatsFiles(const GameFolder& game) {
  std::map<std::string, std::string> files;
  int seed = 1;
  for (const std::string& path : AllStatsPaths()) {
    files[path] = PatternBytes(kStatsGroupSize, seed++);
    game.Write(path, files[path]);
  }
  return files;
}

// Every file of `before` holds its bytes with the results of its races cleared.
inline void ExpectStatsFilesCleared(const GameFolder& game,
                                    const std::map<std::string, std::string>& before) {
  for (const auto& [path, bytes] : before) {
    EXPECT_EQ(game.Read(path), ClearedStatsFile(bytes, StatsFileNumberOf(path))) << path;
  }
}

}  // namespace testing_support
