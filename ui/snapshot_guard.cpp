/*
 * Tries the snapshot ahead of a command's writes and turns a failure into a question, so the
 * caller gets one bool: go on or stop.
 */
#include "snapshot_guard.h"

#include "moddata/snapshots.h"

namespace ui {

bool KeepCopyFirst(Dialogs& dialogs, const moddata::ModFolder& folder, std::string_view command,
                   const std::vector<std::string>& files) {
  try {
    (void)moddata::SnapshotStore::ForGameFolder(folder.root()).Take(folder, command, files);
    return true;
  } catch (const moddata::SnapshotError& error) {
    // Any answer but Yes stops the command. Exceptions other than SnapshotError are not caught
    // here and reach the caller.
    return dialogs.Show({QStringLiteral("Confirm"),
                         QStringLiteral("Could not keep a copy of the files this command "
                                        "changes: ") +
                             QString::fromStdString(error.what()) +
                             QStringLiteral(".\r\nGo on without a copy?"),
                         BoxIcon::None, BoxButtons::YesNoDefaultNo}) == BoxAnswer::Yes;
  }
}

}  // namespace ui
