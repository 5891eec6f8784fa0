#pragma once

#include <array>
#include <cstdint>
#include <tuple>

#include "moddata/files/record_codec.h"
#include "race_set.h"
#include "race_stats.h"

namespace moddata {

// 50 positions in world coordinates, stored as three arrays one after the
// other: all X, then all Y, then all Z.
struct PositionTable {
  std::array<float, 50> x{};
  std::array<float, 50> y{};
  std::array<float, 50> z{};

  bool operator==(const PositionTable&) const = default;
};

template <>
struct RecordFields<PositionTable> {
  static constexpr std::tuple kMembers{&PositionTable::x, &PositionTable::y, &PositionTable::z};
};
static_assert(kEncodedSize<PositionTable> == 600);

// 50 vehicle model ids, one per checkpoint (1: on foot or swimming).
using CarBlock = std::array<std::int32_t, 50>;
static_assert(kEncodedSize<CarBlock> == 200);

// What the panel holds of one race set for the whole run. The start table covers
// all 50 races; the other tables hold the race last loaded, checkpoints 1..50 in
// the A blocks and 51..100 in the B blocks, and the statistics file it uses.
struct RaceSetTables {
  PositionTable start;
  PositionTable checkpointsA;
  PositionTable checkpointsB;
  CarBlock carsA{};
  CarBlock carsB{};
  StatsGroup stats{};

  bool operator==(const RaceSetTables&) const = default;
};

// The tables of both sets together: loading or saving a race of either set moves
// the start tables of both.
struct RaceTables {
  RaceSetTables north;
  RaceSetTables south;

  RaceSetTables& Of(RaceSet set) { return set == RaceSet::North ? north : south; }
  const RaceSetTables& Of(RaceSet set) const { return set == RaceSet::North ? north : south; }
};

// Zeros every table of the set, the start table of all 50 races included; the
// other set's tables stay as they are.
inline void ClearRaceTables(RaceTables& tables, RaceSet set) {
  tables.Of(set) = {};
}

}  // namespace moddata
