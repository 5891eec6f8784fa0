#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs.h"
#include "moddata/files/mod_folder.h"
#include "moddata/store/store_lock.h"

namespace ui {

// What a command holds from its snapshot to its last write: the lock of the
// game folder's snapshot store, so no other command on the folder (a second
// panel, vantorra) writes between the two. Nothing, when the command goes on
// without a copy.
class WriteTurn {
 public:
  WriteTurn() = default;
  explicit WriteTurn(moddata::StoreLock lock) : lock_(std::move(lock)) {}

 private:
  std::optional<moddata::StoreLock> lock_;
};

// Before a command writes: a snapshot of the files it may change or delete, in
// the user's store for this game folder, so the command can be undone from
// there. When none can be written (a full or read-only home), asks once whether
// to go on without a copy. Nothing, and nothing changed, when the answer is No;
// else the command's turn to write, to be held until its last write.
[[nodiscard]] std::optional<WriteTurn> KeepCopyFirst(Dialogs& dialogs,
                                                     const moddata::ModFolder& folder,
                                                     std::string_view command,
                                                     const std::vector<std::string>& files);

}  // namespace ui
