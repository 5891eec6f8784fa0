/*
 * Copies one race between the tables the game splits it over and a single flat value, and can put
 * chosen rows of that value back to an earlier state. Reading and writing use the same index
 * mapping over the A and B blocks, so a change to one needs the same change in the other.
 * Restoring rows works on values alone and touches no table.
 */
#include "race_values.h"

namespace moddata {
namespace {

CheckpointValues CheckpointOf(const PositionTable& positions, const CarBlock& cars, std::size_t i) {
  return {positions.x[i], positions.y[i], positions.z[i], cars[i]};
}

void PutCheckpoint(const CheckpointValues& values, PositionTable& positions, CarBlock& cars,
                   std::size_t i) {
  positions.x[i] = values.x;
  positions.y[i] = values.y;
  positions.z[i] = values.z;
  cars[i] = values.car;
}

}  // namespace

RaceValues ValuesOfRace(const RaceSetTables& tables, int raceIndex) {
  CheckRaceIndex(raceIndex);
  const auto k = static_cast<std::size_t>(raceIndex);
  RaceValues values;
  values.thresholds = RecordOfRace(tables.stats, raceIndex).thresholds;
  values.start = {tables.start.x[k], tables.start.y[k], tables.start.z[k]};
  for (std::size_t i = 0; i < kCheckpointsPerBlock; ++i) {
    values.checkpoints[i] = CheckpointOf(tables.checkpointsA, tables.carsA, i);
    // B element 0 is entry 50 of the list, which is checkpoint 51.
    values.checkpoints[kCheckpointsPerBlock + i] =
        CheckpointOf(tables.checkpointsB, tables.carsB, i);
  }
  return values;
}

void PutRaceValues(const RaceValues& values, RaceSetTables& tables, int raceIndex) {
  // Checked before the first write, so a bad index throws with the tables unchanged.
  CheckRaceIndex(raceIndex);
  const auto k = static_cast<std::size_t>(raceIndex);
  RecordOfRace(tables.stats, raceIndex).thresholds = values.thresholds;
  tables.start.x[k] = values.start[0];
  tables.start.y[k] = values.start[1];
  tables.start.z[k] = values.start[2];
  for (std::size_t i = 0; i < kCheckpointsPerBlock; ++i) {
    PutCheckpoint(values.checkpoints[i], tables.checkpointsA, tables.carsA, i);
    PutCheckpoint(values.checkpoints[kCheckpointsPerBlock + i], tables.checkpointsB, tables.carsB,
                  i);
  }
}

void KeepStoredRows(std::span<const ExchangeProblem> problems, const RaceValues& stored,
                    RaceValues& values) {
  for (const ExchangeProblem& problem : problems) {
    // Problems about the file as a whole, such as a short file, carry no row and restore nothing.
    if (!problem.row) continue;
    if (*problem.row == kThresholdsRow) {
      values.thresholds = stored.thresholds;
    } else if (*problem.row == kStartRow) {
      values.start = stored.start;
    } else {
      // Checkpoint rows follow the two header rows: row 2 is entry 0, row 52 is entry 50. A row
      // past the last checkpoint makes at() throw.
      const auto i = static_cast<std::size_t>(*problem.row - 2);
      values.checkpoints.at(i) = stored.checkpoints.at(i);
    }
  }
}

}  // namespace moddata
