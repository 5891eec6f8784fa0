#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "moddata/files/little_endian.h"
#include "moddata/files/mod_folder.h"

namespace moddata {

// The first 124 bytes of VTOR\VTRSAVE.SAV: 31 little-endian words. The panel
// knows two of them; the others belong to the game and are written back as read.
inline constexpr std::size_t kMissionRecordSize = 124;
using MissionBlock = std::array<std::byte, kMissionRecordSize>;

inline constexpr Int32Field kMissionStatus{0};
inline constexpr Int32Field kPackagesCollected{32};

inline constexpr std::int32_t kMissionActive = 2;
inline constexpr std::int32_t kAllPackages = 400;  // 2 phases x 4 quarters x 50

// packages x 5000, plus 10,000,000 for all 400, wrapping like a 32-bit register.
std::int32_t CashMade(std::int32_t packagesCollected);

struct MissionStatusTexts {
  std::string status;   // "Active" or "Not Active"
  bool active = false;  // shown in red when true
  std::string packages;
  std::string cash;
};

MissionStatusTexts DescribeMission(const MissionBlock& record);

// Reads the mission record for the mission page: zeros where the file is short.
// Empty, after the failure message, when the file cannot be opened.
[[nodiscard]] std::optional<MissionBlock> ReadMissionStatus(const ModFolder& folder);

}  // namespace moddata
