// The mod's binary files as the game or a damaged disk may leave them: any
// length, any bytes. Every reader opens the same input (its paths are links to
// one file), so each run tries the input against every block size.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"
#include "moddata/mission/mission_record.h"
#include "moddata/mission/package_flags.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_tables.h"
#include "scratch_folder.h"

namespace {

using moddata::RaceSet;
using moddata::RaceTables;

constexpr std::string_view kInput = "input.bin";
// The links and LoadRaceFiles must use the same index, or the loader would look for files that
// have no link.
constexpr int kRaceIndex = 12;
// Filler for raw buffers. It is not zero, so a reader that clears the bytes past the end of a
// short file is caught.
constexpr std::byte kUnread{0xA5};

// Every block file the readers below open, all links to the one input file.
void LinkEveryBlockFileToTheInput(const fuzzing::ScratchFolder& scratch) {
  // Both start files are linked because CheckRaceFiles expects loading a North race to fill both
  // start tables; the other race files are linked for North alone.
  std::vector<std::string> paths = {
      moddata::StartFilePath(RaceSet::North), moddata::StartFilePath(RaceSet::South),
      std::string(moddata::kMissionSavePath),
      moddata::StatsFilePath(RaceSet::North, moddata::StatsFileNumber(kRaceIndex))};
  for (std::string& path : moddata::RaceFilePaths(RaceSet::North, kRaceIndex)) {
    paths.push_back(std::move(path));
  }
  for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
    paths.emplace_back(moddata::FileOf(quadrant).path);
  }
  // A link may be made before its target exists, so this can run ahead of the first input. It can
  // run only once per folder, since create_symlink throws when the path is taken.
  for (const std::string& path : paths) {
    std::filesystem::create_symlink(scratch.PathOf(kInput), scratch.PathOf(path));
  }
}

// What a read into `before` must leave: the file's first bytes, then the rest of `before`.
template <std::size_t N>
std::array<std::byte, N> ReadOver(std::array<std::byte, N> before, std::string_view file) {
  // With N = 4, a one-byte file replaces the first byte and leaves three of `before`; a six-byte
  // file gives its first four; an empty file changes nothing.
  std::copy_n(reinterpret_cast<const std::byte*>(file.data()), std::min(N, file.size()),
              before.begin());
  return before;
}

// N is the block size asked for. Files shorter than N, even empty ones, must still give Done, with
// the filler left in the tail.
template <std::size_t N>
void CheckRawRead(const fuzzing::ScratchFolder& scratch, std::string_view file) {
  std::array<std::byte, N> buffer;
  buffer.fill(kUnread);
  const auto expected = ReadOver(buffer, file);
  if (moddata::ReadBlock(scratch.folder(), kInput, buffer, moddata::Sharing::Shared, "x") !=
          moddata::Outcome::Done ||
      buffer != expected) {
    fuzzing::Fail("ReadBlock did not fill exactly the file's bytes");
  }
}

// Compares encoded bytes instead of values: random input can form NaN floats, which are unequal
// even to themselves, so a correct read could fail a comparison by value.
template <class Table>
void CheckTable(const Table& before, const Table& after, std::string_view file) {
  if (moddata::Encode(after) != ReadOver(moddata::Encode(before), file)) {
    fuzzing::Fail("a table does not hold what its file gave");
  }
}

