#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange_problem.h"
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

// {
//   "thresholds": {"gold": 60000, "silver": 75000, "bronze": 90000},
//   "start": {"x": 2488.75, "y": -1567.3, "z": 13},
//   "checkpoints": [
//     {"x": 2488.75, "y": -1567.3, "z": 13, "car": 411},
//     ... one line per checkpoint, 100 in all
//   ]
// }
// with LF line ends; the words of non-finite floats are JSON strings.
std::string RaceJson(const RaceValues& values);

// Takes any valid JSON, keys in any order. Text that is not JSON is one problem
// where it breaks, and then nothing is stored. Problems otherwise: a missing or
// unknown key (the first of two alike is read, the second is a problem), a value
// of the wrong type or out of range, and a checkpoints array not holding
// exactly 100 objects (the ones past 100 are not read).
[[nodiscard]] std::vector<ExchangeProblem> ReadRaceJson(std::string_view text, RaceValues& values);

// item,x,y,z,car
// thresholds,60000,75000,90000,
// start,2488.75,-1567.3,13,
// 1,2488.75,-1567.3,13,411
// ... checkpoints 1 to 100
// with CR LF line ends: the thresholds row holds gold, silver and bronze, and
// neither it nor the start row has a car. Non-finite words are bare fields.
std::string RaceCsv(const RaceValues& values);

// Takes CR LF or LF, a missing last line end, blanks around fields, blank lines
// and the rows in any order, known by their first field. The first line must be
// the header. Problems, each at its line: a wrong header, an unknown item, a
// row without exactly 5 fields or with a quote (quoted fields are not read), an
// unreadable value, a car in the thresholds or start row, and a second row for
// an item (the first is read). Each missing row is a problem at line 0.
[[nodiscard]] std::vector<ExchangeProblem> ReadRaceCsv(std::string_view text, RaceValues& values);

}  // namespace moddata
