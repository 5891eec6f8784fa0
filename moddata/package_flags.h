#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "little_endian.h"

namespace moddata {

// The four quarters of the map, in the order their package files are read.
enum class Quadrant { NW, NE, SW, SE };
inline constexpr std::array<Quadrant, 4> kQuadrants = {Quadrant::NW, Quadrant::NE, Quadrant::SW,
                                                       Quadrant::SE};

struct QuadrantFile {
  std::string_view path;
  std::string_view failureText;
};

constexpr QuadrantFile FileOf(Quadrant quadrant) {
  switch (quadrant) {
    case Quadrant::NW: return {"VTOR\\DGF_NW.SAV", "Could not Open DGF_NW File"};
    case Quadrant::NE: return {"VTOR\\DGF_NE.SAV", "Could not Open DGF_NE File"};
    case Quadrant::SW: return {"VTOR\\DGF_SW.SAV", "Could not Open DGF_SW File"};
    case Quadrant::SE: return {"VTOR\\DGF_SE.SAV", "Could not Open DGF_SE File"};
  }
  return {};
}

// One quarter's file: 50 little-endian counters, package number n at 4 x (n - 1).
// A counter above 0 means collected in phase A, above 1 also in phase B.
inline constexpr int kPackagesPerQuadrant = 50;
inline constexpr std::size_t kPackageFlagsSize = 4 * kPackagesPerQuadrant;
using PackageFlags = std::array<std::byte, kPackageFlagsSize>;

constexpr Int32Field PackageCounter(int packageNumber) {
  return {4 * static_cast<std::size_t>(packageNumber - 1)};
}

}  // namespace moddata
