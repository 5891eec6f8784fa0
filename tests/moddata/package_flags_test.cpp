/*
 * Checks how the package counters are read from four quadrant files and turned into ticks for
 * phases A and B. ReadPackageFlags fills one 200-byte block for each quadrant, or returns nothing
 * after reporting the first file it cannot open; TicksOf then works on the blocks alone, without
 * files. The helpers convert between blocks and strings and list the ticked items as labels, so
 * that a failed comparison shows which package is wrong. The order NW, NE, SW, SE is shared by the
 * block index and the order of opening.
 */
#include "moddata/mission/package_flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_folder.h"
#include "moddata/files/file_handle.h"

namespace {

using moddata::Phase;
using moddata::Quadrant;
using testing_support::GameFolder;
using testing_support::PackageFile;
using testing_support::PatternBytes;

std::string AsString(const moddata::PackageFlags& flags) {
  return std::string(reinterpret_cast<const char*>(flags.data()), flags.size());
}

// The copy takes a whole block whatever the length of the string, so the caller must pass at least
// as many bytes as a block has.
moddata::PackageFlags AsFlags(const std::string& bytes) {
  moddata::PackageFlags flags{};
  std::memcpy(flags.data(), bytes.data(), flags.size());
  return flags;
}

std::string Label(Quadrant quadrant, Phase phase, int packageNumber) {
  return std::string(moddata::QuadrantName(quadrant)) + " " +
         std::string(moddata::PhaseName(phase)) + " " + std::to_string(packageNumber);
}

// Every ticked item of the 400, as "NE A 15".
std::vector<std::string> TickedItems(const moddata::PackageTicks& ticks) {
  // Goes by quadrant, then phase, then package number from 1 to 50. Expected lists must be in the
  // same order, so A comes before B for the same quadrant.
  std::vector<std::string> ticked;
  for (const Quadrant quadrant : moddata::kQuadrants) {
    for (const Phase phase : moddata::kPhases) {
      for (int package = 1; package <= 50; ++package) {
        if (ticks.IsTicked(quadrant, phase, package)) {
          ticked.push_back(Label(quadrant, phase, package));
        }
      }
    }
  }
  return ticked;
}

// The four files in the order they are read, with the text shown when one cannot
// be opened.
struct QuarterFile {
  const char* path;
  const char* failureText;
};
// The index here is the place in the reading order. The test for failures relies on it to tell
// which files were read before the bad one and which must not have been touched.
const QuarterFile kFiles[] = {
    {"VTOR\\DGF_NW.SAV", "Could not Open DGF_NW File"},
    {"VTOR\\DGF_NE.SAV", "Could not Open DGF_NE File"},
    {"VTOR\\DGF_SW.SAV", "Could not Open DGF_SW File"},
    {"VTOR\\DGF_SE.SAV", "Could not Open DGF_SE File"},
};

TEST(TicksOf, ACounterTicksItsOwnPackageOnceAbove0AndTwiceAbove1) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  // Zero and negative counters tick nothing, 1 ticks phase A, and from 2 up both phases are
  // ticked. The two extremes guard against arithmetic that overflows.
  const std::int32_t counters[] = {0, -3, 1, 2, 7, kLowest, kHighest};
  for (const Quadrant quadrant : moddata::kQuadrants) {
    for (const int package : {1, 10, 11, 26, 50}) {
      for (const std::int32_t counter : counters) {
        SCOPED_TRACE(Label(quadrant, Phase::A, package) + " counter " + std::to_string(counter));
        // The other three blocks stay zero, and the whole set of ticks is compared, so a counter
        // that ticked a neighbouring package or another quadrant would show.
        moddata::AllPackageFlags flags{};
        flags[static_cast<std::size_t>(quadrant)] = AsFlags(PackageFile({{package, counter}}));
        std::vector<std::string> expected;
        if (counter > 0) expected.push_back(Label(quadrant, Phase::A, package));
        if (counter > 1) expected.push_back(Label(quadrant, Phase::B, package));
        EXPECT_EQ(TickedItems(moddata::TicksOf(flags)), expected);
      }
    }
  }
}

