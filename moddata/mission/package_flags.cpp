/*
 * Loads the package counters of the four quarters and expands them into one tick per quarter,
 * phase and package. ReadPackageFlags and TicksOf both index the blocks by the Quadrant value, so
 * the two agree on which block is whose.
 */
#include "package_flags.h"

#include <stdexcept>

#include "moddata/files/block_file.h"

namespace moddata {

std::optional<AllPackageFlags> ReadPackageFlags(const ModFolder& folder) {
  AllPackageFlags flags{};
  for (const Quadrant quadrant : kQuadrants) {
    const QuadrantFile file = FileOf(quadrant);
    if (ReadBlock(folder, file.path, flags[static_cast<std::size_t>(quadrant)], Sharing::Shared,
                  file.failureText) == Outcome::Failed) {
      return std::nullopt;
    }
  }
  return flags;
}

std::size_t PackageTicks::IndexOf(Quadrant quadrant, Phase phase, int packageNumber) {
  if (packageNumber < 1 || packageNumber > kPackagesPerQuadrant) {
    throw std::out_of_range("package number out of range");
  }
  // Ordered by quarter, then phase, then package: SE, phase B, package 50 is (3 x 2 + 1) x 50 + 49
  // = 399, the last element.
  return (static_cast<std::size_t>(quadrant) * kPhases.size() + static_cast<std::size_t>(phase)) *
             kPackagesPerQuadrant +
         static_cast<std::size_t>(packageNumber - 1);
}

PackageTicks TicksOf(const AllPackageFlags& flags) {
  PackageTicks ticks;
  for (const Quadrant quadrant : kQuadrants) {
    const PackageFlags& block = flags[static_cast<std::size_t>(quadrant)];
    for (int package = 1; package <= kPackagesPerQuadrant; ++package) {
      // One counter serves both phases: 1 ticks only A, 2 ticks A and B.
      const std::int32_t counter = PackageCounter(package).Get(block);
      for (const Phase phase : kPhases) {
        if (IsCollected(counter, phase)) ticks.Tick(quadrant, phase, package);
      }
    }
  }
  return ticks;
}

}  // namespace moddata
