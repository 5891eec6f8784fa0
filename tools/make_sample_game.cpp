// Writes a plausible installation of the mod into a folder, for trying the panel
// without the game: an active mission with some packages, the package files of
// the four quarters, the race names of both sets, some of their races and the
// blank map picture.
#include <cstdio>
#include <filesystem>
#include <string>

#include "moddata/files/block_file.h"
#include "moddata/files/mod_folder.h"
#include "moddata/files/mod_paths.h"
#include "moddata/mission/mission_record.h"
#include "moddata/mission/package_flags.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_set.h"
#include "sample_map.h"
#include "sample_race_names.h"
#include "sample_races.h"

namespace {

class StderrReporter : public moddata::Reporter {
 public:
  void ReportFailure(std::string_view text) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    failed = true;
  }
  bool failed = false;
};

// A mix of counters: never collected, phase A only, both phases, and the odd
// value the game leaves behind. Returns how many ticks the quarter shows.
int WritePackageFile(const moddata::ModFolder& folder, moddata::Quadrant quadrant, int seed) {
  moddata::PackageFlags flags{};
  int ticks = 0;
  for (int package = 1; package <= moddata::kPackagesPerQuadrant; ++package) {
    const int counter = (package * 7 + seed * 3) % 5 == 0 ? 2
                        : (package + seed) % 3 == 0       ? 1
                        : package % 17 == 0               ? 3
                                                          : 0;
    moddata::PackageCounter(package).Set(flags, counter);
    for (const moddata::Phase phase : moddata::kPhases) {
      ticks += moddata::IsCollected(counter, phase);
    }
  }
  // A failure is reported, and fails the whole run at its end.
  (void)moddata::WriteBlock(folder, moddata::FileOf(quadrant).path, flags, moddata::Sharing::Shared,
                            moddata::FileOf(quadrant).failureText);
  return ticks;
}

void WriteNames(const moddata::ModFolder& folder, moddata::RaceSet set,
                const std::array<std::string_view, 50>& names) {
  moddata::WriteNamesFile(folder, moddata::NamesFilePath(set),
                          moddata::NamesList(names.begin(), names.end()));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "VTOR");
    std::filesystem::create_directories(root / moddata::kRaceFolder);
    StderrReporter reporter;
    const moddata::ModFolder folder(root, reporter);

    int packages = 0;
    int seed = 0;
    for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
      packages += WritePackageFile(folder, quadrant, ++seed);
    }

    moddata::MissionBlock mission{};
    for (std::size_t word = 1; word < moddata::kMissionRecordSize / 4; ++word) {
      moddata::Int32Field{4 * word}.Set(mission, static_cast<std::int32_t>(word * 11 % 7));
    }
    moddata::kMissionStatus.Set(mission, moddata::kMissionActive);
    moddata::kPackagesCollected.Set(mission, packages);
    (void)moddata::WriteBlock(folder, moddata::kMissionSavePath, mission, moddata::Sharing::Shared,
                              moddata::kOpenFailureText);

    WriteNames(folder, moddata::RaceSet::North, tools::kNorthRaceNames);
    WriteNames(folder, moddata::RaceSet::South, tools::kSouthRaceNames);
    tools::WriteSampleRaces(folder);
    tools::WriteSampleMap(root);
    if (reporter.failed) return 1;
    std::printf("Sample game folder written to %s\n", folder.root().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