TEST(ReadPackageFlags, ReadsEachQuartersFileIntoItsOwnBlock) {
  GameFolder game;
  // The lengths cover the three cases: exactly one block of 200 bytes, a file of 1000 that is
  // longer, and one of 12 that needs 188 zeros to fill its block. The fourth file is left out on
  // purpose.
  const std::string nw = PatternBytes(200, 1);
  const std::string ne = PatternBytes(1000, 2);
  const std::string sw = PatternBytes(12, 3);
  game.Write("VTOR\\DGF_NW.SAV", nw);
  game.Write("VTOR\\dgf_ne.sav", ne);  // a folder copied from Windows may have any case
  game.Write("VTOR\\DGF_SW.SAV", sw);

  const auto flags = moddata::ReadPackageFlags(game.folder);
  ASSERT_TRUE(flags.has_value());
  EXPECT_EQ(AsString((*flags)[0]), nw);
  EXPECT_EQ(AsString((*flags)[1]), ne.substr(0, 200)) << "a longer file gives its first block";
  EXPECT_EQ(AsString((*flags)[2]), sw + std::string(188, '\0')) << "a short file reads as zeros";
  EXPECT_EQ(AsString((*flags)[3]), std::string(200, '\0'));
  EXPECT_TRUE(game.reporter.texts.empty()) << "a missing file is no failure";
  EXPECT_EQ(game.Read("VTOR\\DGF_SE.SAV"), "") << "the missing file is created empty";
  // Reading must not trim, pad or rewrite the files that were there, even the ones that are too
  // long or too short.
  EXPECT_EQ(game.Read("VTOR\\DGF_NW.SAV"), nw);
  EXPECT_EQ(game.Read("VTOR\\dgf_ne.sav"), ne);
  EXPECT_EQ(game.Read("VTOR\\DGF_SW.SAV"), sw);
  EXPECT_FALSE(game.Exists("VTOR\\DGF_NE.SAV")) << "the existing file is used, not a second one";
}

TEST(ReadPackageFlags, StopsAtTheFirstFileThatCannotBeOpened) {
  struct Spoiler {
    const char* what;
    // Makes the file unopenable for as long as the returned holder lives.
    std::function<std::unique_ptr<moddata::FileHandle>(const GameFolder&, const char*)> spoil;
  };
  const Spoiler spoilers[] = {
      {"a folder in its place",
       [](const GameFolder& game, const char* file) {
         std::filesystem::create_directory(game.PathOf(file));
         // Nothing has to be held open here, as the directory itself stays in the way until the
         // game folder is gone.
         return std::unique_ptr<moddata::FileHandle>();
       }},
      {"held by another program",
       [](const GameFolder& game, const char* file) {
         game.Write(file, PackageFile({{1, 7}}));
         // The file exists with valid content, so the exclusive handle is the only reason why it
         // cannot be opened.
         return std::make_unique<moddata::FileHandle>(
             game.PathOf(file), moddata::OpenMode::OpenExisting, moddata::Sharing::Exclusive);
       }},
  };
  // With failing = 2, for example, the NW and NE files are valid, SW is spoiled and SE does not
  // exist. The result must then be empty although two blocks could be read, and SW alone is
  // reported.
  for (std::size_t failing = 0; failing < 4; ++failing) {
    for (const Spoiler& spoiler : spoilers) {
      SCOPED_TRACE(std::string(kFiles[failing].path) + " " + spoiler.what);
      GameFolder game;
      for (std::size_t before = 0; before < failing; ++before) {
        game.Write(kFiles[before].path, PackageFile({{3, 7}}));
      }
      // Has to be kept in a variable until the read is done: a discarded result would close the
      // handle at once and the file could be opened again.
      const auto holder = spoiler.spoil(game, kFiles[failing].path);

      EXPECT_EQ(moddata::ReadPackageFlags(game.folder), std::nullopt);
      EXPECT_EQ(game.reporter.texts, std::vector<std::string>{kFiles[failing].failureText});
      for (std::size_t after = failing + 1; after < 4; ++after) {
        // A missing file is created when it is opened, as the test above shows, so its absence
        // here means that reading stopped before it.
        EXPECT_FALSE(game.Exists(kFiles[after].path)) << kFiles[after].path << " was opened";
      }
    }
  }
}

}  // namespace
