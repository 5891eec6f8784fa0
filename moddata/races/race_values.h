#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <tuple>

#include "exchange_problem.h"
#include "race_page_content.h"
#include "race_tables.h"

namespace moddata {

// Checkpoints 1..50 live in the A blocks, 51..100 in the B blocks.
inline constexpr std::size_t kCheckpointsPerBlock = std::tuple_size_v<CarBlock>;
static_assert(static_cast<int>(2 * kCheckpointsPerBlock) == kCheckpointsPerRace);

// One checkpoint of a race: where it is and the car it hands the player.
struct CheckpointValues {
  float x = 0;
  float y = 0;
  float z = 0;
  std::int32_t car = 0;

  bool operator==(const CheckpointValues&) const = default;
};

// Everything the designer edits of one race, in one place, whichever tables
// and blocks the game keeps it in. Compares floats as floats: NaN != NaN.
struct RaceValues {
  std::array<std::int32_t, 3> thresholds{};                         // milliseconds, by Medal
  std::array<float, 3> start{};                                     // X, Y, Z
  std::array<CheckpointValues, kCheckpointsPerRace> checkpoints{};  // checkpoint n at n - 1

  bool operator==(const RaceValues&) const = default;
};

// Race k of a set's tables: the thresholds of its statistics record, its start
// position and its 100 checkpoints. Throws std::out_of_range for a race index
// outside 0..49.
RaceValues ValuesOfRace(const RaceSetTables& tables, int raceIndex);

// The inverse: the values into race k of the set's tables. Touches nothing else:
// not the record's other fields, not the other races' start positions.
void PutRaceValues(const RaceValues& values, RaceSetTables& tables, int raceIndex);

// Puts the stored values back into every row a problem names, all of the row's
// values: what saving the parts of a file that parse does with one read over the
// stored race, so that a line reported as not parsing changes nothing, not even
// the values it holds before its fault.
void KeepStoredRows(std::span<const ExchangeProblem> problems, const RaceValues& stored,
                    RaceValues& values);

}  // namespace moddata
