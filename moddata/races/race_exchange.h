#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_problem.h"
#include "race_set.h"
#include "race_values.h"

namespace moddata {

// A race as JSON or CSV, for other tools and spreadsheets. Both give back every
// value exactly, bit for bit: a finite float is the shortest decimal that reads
// back as the same float ("-0" for negative zero), an integer plain decimal, and
// a float no decimal can stand for is a word: "inf", "-inf", or "nan:" and the 8
// lowercase hex digits of its bits ("nan:7fc00000"). Numbers are read as JSON
// writes them (optional "-", no leading zeros, optional fraction and exponent);
// a float beyond a float's range (zero included, for a nonzero text) or an
// integer beyond 32 bits is a problem, never a changed value.
//
// The readers overwrite each value of `values` that parses, so the caller fills
// it with the stored race first; each value that does not is a problem and
// keeps the stored value. A problem names the row it leaves half read, for
// KeepStoredRows. An empty result: the whole file parsed.

// Which race a file holds, as export writes it beside the values: the set,
// the race number (1..50) and its name (UTF-8). Files written before these
// were added hold none and still read.
struct RaceIdentity {
  RaceSet set = RaceSet::North;
  int number = 1;
  std::string name;

  bool operator==(const RaceIdentity&) const = default;
};

// {
//   "race": {"set": "north", "number": 7, "name": "Docks Dash"},
//   "thresholds": {"gold": 60000, "silver": 75000, "bronze": 90000},
//   "start": {"x": 2488.75, "y": -1567.3, "z": 13},
//   "checkpoints": [
//     {"x": 2488.75, "y": -1567.3, "z": 13, "car": 411},
//     ... one line per checkpoint, 100 in all
//   ]
// }
// with LF line ends; the words of non-finite floats are JSON strings. "race"
// only when an identity is given.
std::string RaceJson(const RaceValues& values, const RaceIdentity* identity = nullptr);

// Takes any valid JSON, keys in any order. Text that is not JSON is one problem
// where it breaks, and then nothing is stored. Problems otherwise: a missing or
// unknown key (the first of two alike is read, the second is a problem), a value
// of the wrong type or out of range, and a checkpoints array not holding
// exactly 100 objects (the ones past 100 are not read). "race" may be missing;
// when it is there and reads whole, `identity` (if given) takes it, else it
// is a problem of the file as a whole.
[[nodiscard]] std::vector<ExchangeProblem> ReadRaceJson(
    std::string_view text, RaceValues& values, std::optional<RaceIdentity>* identity = nullptr);

// item,x,y,z,car
// race,north,7,Docks Dash,
// thresholds,60000,75000,90000,
// start,2488.75,-1567.3,13,
// 1,2488.75,-1567.3,13,411
// ... checkpoints 1 to 100
// with CR LF line ends: the thresholds row holds gold, silver and bronze, and
// neither it nor the start row has a car. Non-finite words are bare fields.
// The race row (set, number, name) only when an identity is given; its name
// is quoted, quotes doubled, when it holds a comma, a quote or blanks at an end.
std::string RaceCsv(const RaceValues& values, const RaceIdentity* identity = nullptr);

// Takes CR LF or LF, a missing last line end, blanks around fields, blank lines
// and the rows in any order, known by their first field. The first line must be
// the header. Problems, each at its line: a wrong header, an unknown item, a
// row without exactly 5 fields or with a quote (quoted fields are not read), an
// unreadable value, a car in the thresholds or start row, and a second row for
// an item (the first is read). Each missing row is a problem at line 0. The
// race row may be missing, and is the one row whose name field may be quoted.
[[nodiscard]] std::vector<ExchangeProblem> ReadRaceCsv(
    std::string_view text, RaceValues& values, std::optional<RaceIdentity>* identity = nullptr);

}  // namespace moddata
