#pragma once

#include <exception>
#include <utility>

#include "dialogs.h"

namespace ui {

// Runs start-up or a command; an error that escapes it ends it there and is
// shown in the standard error box. Returns false when that happened.
template <class Command>
bool RunGuarded(Dialogs& dialogs, Command&& command) {
  try {
    std::forward<Command>(command)();
    return true;
  } catch (const std::exception& error) {
    ShowStandardError(dialogs, error.what());
    return false;
  }
}

}  // namespace ui
