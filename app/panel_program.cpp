#include "panel_program.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "program_icon.h"
#include "ui/common/dialogs.h"
#include "ui/common/look.h"
#include "ui/game_folder_choice.h"
#include "ui/startup.h"
#include "ui/termination_guard.h"

namespace app {

int RunPanel(QApplication& app, const PanelOptions& options,
             const std::function<void(QWidget& mainWindow)>& beforeShow) {
  // A write past a file-size limit then fails with an error the panel reports,
  // instead of killing the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  ui::ApplyDesignedLook(app);
  // Every window carries the program's icon, so task bars and window switchers show it.
  SetProgramIconAfterFirstPaint(app);
  ui::QtDialogs dialogs;
  std::error_code ec;
  std::filesystem::path gameFolder = options.gameFolder.value_or(std::filesystem::current_path(ec));
  if (options.chooseGameFolder) {
    const std::optional<std::filesystem::path> chosen = ui::ChooseGameFolder();
    if (!chosen) return 0;  // cancelled: nothing to do
    gameFolder = *chosen;
  }
  const ui::ProcessHooks hooks{
      .waitOneSecond = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); },
      .endProcess = [](int exitCode) { std::_Exit(exitCode); },
      .holdMapDecode = {}};
  const auto form = ui::StartPanel(gameFolder, dialogs, hooks);
  if (!form) return 0;
  // A logout or `kill` keeps what is unsaved for the next start.
  const ui::TerminationGuard terminated([&form] { form->KeepUnsavedAndEnd(); });
  if (beforeShow) beforeShow(*form);
  form->show();
  QApplication::exec();
  return 0;
}

}  // namespace app
