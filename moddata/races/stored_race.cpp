/*
 * Keeps a race's stored values beside the texts the page shows for them, so that a save can tell
 * edited cells from untouched ones. A race is read from disk into local tables, turned into values
 * and page texts together, and later compared with the page's content to decide what to write. Two
 * such snapshots can also be compared bit for bit, which shows whether the files hold something
 * else than before.
 */
#include "stored_race.h"

#include <bit>
#include <utility>
#include <vector>

#include "names_file.h"
#include "race_files.h"

namespace moddata {
namespace {

// Comparing floats with == would call a NaN different from itself and 0.0 equal to -0.0; the bit
// patterns settle both cases.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(const CheckpointValues& a, const CheckpointValues& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && a.car == b.car;
}

// Failures of a look that nobody is shown: only whether there were any.
class NoticingReporter : public Reporter {
 public:
  void ReportFailure(std::string_view) override { failed = true; }
  bool failed = false;
};

}  // namespace

StoredRace StoredRaceOf(const RaceSetTables& tables, int raceIndex,
                        std::optional<std::string> name) {
  // Values and texts are taken from the same tables, because ValuesToSave relies on each text
  // being how its value is shown.
  RaceValues values = ValuesOfRace(tables, raceIndex);
  RacePageContent page = PageContentOf(tables, raceIndex);
  return {values, std::move(page), std::move(name)};
}

RaceValues ValuesToSave(const RacePageContent& content, const StoredRace& stored) {
  // The whole page is converted first, so a text that is no number throws before any stored value
  // is put back.
  RaceValues values = ValuesOfPage(content);
  const RacePageContent& shown = stored.page;
  for (std::size_t medal = 0; medal < values.thresholds.size(); ++medal) {
    // The comparison is between texts, not numbers. A stored 0.123456 shown as "0.12346" is saved
    // as 0.123456 while the cell still reads "0.12346"; retyped as "0.1235", it is saved as
    // 0.1235.
    if (content.thresholds[medal] == shown.thresholds[medal]) {
      values.thresholds[medal] = stored.values.thresholds[medal];
    }
  }
  for (std::size_t axis = 0; axis < values.start.size(); ++axis) {
    if (content.start[axis] == shown.start[axis]) values.start[axis] = stored.values.start[axis];
  }
  for (std::size_t i = 0; i < values.checkpoints.size(); ++i) {
    const CheckpointCells& now = content.checkpoints[i];
    const CheckpointCells& then = shown.checkpoints[i];
    const CheckpointValues& kept = stored.values.checkpoints[i];
    CheckpointValues& saved = values.checkpoints[i];
    if (now.x == then.x) saved.x = kept.x;
    if (now.y == then.y) saved.y = kept.y;
    if (now.z == then.z) saved.z = kept.z;
    if (now.carId == then.carId) saved.car = kept.car;
  }
  return values;
}

bool SameStoredBytes(const StoredRace& a, const StoredRace& b) {
  if (a.name != b.name || a.values.thresholds != b.values.thresholds) return false;
  for (std::size_t axis = 0; axis < a.values.start.size(); ++axis) {
    if (!SameBits(a.values.start[axis], b.values.start[axis])) return false;
  }
  for (std::size_t i = 0; i < a.values.checkpoints.size(); ++i) {
    if (!SameBits(a.values.checkpoints[i], b.values.checkpoints[i])) return false;
  }
  return true;
}

std::optional<StoredRace> ReadStoredRace(const std::filesystem::path& gameFolder, RaceSet set,
                                         int raceIndex) {
  NoticingReporter reporter;
  const ModFolder folder(gameFolder, reporter, FolderUse::LookOnly);
  // A statistics file serves five races in a row: race index 7 uses file 1.
  std::vector<std::string> files = {StartFilePath(set), StatsFilePath(set, raceIndex / 5),
                                    std::string(NamesFilePath(set))};
  for (const std::string& file : RaceFilePaths(set, raceIndex)) files.push_back(file);
  for (const std::string& file : files) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(folder.Resolve(file), unknown)) return std::nullopt;
  }
  RaceTables tables;
  LoadRaceFiles(folder, tables, set, raceIndex);
  // A failed load is noticed only through this flag. Without the check, tables still holding zeros
  // could pass for the stored race.
  if (reporter.failed) return std::nullopt;
  try {
    const NamesList names = ReadNamesFile(folder, NamesFilePath(set));
    return StoredRaceOf(tables.Of(set), raceIndex, NameLine(names, raceIndex));
  } catch (const ModError&) {
    return std::nullopt;
  }
}

}  // namespace moddata
