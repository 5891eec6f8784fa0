#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_reporter.h"
#include "dialogs.h"
#include "moddata/files/mod_folder.h"
#include "moddata/store/snapshot_texts.h"
#include "moddata/store/store_lock.h"

namespace ui {

// What a command holds from its snapshot to its last write: the lock of the
// game folder's snapshot store, so no other command on the folder (a second
// panel, vantorra) writes between the two. The failures it reports meanwhile
// are shown once it lets go (DialogReporter), so no box waits with the lock.
// No lock only where none can be made at all (a home that takes no files).
class WriteTurn {
 public:
  WriteTurn(std::optional<moddata::StoreLock> lock, DialogReporter& reporter);
  ~WriteTurn();
  WriteTurn(WriteTurn&& other) noexcept;
  WriteTurn(const WriteTurn&) = delete;
  WriteTurn& operator=(const WriteTurn&) = delete;
  WriteTurn& operator=(WriteTurn&&) = delete;

 private:
  std::optional<moddata::StoreLock> lock_;
  DialogReporter* reporter_;
};

// Before a command writes: a snapshot of the files it may change or delete, in
// the user's store for this game folder, so the command can be undone from
// there. While another command holds the store, waits for it (a busy cursor,
// then a box naming it, with Cancel). When no snapshot can be written (a full
// or read-only home), asks whether to go on without a copy. Nothing, and
// nothing changed, when the user cancels or answers No; else the command's
// turn to write, to be held until its last write.
// A race command names its race, so its snapshot is restored at its scope.
[[nodiscard]] std::optional<WriteTurn> KeepCopyFirst(
    Dialogs& dialogs, DialogReporter& reporter, const moddata::ModFolder& folder,
    std::string_view command, const std::vector<std::string>& files,
    const std::optional<moddata::KeptRace>& race = std::nullopt);

}  // namespace ui
