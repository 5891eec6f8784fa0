#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map_calibration.h"
#include "race_page_content.h"

namespace moddata {

// What the game will make of a race that the files alone do not refuse.
enum class RaceCheck {
  NoNumber,        // a position or car id text Save would refuse
  NoVehicle,       // a car id that is no vehicle of the reference list
  EndsRace,        // a row whose X = 0 ends the race before rows holding points
  AfterFinish,     // each of those rows, never driven
  OffMap,          // a driven point outside the map picture's area
  SameSpot,        // a driven point on the one before it
  ThresholdOrder,  // gold slower than silver, or silver than bronze
  ZeroZ,           // a driven row whose Z is exactly 0
};

// The thresholds' row in a finding's place: columns 1..3 are gold, silver and
// bronze. Row 0 is the start, 1..100 the grid, as in PageField.
inline constexpr int kThresholdsFindingRow = -1;

// One thing a check found, with the texts it concerns: columns `first` to
// `last` of `row`.
struct RaceFinding {
  RaceCheck check;
  int row = 0;
  int first = 1;
  int last = 1;
  std::string why;  // in plain words: "9999 is no vehicle id"

  bool Covers(int cellRow, int column) const {
    return cellRow == row && column >= first && column <= last;
  }
  bool operator==(const RaceFinding&) const = default;
};

// The row that ends the race as the game reads it: from row 3 on, the first
// whose X is exactly 0; none when no row does and row 100 is the finish. An X
// that is no number ends nothing.
std::optional<int> EndingRow(const RacePageContent& page);

// A race never designed: every position and car id of it is 0, as the game
// and the panel leave one. It has nothing to check.
bool IsBlankRace(const RacePageContent& page);

// Every finding on a page, in page order (none for a blank race): the thresholds, the start, then
// the grid row by row. Points are checked against `map` when one is given.
std::vector<RaceFinding> CheckRace(const RacePageContent& page,
                                   const std::optional<WorldArea>& map);

// Whether a finding is a problem of its own: the rows after the finish are
// one problem, the row that ends the race.
bool IsProblem(const RaceFinding& finding);

// One line for a page's findings: "2 problems: row 7 car id, row 12 ends the
// race"; empty when there is none.
std::string FindingsSummary(const std::vector<RaceFinding>& findings);

}  // namespace moddata
