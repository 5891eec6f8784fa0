#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogs.h"
#include "moddata/mod_folder.h"

namespace ui {

// Before a command writes: a snapshot of the files it may change or delete, in
// the user's store for this game folder, so the command can be undone from
// there. When none can be written (a full or read-only home), asks once whether
// to go on without a copy; false, and nothing changed, when the answer is No.
bool KeepCopyFirst(Dialogs& dialogs, const moddata::ModFolder& folder, std::string_view command,
                   const std::vector<std::string>& files);

}  // namespace ui
