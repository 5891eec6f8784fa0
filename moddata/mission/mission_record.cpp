/*
 * Reads the mission record from the save and turns its status and package words into the texts to
 * show, with the cash worked out from the packages.
 */
#include "mission_record.h"

#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"
#include "moddata/files/number_text.h"

namespace moddata {

std::int32_t CashMade(std::int32_t packagesCollected) {
  // Unsigned arithmetic wraps, where signed overflow would be undefined. 399 packages give
  // 1,995,000 and 400 give 2,000,000 plus the bonus, 12,000,000.
  std::uint32_t cash = static_cast<std::uint32_t>(packagesCollected) * 5000u;
  if (packagesCollected == kAllPackages) cash += 10'000'000u;
  return static_cast<std::int32_t>(cash);
}

MissionStatusTexts DescribeMission(const MissionBlock& record) {
  const bool active = kMissionStatus.Get(record) == kMissionActive;
  const std::int32_t packages = kPackagesCollected.Get(record);
  return {active ? "Active" : "Not Active", active, FormatDecimal(packages),
          FormatDecimal(CashMade(packages))};
}

std::optional<MissionBlock> ReadMissionStatus(const ModFolder& folder) {
  MissionBlock record{};
  if (ReadBlock(folder, kMissionSavePath, record, Sharing::Shared, kOpenFailureText) ==
      Outcome::Failed) {
    return std::nullopt;
  }
  return record;
}

}  // namespace moddata
