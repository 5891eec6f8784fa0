#pragma once

#include <string_view>

namespace moddata {

// The two independent sets of 50 street races.
enum class RaceSet { North, South };

inline constexpr int kRacesPerSet = 50;

// "N_" or "S_": the prefix of every race file of the set.
constexpr std::string_view RacePrefix(RaceSet set) {
  return set == RaceSet::North ? "N_" : "S_";
}

// "VTRACE\\N_Names.ans" or "VTRACE\\S_Names.ans": the set's race names.
std::string_view NamesFilePath(RaceSet set);

// Race index k is race number k + 1. Every operation that addresses a race checks
// it here first, so no table element, record or file outside the 50 races is
// ever addressed: throws std::out_of_range for anything but 0..49.
void CheckRaceIndex(int raceIndex);

}  // namespace moddata
