#include "startup.h"

#include "guard.h"

namespace ui {

std::unique_ptr<TForm1> StartPanel(const std::filesystem::path& gameFolder, Dialogs& dialogs,
                                   const ProcessHooks& hooks) {
  std::unique_ptr<TForm1> form;
  bool installed = false;
  const bool started = RunGuarded(dialogs, [&] {
    form = std::make_unique<TForm1>(gameFolder, dialogs, hooks);
    installed = form->Start();
    if (installed) form->CreateMapWindow();
  });
  if (!started || !installed) form.reset();
  return form;
}

}  // namespace ui
