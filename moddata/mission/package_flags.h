#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "moddata/files/little_endian.h"
#include "moddata/files/mod_folder.h"

namespace moddata {

// The four quarters of the map, in the order their package files are read.
enum class Quadrant { NW, NE, SW, SE };
inline constexpr std::array<Quadrant, 4> kQuadrants = {Quadrant::NW, Quadrant::NE, Quadrant::SW,
                                                       Quadrant::SE};

// "NW", "NE", "SW" or "SE", as the quarter is named to the user.
constexpr std::string_view QuadrantName(Quadrant quadrant) {
  constexpr std::array<std::string_view, 4> kNames = {"NW", "NE", "SW", "SE"};
  return kNames[static_cast<std::size_t>(quadrant)];
}

struct QuadrantFile {
  std::string_view path;
  std::string_view failureText;
};

constexpr QuadrantFile FileOf(Quadrant quadrant) {
  switch (quadrant) {
    case Quadrant::NW:
      return {"VTOR\\DGF_NW.SAV", "Could not Open DGF_NW File"};
    case Quadrant::NE:
      return {"VTOR\\DGF_NE.SAV", "Could not Open DGF_NE File"};
    case Quadrant::SW:
      return {"VTOR\\DGF_SW.SAV", "Could not Open DGF_SW File"};
    case Quadrant::SE:
      return {"VTOR\\DGF_SE.SAV", "Could not Open DGF_SE File"};
  }
  return {};
}

// One quarter's file: 50 little-endian counters, package number n at 4 x (n - 1).
inline constexpr int kPackagesPerQuadrant = 50;
inline constexpr std::size_t kPackageFlagsSize = 4 * kPackagesPerQuadrant;
using PackageFlags = std::array<std::byte, kPackageFlagsSize>;

constexpr Int32Field PackageCounter(int packageNumber) {
  return {4 * static_cast<std::size_t>(packageNumber - 1)};
}

// Every package is collected twice: first in phase A, then in phase B.
enum class Phase { A, B };
inline constexpr std::array<Phase, 2> kPhases = {Phase::A, Phase::B};

constexpr std::string_view PhaseName(Phase phase) {
  return phase == Phase::A ? "A" : "B";
}

// A counter above 0 means collected in phase A, above 1 also in phase B.
constexpr bool IsCollected(std::int32_t counter, Phase phase) {
  return counter > (phase == Phase::A ? 0 : 1);
}

// The files of all four quarters, indexed by Quadrant.
using AllPackageFlags = std::array<PackageFlags, kQuadrants.size()>;

// Reads the four files shared, in the order of kQuadrants. At the first file that
// cannot be opened its failure text is shown and nothing is returned: the later
// files are not opened, and what was read before is dropped, so no page shows a
// partial picture. Counters a short file does not supply read as 0.
[[nodiscard]] std::optional<AllPackageFlags> ReadPackageFlags(const ModFolder& folder);

// Whether each of the 400 tick boxes (quarter, phase, package number) is ticked.
class PackageTicks {
 public:
  bool IsTicked(Quadrant quadrant, Phase phase, int packageNumber) const {
    return ticked_[IndexOf(quadrant, phase, packageNumber)];
  }
  void Tick(Quadrant quadrant, Phase phase, int packageNumber) {
    ticked_[IndexOf(quadrant, phase, packageNumber)] = true;
  }

 private:
  static std::size_t IndexOf(Quadrant quadrant, Phase phase, int packageNumber);

  std::array<bool, kQuadrants.size() * kPhases.size() * kPackagesPerQuadrant> ticked_{};
};

PackageTicks TicksOf(const AllPackageFlags& flags);

}  // namespace moddata
