#include "startup.h"

#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"
#include "ui/common/dialog_reporter.h"
#include "ui/common/guard.h"
#include "ui/map/map_picture_load.h"

namespace ui {

std::unique_ptr<TForm1> StartPanel(const std::filesystem::path& gameFolder, Dialogs& dialogs,
                                   const ProcessHooks& hooks) {
  std::unique_ptr<TForm1> form;
  const bool started = RunGuarded(dialogs, [&] {
    DialogReporter reporter(dialogs);
    const moddata::ModFolder folder(gameFolder, reporter);
    if (!moddata::OpensForUpdate(folder, moddata::kMissionSavePath)) {
      Notice(
          dialogs, QStringLiteral("Error"),
          QStringLiteral("Vantorra Mod not installed\r\nInstall Mod before running Application."));
      return;
    }
    // Read on a second thread while the windows are built; its header decides
    // at the step of the map window, and a start-up that ends earlier abandons it.
    auto picture = std::make_unique<MapPictureLoad>(folder, hooks.holdMapDecode);
    form = std::make_unique<TForm1>(gameFolder, dialogs, hooks);
    form->Start();
    form->CreateMapWindow(std::move(picture));
  });
  if (!started) form.reset();
  return form;
}

}  // namespace ui
