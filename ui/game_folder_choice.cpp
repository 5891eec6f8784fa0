/*
 * Runs the folder picker and stores the pick before returning it, so the next call opens there; a
 * cancel returns early and leaves the stored folder unchanged.
 */
#include "game_folder_choice.h"

#include <QDir>
#include <QFileDialog>

#include "ui/common/panel_settings.h"

namespace ui {

std::optional<std::filesystem::path> ChooseGameFolder() {
  const QString last = LastGameFolder();
  const QString chosen = QFileDialog::getExistingDirectory(
      nullptr, QStringLiteral("Choose the game folder of GTA San Andreas"),
      last.isEmpty() ? QDir::homePath() : last);
  if (chosen.isEmpty()) return std::nullopt;
  SetLastGameFolder(chosen);
  return std::filesystem::path(chosen.toStdString());
}

}  // namespace ui
