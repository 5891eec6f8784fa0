#pragma once

#include <filesystem>
#include <memory>

#include "Unit1.h"
#include "ui/common/dialogs.h"
#include "ui/common/process_hooks.h"

namespace ui {

// Checks that the mod is installed, starts reading the map picture, builds the
// main window, runs its start-up and creates the hidden map window, all inside
// the guard. Returns no window when the program must end: the mod is not
// installed, or an error escaped start-up (a map picture whose header refuses
// it among them) and has been shown. The picture's pixels are decoded after:
// damaged data end the program later, from the event loop. The program passes
// the real hooks.
std::unique_ptr<TForm1> StartPanel(const std::filesystem::path& gameFolder, Dialogs& dialogs,
                                   const ProcessHooks& hooks = {});

}  // namespace ui