void CheckRaceFiles(const fuzzing::ScratchFolder& scratch, std::string_view file) {
  // Built once and copied for every run, so no input sees tables left by an earlier one. The
  // values set here show whether the part a short file does not reach is kept.
  static const RaceTables kBefore = [] {
    RaceTables tables;
    tables.north.start.x.fill(-1.5f);
    tables.south.start.z.fill(2.5f);
    tables.north.carsB.fill(411);
    tables.north.stats[3].totalEarned = 99;
    return tables;
  }();
  RaceTables tables = kBefore;
  moddata::LoadRaceFiles(scratch.folder(), tables, RaceSet::North, kRaceIndex);
  CheckTable(kBefore.north.start, tables.north.start, file);
  CheckTable(kBefore.south.start, tables.south.start, file);
  CheckTable(kBefore.north.checkpointsA, tables.north.checkpointsA, file);
  CheckTable(kBefore.north.checkpointsB, tables.north.checkpointsB, file);
  CheckTable(kBefore.north.carsA, tables.north.carsA, file);
  CheckTable(kBefore.north.carsB, tables.north.carsB, file);
  CheckTable(kBefore.north.stats, tables.north.stats, file);
  // No file of this load belongs to the South checkpoints, so they must be exactly as before.
  if (!(tables.south.checkpointsA == kBefore.south.checkpointsA))
    fuzzing::Fail("other set touched");
  // The texts are dropped; the point is that describing a record made of arbitrary bytes neither
  // crashes nor throws.
  for (const moddata::RaceStatsRecord& record : tables.north.stats) {
    moddata::DescribeRaceStats(record);
  }
}

void CheckMissionAndPackages(const fuzzing::ScratchFolder& scratch, std::string_view file) {
  const auto mission = moddata::ReadMissionStatus(scratch.folder());
  // The expected block starts from zeros, so a short file must read as its own bytes followed by
  // zeros, unlike the raw reads, where the buffer's old bytes stay.
  if (!mission || *mission != ReadOver(moddata::MissionBlock{}, file)) {
    fuzzing::Fail("the mission record is not the file's");
  }
  // Checks that the two results agree with each other, not which of them this input should give.
  const moddata::MissionStatusTexts texts = moddata::DescribeMission(*mission);
  if (texts.status != (texts.active ? "Active" : "Not Active")) fuzzing::Fail("mission status");

  const auto flags = moddata::ReadPackageFlags(scratch.folder());
  if (!flags) fuzzing::Fail("the package files did not load");
  const moddata::PackageTicks ticks = moddata::TicksOf(*flags);
  for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
    const auto& block = (*flags)[static_cast<std::size_t>(quadrant)];
    // Every quadrant's path leads to the same input, so all blocks must hold the same bytes.
    if (block != ReadOver(moddata::PackageFlags{}, file)) fuzzing::Fail("package file differs");
    for (int package = 1; package <= moddata::kPackagesPerQuadrant; ++package) {
      const std::int32_t counter = moddata::PackageCounter(package).Get(block);
      // A counter of 0 or less ticks neither phase, 1 ticks A alone, and 2 or more ticks both.
      if (ticks.IsTicked(quadrant, moddata::Phase::A, package) != (counter > 0) ||
          ticks.IsTicked(quadrant, moddata::Phase::B, package) != (counter > 1)) {
        fuzzing::Fail("a tick box does not match its counter");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static runs the linking on the first input only; later inputs just replace what the
  // existing links lead to.
  static const fuzzing::ScratchFolder& scratch = []() -> const fuzzing::ScratchFolder& {
    const fuzzing::ScratchFolder& folder = fuzzing::ScratchFolder::Get();
    LinkEveryBlockFileToTheInput(folder);
    return folder;
  }();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  scratch.Write(kInput, file);

  // Three block sizes read the same input, so one length can be short for one size and too long
  // for another.
  CheckRawRead<moddata::kMissionRecordSize>(scratch, file);
  CheckRawRead<moddata::kPackageFlagsSize>(scratch, file);
  CheckRawRead<moddata::kEncodedSize<moddata::PositionTable>>(scratch, file);
  CheckMissionAndPackages(scratch, file);
  CheckRaceFiles(scratch, file);

  // Comes after all the readers, because a write through any link would land in this one file.
  if (scratch.Read(kInput) != file) fuzzing::Fail("a read changed the file");
  // No length or content counts as an error for these readers, so nothing may have reached the
  // reporter.
  if (scratch.reporter.count != 0) fuzzing::Fail("a failure was shown");
  return 0;
}
