#include "race_set.h"

#include <stdexcept>
#include <string>

#include "moddata/files/mod_paths.h"
#include "moddata/files/number_text.h"

namespace moddata {

std::string_view NamesFilePath(RaceSet set) {
  // Made once, so that every caller may keep the view.
  static const std::string north = InRaceFolder("N_Names.ans");
  static const std::string south = InRaceFolder("S_Names.ans");
  return set == RaceSet::North ? north : south;
}

void CheckRaceIndex(int raceIndex) {
  if (raceIndex < 0 || raceIndex >= kRacesPerSet) {
    throw std::out_of_range("Race index out of range (" + FormatDecimal(raceIndex) + ")");
  }
}

}  // namespace moddata
