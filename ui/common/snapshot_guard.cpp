#include "snapshot_guard.h"

#include "moddata/store/kept_snapshot.h"

namespace ui {

std::optional<WriteTurn> KeepCopyFirst(Dialogs& dialogs, const moddata::ModFolder& folder,
                                       std::string_view command,
                                       const std::vector<std::string>& files) {
  try {
    return WriteTurn(moddata::KeepSnapshot(folder, command, files).lock);
  } catch (const moddata::SnapshotError& error) {
    const bool goOn =
        dialogs.Show({QStringLiteral("Confirm"),
                      QStringLiteral("Could not keep a copy of the files this command "
                                     "changes: ") +
                          QString::fromStdString(error.what()) +
                          QStringLiteral(".\r\nGo on without a copy?"),
                      BoxIcon::None, BoxButtons::YesNoDefaultNo}) == BoxAnswer::Yes;
    if (goOn) return WriteTurn();
    return std::nullopt;
  }
}

}  // namespace ui
