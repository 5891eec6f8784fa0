/*
 * Takes the lock of a game folder's snapshot store, writes a snapshot, and hands the still-held
 * lock to the caller as a WriteTurn. If the snapshot fails, the lock is let go, the user is asked
 * whether to go on, and the lock is taken again before a turn is given. While a turn lives the
 * reporter holds its boxes back; its end frees the lock first and shows them after.
 */
#include "snapshot_guard.h"

#include <chrono>
#include <utility>

#include "moddata/store/snapshots.h"

namespace ui {
namespace {

constexpr std::chrono::milliseconds kNoWait{0};

// The store's lock, waited for while another command holds it; nothing when
// the user cancels the wait. Throws SnapshotError when no lock can be made.
std::optional<moddata::StoreLock> WaitForStore(Dialogs& dialogs,
                                               const std::filesystem::path& store) {
  try {
    return moddata::StoreLock(store, kNoWait);
  } catch (const moddata::StoreBusy&) {
  }
  // The name is read once, before the box opens, so the box goes on naming this holder even if
  // another command takes the lock next.
  const std::string holder = moddata::LockHolder(store);
  const QString who =
      holder.empty() ? QStringLiteral("Another command") : QString::fromStdString(holder);
  std::optional<moddata::StoreLock> lock;
  const bool ready =
      dialogs.WaitUntil({QStringLiteral("Please Wait"),
                         who + QStringLiteral(" is writing snapshots of this game folder.\r\n"
                                              "The command goes on once it is done."),
                         BoxIcon::None, BoxButtons::Cancel},
                        [&] {
                          // Each poll tries to take the lock itself rather than ask whether it is
                          // free, so no other command can slip in between the answer and the
                          // taking.
                          try {
                            lock.emplace(store, kNoWait);
                            return true;
                          } catch (const moddata::StoreBusy&) {
                            return false;
                          }
                        });
  if (!ready) return std::nullopt;
  return lock;
}

bool GoOnWithoutCopy(Dialogs& dialogs, const std::string& failure) {
  return dialogs.Show({QStringLiteral("Confirm"),
                       QStringLiteral("Could not keep a copy of the files this command "
                                      "changes: ") +
                           QString::fromStdString(failure) +
                           QStringLiteral(".\r\nGo on without a copy?"),
                       BoxIcon::None, BoxButtons::YesNoDefaultNo}) == BoxAnswer::Yes;
}

}  // namespace

WriteTurn::WriteTurn(std::optional<moddata::StoreLock> lock, DialogReporter& reporter)
    : lock_(std::move(lock)), reporter_(&reporter) {
  reporter_->HoldBoxes();
}

// Returning a turn moves a temporary into the optional. The null reporter left behind keeps that
// temporary's destructor from showing the held boxes while the new owner is still writing.
WriteTurn::WriteTurn(WriteTurn&& other) noexcept
    : lock_(std::move(other.lock_)), reporter_(std::exchange(other.reporter_, nullptr)) {}

WriteTurn::~WriteTurn() {
  lock_.reset();
  if (reporter_ != nullptr) reporter_->ShowHeldBoxes();
}

std::optional<WriteTurn> KeepCopyFirst(Dialogs& dialogs, DialogReporter& reporter,
                                       const moddata::ModFolder& folder, std::string_view command,
                                       const std::vector<std::string>& files,
                                       const std::optional<moddata::KeptRace>& race) {
  std::filesystem::path storeFolder;
  std::string failure;
  try {
    moddata::SnapshotStore store = moddata::SnapshotStore::ForGameFolder(folder.root());
    storeFolder = store.folder();
    std::optional<moddata::StoreLock> lock = WaitForStore(dialogs, storeFolder);
    if (!lock) return std::nullopt;
    try {
      (void)store.Take(*lock, folder, command, files, race);
      return WriteTurn(std::move(lock), reporter);
    } catch (const moddata::SnapshotError& error) {
      failure = error.what();
    }  // the lock goes before the question: no box waits while it is held
  } catch (const moddata::SnapshotError& error) {
    failure = error.what();
  }
  if (!GoOnWithoutCopy(dialogs, failure)) return std::nullopt;
  // Without a copy, but not past another command that writes: only a store
  // where no lock can be made at all is gone on without one.
  try {
    // Still empty when ForGameFolder itself threw above. If it throws again there is no store to
    // lock, and the last catch lets the command go on without one.
    if (storeFolder.empty())
      storeFolder = moddata::SnapshotStore::ForGameFolder(folder.root()).folder();
    std::optional<moddata::StoreLock> lock = WaitForStore(dialogs, storeFolder);
    if (!lock) return std::nullopt;
    return WriteTurn(std::move(lock), reporter);
  } catch (const moddata::SnapshotError&) {
    // Even without a lock the turn holds the reporter's boxes back until it ends.
    return WriteTurn(std::nullopt, reporter);
  }
}

}  // namespace ui
