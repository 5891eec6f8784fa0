#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "moddata/files/errors.h"
#include "race_tables.h"

namespace moddata {

struct RaceValues;

// The most a designer page's threshold edits take: 99 minutes and 59 seconds.
inline constexpr int kMaxThresholdMinutes = 99;
inline constexpr int kMaxThresholdSeconds = 59;

// A medal's time threshold as the designer page edits it: whole minutes
// 0..kMaxThresholdMinutes and seconds 0..kMaxThresholdSeconds.
struct ThresholdTime {
  int minutes = 0;
  int seconds = 0;

  bool operator==(const ThresholdTime&) const = default;
};

// One grid row: a checkpoint's X, Y, Z and car id, as texts.
struct CheckpointCells {
  std::string x;
  std::string y;
  std::string z;
  std::string carId;

  bool operator==(const CheckpointCells&) const = default;
};

inline constexpr int kCheckpointsPerRace = 100;

// Where a text of the page stands: the start edits are row 0, columns 1..3
// (X, Y, Z); a grid cell is row 1..100, column 1..4 (X, Y, Z, car id).
struct PageField {
  int row = 0;
  int column = 1;

  bool operator==(const PageField&) const = default;
};

// A text of the page that is not a number, and where it stands.
class PageTextError : public ModError {
 public:
  PageTextError(const ModError& error, PageField field) : ModError(error), field_(field) {}
  const PageField& field() const { return field_; }

 private:
  PageField field_;
};

// Parses the texts of the page one by one, naming the field of the first that
// is not a number: throws PageTextError.
class PageTextReader {
 public:
  float Real(std::string_view text, PageField field) const;
  std::int32_t CarId(std::string_view text, PageField field) const;
};

// What a designer page shows of a race, as plain values.
struct RacePageContent {
  std::array<ThresholdTime, 3> thresholds;                       // by Medal
  std::array<std::string, 3> start;                              // X, Y, Z
  std::array<CheckpointCells, kCheckpointsPerRace> checkpoints;  // grid row r at r - 1

  bool operator==(const RacePageContent&) const = default;
};

// Both conversions pass through the race as values (RaceValues), the one place
// that knows which table and block holds each part of a race.

// The designer page's view of race k of a set's tables: the thresholds of the
// race's statistics record, its start position and its 100 checkpoints, with
// coordinates as "%.5f" and car ids in decimal. Throws std::out_of_range for a
// race index outside 0..49.
RacePageContent PageContentOf(const RaceSetTables& tables, int raceIndex);

// The inverse, before a save: the page's thresholds, start and 100 checkpoints
// into race k of the set's tables. The texts are converted in the order
// thresholds, start X, Y, Z, then the rows in pairs, row r and row r + 50 (rows
// 1, 51, 2, 52, ..., 50, 100), each X, Y, Z, car id, and PageTextError names the
// first that is not a number. All or nothing: then nothing is written, so the
// tables never hold half a page that was not saved. Touches nothing else: not
// the record's other fields, not the other races' start positions.
void CollectRace(const RacePageContent& content, RaceSetTables& tables, int raceIndex);

// The page's texts as a race, in CollectRace's order: throws PageTextError at
// the first that is no number.
RaceValues ValuesOfPage(const RacePageContent& content);

}  // namespace moddata
