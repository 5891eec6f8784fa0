/*
 * Pauses and resumes the mission by copying its save to a backup and back, and edits the package
 * count in the save. The backup file itself is the paused state: PauseMission creates it,
 * ResumeMission deletes it and IsMissionPaused looks for it. Copy and delete failures are reported
 * here, while UpdateBlock is handed the text for its own.
 */
#include "mission_controls.h"

#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"

namespace moddata {
namespace {

std::string CopyFailureText(const ModFolder& folder, std::string_view from, std::string_view to,
                            const std::string& reason, std::string_view consequence) {
  return "Could not copy \"" + folder.Resolve(from).string() + "\" to \"" +
         folder.Resolve(to).string() + "\". " + reason + "\r\n" + std::string(consequence);
}

}  // namespace

bool IsMissionPaused(const ModFolder& folder) {
  return OpensForUpdate(folder, kMissionBackupPath);
}

Outcome PauseMission(const ModFolder& folder, MissionBlock& missionBuffer,
                     const std::function<void()>& waitAfterBackup) {
  // The backup comes first because the update below overwrites values in the save that only the
  // copy then still holds.
  if (const FileChange backup = CopyModFile(folder, kMissionSavePath, kMissionBackupPath);
      !backup.done()) {
    folder.ReportFailure(CopyFailureText(folder, kMissionSavePath, kMissionBackupPath,
                                         backup.reason(), "Nothing was changed."));
    return Outcome::Failed;
  }
  waitAfterBackup();
  return UpdateBlock(
      folder, kMissionSavePath, missionBuffer,
      [](std::span<std::byte> record) {
        // The buffer holds the whole record, but only the words at offsets 0 and 32 are set, to 2
        // and 400.
        kMissionStatus.Set(record, kMissionActive);
        kPackagesCollected.Set(record, kAllPackages);
      },
      Sharing::Shared, kSaveFileFailure);
}

Outcome ResumeMission(const ModFolder& folder) {
  if (const FileChange restore = CopyModFile(folder, kMissionBackupPath, kMissionSavePath);
      !restore.done()) {
    folder.ReportFailure(CopyFailureText(folder, kMissionBackupPath, kMissionSavePath,
                                         restore.reason(), "Both files were kept."));
    return Outcome::Failed;
  }
  // Reached only with the save restored. If the delete fails, the result is Failed although the
  // save is already back, and the backup that stays behind still stands for a paused mission.
  if (const FileChange removal = DeleteModFile(folder, kMissionBackupPath); !removal.done()) {
    folder.ReportFailure("Could not delete \"" + folder.Resolve(kMissionBackupPath).string() +
                         "\". " + removal.reason());
    return Outcome::Failed;
  }
  return Outcome::Done;
}

Outcome SetPackagesCollected(const ModFolder& folder, MissionBlock& missionBuffer,
                             std::int32_t packages) {
  return UpdateBlock(
      folder, kMissionSavePath, missionBuffer,
      [packages](std::span<std::byte> record) { kPackagesCollected.Set(record, packages); },
      Sharing::Shared, kSaveFileFailure);
}

}  // namespace moddata
