/*
 * Turns one race of a set's tables into the spin values and texts a designer page edits, and back.
 * Both directions pass through RaceValues: PageContentOf formats what it reads from the tables,
 * and CollectRace parses the page before it stores anything. Parsing goes through PageTextReader,
 * which ties a conversion error to the field it came from.
 */
#include "race_page_content.h"

#include <algorithm>

#include "moddata/files/number_parse.h"
#include "moddata/files/number_text.h"
#include "race_values.h"

namespace moddata {
namespace {

// Whole seconds only; what does not fit the spin edits is clamped into them.
ThresholdTime ThresholdOf(std::int32_t milliseconds) {
  // Division drops what is below a second: 75999 ms gives 75 s, so 1 min 15 s, and saves back as
  // 75000. Minutes and seconds are clamped separately: 6000000 ms is 100 min 0 s and becomes
  // 99:00, not 99:59. A negative time becomes 0:00.
  const std::int32_t seconds = milliseconds / 1000;
  return {std::clamp(seconds / 60, 0, kMaxThresholdMinutes),
          std::clamp(seconds % 60, 0, kMaxThresholdSeconds)};
}

CheckpointCells CellsOf(const CheckpointValues& checkpoint) {
  return {FormatCoordinate(checkpoint.x), FormatCoordinate(checkpoint.y),
          FormatCoordinate(checkpoint.z), FormatDecimal(checkpoint.car)};
}

RacePageContent PageOfValues(const RaceValues& values) {
  RacePageContent content;
  for (std::size_t medal = 0; medal < content.thresholds.size(); ++medal) {
    content.thresholds[medal] = ThresholdOf(values.thresholds[medal]);
  }
  for (std::size_t axis = 0; axis < content.start.size(); ++axis) {
    content.start[axis] = FormatCoordinate(values.start[axis]);
  }
  for (std::size_t i = 0; i < content.checkpoints.size(); ++i) {
    content.checkpoints[i] = CellsOf(values.checkpoints[i]);
  }
  return content;
}

CheckpointValues ValuesOfCells(const CheckpointCells& cells, int row) {
  const PageTextReader read;
  // A braced list is evaluated from left to right, so of several bad texts in a row the leftmost
  // is the one reported.
  return {read.Real(cells.x, {row, 1}), read.Real(cells.y, {row, 2}), read.Real(cells.z, {row, 3}),
          read.CarId(cells.carId, {row, 4})};
}

}  // namespace

RaceValues ValuesOfPage(const RacePageContent& content) {
  RaceValues values;
  for (std::size_t medal = 0; medal < content.thresholds.size(); ++medal) {
    const ThresholdTime& time = content.thresholds[medal];
    values.thresholds[medal] = (time.minutes * 60 + time.seconds) * 1000;
  }
  const PageTextReader read;
  for (int axis = 0; axis < 3; ++axis) {
    values.start[static_cast<std::size_t>(axis)] =
        read.Real(content.start[static_cast<std::size_t>(axis)], {0, axis + 1});
  }
  // Rows in the order the race files hold them: each row of the A blocks with
  // its partner of the B blocks, so the first text named is the one Save meets.
  for (std::size_t i = 0; i < kCheckpointsPerBlock; ++i) {
    const int row = static_cast<int>(i) + 1;
    values.checkpoints[i] = ValuesOfCells(content.checkpoints[i], row);
    values.checkpoints[kCheckpointsPerBlock + i] =
        ValuesOfCells(content.checkpoints[kCheckpointsPerBlock + i],
                      row + static_cast<int>(kCheckpointsPerBlock));
  }
  return values;
}

float PageTextReader::Real(std::string_view text, PageField field) const {
  try {
    return ParseRealNumber(text);
  } catch (const ModError& error) {
    // Still a ModError with the same message, so a handler that knows nothing of fields catches it
    // too.
    throw PageTextError(error, field);
  }
}

std::int32_t PageTextReader::CarId(std::string_view text, PageField field) const {
  try {
    return ParseCarId(text);
  } catch (const ModError& error) {
    throw PageTextError(error, field);
  }
}

RacePageContent PageContentOf(const RaceSetTables& tables, int raceIndex) {
  return PageOfValues(ValuesOfRace(tables, raceIndex));
}

void CollectRace(const RacePageContent& content, RaceSetTables& tables, int raceIndex) {
  // The page is parsed in full before PutRaceValues is entered, so a text that throws leaves the
  // tables untouched.
  PutRaceValues(ValuesOfPage(content), tables, raceIndex);
}

}  // namespace moddata
