/*
 * Carries out the pause, resume and package count steps on the mission save, each returning true
 * only when all of its file work succeeded. Pausing copies the save to a backup before changing
 * it, and resuming copies it back before deleting the backup. The presence of that backup is what
 * marks the mission as paused, so no separate flag is kept.
 */
#include "mission_controls.h"

#include "block_file.h"
#include "mod_paths.h"

namespace moddata {
namespace {

std::string CopyFailureText(const ModFolder& folder, std::string_view from, std::string_view to,
                            const std::string& reason, std::string_view consequence) {
  return "Could not copy \"" + folder.Resolve(from).string() + "\" to \"" +
         folder.Resolve(to).string() + "\". " + reason + "\r\n" + std::string(consequence);
}

}  // namespace

bool IsMissionPaused(const ModFolder& folder) { return FileExists(folder, kMissionBackupPath); }

bool PauseMission(const ModFolder& folder, MissionBlock& missionBuffer,
                  const std::function<void()>& waitAfterBackup) {
  // A failure object tests true and carries the reason. Returning here leaves the save unmodified,
  // since nothing has been written to it yet.
  if (const FileOpFailure failure = CopyModFile(folder, kMissionSavePath, kMissionBackupPath)) {
    folder.ReportFailure(CopyFailureText(folder, kMissionSavePath, kMissionBackupPath, *failure,
                                         "Nothing was changed."));
    return false;
  }
  // Runs between the finished copy and the first change to the save; the caller decides how to
  // wait.
  waitAfterBackup();
  // UpdateBlock's result counts as success only when it is 0, which the comparison turns into this
  // function's bool.
  return UpdateBlock(folder, kMissionSavePath, missionBuffer,
                     [](std::span<std::byte> record) {
                       kMissionStatus.Set(record, kMissionActive);
                       kPackagesCollected.Set(record, kAllPackages);
                     },
                     kSaveFileFailure) == 0;
}

bool ResumeMission(const ModFolder& folder) {
  if (const FileOpFailure failure = CopyModFile(folder, kMissionBackupPath, kMissionSavePath)) {
    folder.ReportFailure(CopyFailureText(folder, kMissionBackupPath, kMissionSavePath, *failure,
                                         "Both files were kept."));
    return false;
  }
  // Deleting comes last, so a failed restore never costs the only good copy. A failure here
  // returns false with the save already restored and the backup still in place.
  if (const FileOpFailure failure = DeleteModFile(folder, kMissionBackupPath)) {
    folder.ReportFailure("Could not delete \"" + folder.Resolve(kMissionBackupPath).string() +
                         "\". " + *failure);
    return false;
  }
  return true;
}

bool SetPackagesCollected(const ModFolder& folder, MissionBlock& missionBuffer,
                          std::int32_t packages) {
  // The buffer belongs to the caller and is passed on by reference; the callback sets only the
  // package count in it, with no range check on the number.
  return UpdateBlock(folder, kMissionSavePath, missionBuffer,
                     [packages](std::span<std::byte> record) {
                       kPackagesCollected.Set(record, packages);
                     },
                     kSaveFileFailure) == 0;
}

}  // namespace moddata
