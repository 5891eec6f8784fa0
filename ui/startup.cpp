#include "startup.h"

#include "dialog_reporter.h"
#include "guard.h"
#include "map_picture_load.h"

namespace ui {

std::unique_ptr<TForm1> StartPanel(const std::filesystem::path& gameFolder, Dialogs& dialogs,
                                   const ProcessHooks& hooks) {
  std::unique_ptr<TForm1> form;
  bool installed = false;
  const bool started = RunGuarded(dialogs, [&] {
    DialogReporter reporter(dialogs);
    // Decoded while the main window is built and started; its errors come last.
    MapPictureLoad picture{moddata::ModFolder(gameFolder, reporter)};
    form = std::make_unique<TForm1>(gameFolder, dialogs, hooks);
    installed = form->Start();
    if (installed) form->CreateMapWindow(picture);
  });
  if (!started || !installed) form.reset();
  return form;
}

}  // namespace ui
