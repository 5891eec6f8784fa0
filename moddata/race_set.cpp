/*
 * Lets race indexes from 0 to 49 pass and throws std::out_of_range for others.
 */
#include "race_set.h"

#include <stdexcept>

#include "number_text.h"

namespace moddata {

void CheckRaceIndex(int raceIndex) {
  if (raceIndex < 0 || raceIndex >= kRacesPerSet) {
    throw std::out_of_range("Race index out of range (" + FormatDecimal(raceIndex) + ")");
  }
}

}  // namespace moddata
