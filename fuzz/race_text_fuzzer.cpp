// A race text file the user picked: any bytes, read into one race of one set.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "moddata/races/race_tables.h"
#include "moddata/races/race_text.h"
#include "scratch_folder.h"

namespace {

using moddata::RaceSet;
using moddata::RaceSetTables;
using moddata::RaceTables;

// Every table as the files would hold it, so floats compare bit for bit.
std::string Bytes(const RaceSetTables& tables) {
  std::string bytes;
  auto append = [&bytes](const auto& block) {
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
  };
  append(moddata::Encode(tables.start));
  append(moddata::Encode(tables.checkpointsA));
  append(moddata::Encode(tables.checkpointsB));
  append(moddata::Encode(tables.carsA));
  append(moddata::Encode(tables.carsB));
  append(moddata::Encode(tables.stats));
  return bytes;
}

std::string Bytes(const RaceTables& tables) {
  return Bytes(tables.north) + Bytes(tables.south);
}

// Distinct values everywhere, so a value stored in the wrong place shows.
RaceTables PatternTables() {
  RaceTables tables;
  float real = 0.25f;
  std::int32_t integer = 7;
  for (RaceSetTables* set : {&tables.north, &tables.south}) {
    for (moddata::PositionTable* table : {&set->start, &set->checkpointsA, &set->checkpointsB}) {
      for (auto* axis : {&table->x, &table->y, &table->z}) {
        for (float& value : *axis) value = (real += 1.5f);
      }
    }
    for (moddata::CarBlock* cars : {&set->carsA, &set->carsB}) {
      for (std::int32_t& car : *cars) car = (integer += 3);
    }
    for (moddata::RaceStatsRecord& record : set->stats) {
      for (std::int32_t& threshold : record.thresholds) threshold = (integer += 3);
      record.totalEarned = (integer += 3);
    }
  }
  return tables;
}

// `before` with everything the text may set for race k taken from `after`.
RaceTables WithRaceOf(RaceTables before, const RaceTables& after, RaceSet set, int raceIndex) {
  RaceSetTables& into = before.Of(set);
  const RaceSetTables& from = after.Of(set);
  const auto k = static_cast<std::size_t>(raceIndex);
  into.start.x[k] = from.start.x[k];
  into.start.y[k] = from.start.y[k];
  into.start.z[k] = from.start.z[k];
  into.checkpointsA = from.checkpointsA;
  into.checkpointsB = from.checkpointsB;
  into.carsA = from.carsA;
  into.carsB = from.carsB;
  moddata::RecordOfRace(into.stats, raceIndex).thresholds =
      moddata::RecordOfRace(from.stats, raceIndex).thresholds;
  return before;
}

// A checkpoint line of the writer fits the reader's line unless a coordinate
// is 10^11 or more in magnitude.
bool LinesFitTheReader(const RaceSetTables& race) {
  auto fits = [](const moddata::PositionTable& table) {
    for (const auto* axis : {&table.x, &table.y, &table.z}) {
      for (const float value : *axis) {
        if (std::isfinite(value) && std::fabs(value) >= 1e11f) return false;
      }
    }
    return true;
  };
  return fits(race.checkpointsA) && fits(race.checkpointsB);
}

void Import(const std::filesystem::path& file, RaceTables& tables, RaceSet set, int raceIndex) {
  if (moddata::ImportRaceText(file, tables, set, raceIndex) != moddata::ImportResult::Read) {
    fuzzing::Fail("an existing text file did not open");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RaceTables kPattern = PatternTables();
  const fuzzing::ScratchFolder& scratch = fuzzing::ScratchFolder::Get();
  // The input's length picks the race, so the bytes are all file.
  const int raceIndex = static_cast<int>(size % moddata::kRacesPerSet);
  const RaceSet set = size / moddata::kRacesPerSet % 2 == 0 ? RaceSet::North : RaceSet::South;

  scratch.Write("picked.txt", {data, size});
  RaceTables imported = kPattern;
  Import(scratch.PathOf("picked.txt"), imported, set, raceIndex);
  if (Bytes(imported) != Bytes(WithRaceOf(kPattern, imported, set, raceIndex))) {
    fuzzing::Fail("the import changed a value outside its race");
  }

  // Whatever was imported is saved as text and reads back as the same text.
  const std::string text = moddata::RaceText(imported.Of(set), raceIndex);
  moddata::ExportRaceText(scratch.folder(), imported, set, raceIndex);
  const std::string exportPath = moddata::RaceTextPath(set, raceIndex);
  if (scratch.Read(exportPath) != text) fuzzing::Fail("the exported file is not the race's text");
  if (LinesFitTheReader(imported.Of(set))) {
    RaceTables again = imported;
    Import(scratch.PathOf(exportPath), again, set, raceIndex);
    if (moddata::RaceText(again.Of(set), raceIndex) != text) {
      fuzzing::Fail("an exported race reads back differently");
    }
  }
  if (scratch.reporter.count != 0) fuzzing::Fail("a failure was shown");
  return 0;
}
