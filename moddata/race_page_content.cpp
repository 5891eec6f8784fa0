/*
 * Converts one race between the tables and the texts and times shown on its page. ShowRace formats
 * the stored values, and CollectRace parses the page back into the same places. The page has one
 * list of checkpoints while the tables hold two blocks, A and B, so both directions split the list
 * at the size of a block. Parsing goes through PageTextReader, which adds the row and column to an
 * error.
 */
#include "race_page_content.h"

#include <algorithm>

#include "number_parse.h"
#include "number_text.h"

namespace moddata {
namespace {

constexpr int kMaxMinutes = 99;
constexpr int kMaxSeconds = 59;

// Whole seconds only; what does not fit the spin edits is clamped into them.
ThresholdTime ThresholdOf(std::int32_t milliseconds) {
  // 75500 ms becomes 75 s, shown as 1 min 15 s; the half second is dropped.
  const std::int32_t seconds = milliseconds / 1000;
  // Minutes and seconds are clamped separately: 6000 s is 100 min 0 s and shows as 99 min 0 s. The
  // lower bound turns negative times into 0.
  return {std::clamp(seconds / 60, 0, kMaxMinutes), std::clamp(seconds % 60, 0, kMaxSeconds)};
}

CheckpointCells CellsOf(const PositionTable& positions, const CarBlock& cars, std::size_t i) {
  return {FormatCoordinate(positions.x[i]), FormatCoordinate(positions.y[i]),
          FormatCoordinate(positions.z[i]), FormatDecimal(cars[i])};
}

// Columns count from 1 to 4 as X, Y, Z and car id. A cell that does not parse throws, and the
// cells before it are already stored.
void CollectCells(const CheckpointCells& cells, int row, PositionTable& positions, CarBlock& cars,
                  std::size_t i) {
  const PageTextReader read;
  positions.x[i] = read.Real(cells.x, {row, 1});
  positions.y[i] = read.Real(cells.y, {row, 2});
  positions.z[i] = read.Real(cells.z, {row, 3});
  cars[i] = read.CarId(cells.carId, {row, 4});
}

}  // namespace

float PageTextReader::Real(std::string_view text, PageField field) const {
  try {
    return ParseRealNumber(text);
  } catch (const ModError& error) {
    // Rethrown with the field, so the caller can tell which cell holds the bad text.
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

RacePageContent ShowRace(const RaceSetTables& tables, int raceIndex) {
  const RaceStatsRecord& record = RecordOfRace(tables.stats, raceIndex);
  const auto k = static_cast<std::size_t>(raceIndex);
  RacePageContent content;
  for (std::size_t medal = 0; medal < content.thresholds.size(); ++medal) {
    content.thresholds[medal] = ThresholdOf(record.thresholds[medal]);
  }
  content.start = {FormatCoordinate(tables.start.x[k]), FormatCoordinate(tables.start.y[k]),
                   FormatCoordinate(tables.start.z[k])};
  const std::size_t perBlock = tables.carsA.size();
  for (std::size_t i = 0; i < perBlock; ++i) {
    content.checkpoints[i] = CellsOf(tables.checkpointsA, tables.carsA, i);
    // Block B follows block A on the page: with 50 per block, its first entry is list index 50,
    // which is row 51.
    content.checkpoints[perBlock + i] = CellsOf(tables.checkpointsB, tables.carsB, i);
  }
  return content;
}

void CollectRace(const RacePageContent& content, RaceSetTables& tables, int raceIndex) {
  RaceStatsRecord& record = RecordOfRace(tables.stats, raceIndex);
  const auto k = static_cast<std::size_t>(raceIndex);
  for (std::size_t medal = 0; medal < content.thresholds.size(); ++medal) {
    const ThresholdTime& time = content.thresholds[medal];
    // The inverse of ThresholdOf for times within its limits: 1 min 15 s gives 75000 ms.
    record.thresholds[medal] = (time.minutes * 60 + time.seconds) * 1000;
  }
  const PageTextReader read;
  // Row 0 stands for the start position in error fields. The thresholds are already stored when
  // the first text is parsed.
  tables.start.x[k] = read.Real(content.start[0], {0, 1});
  tables.start.y[k] = read.Real(content.start[1], {0, 2});
  tables.start.z[k] = read.Real(content.start[2], {0, 3});
  const std::size_t perBlock = tables.carsA.size();
  for (std::size_t i = 0; i < perBlock; ++i) {
    // Rows are read in pairs, 1 and 51, then 2 and 52, so with several bad cells the one reported
    // need not be the topmost.
    const int row = static_cast<int>(i) + 1;
    CollectCells(content.checkpoints[i], row, tables.checkpointsA, tables.carsA, i);
    CollectCells(content.checkpoints[perBlock + i], row + static_cast<int>(perBlock),
                 tables.checkpointsB, tables.carsB, i);
  }
}

}  // namespace moddata
