// A restore puts every file back or none, and keeps what it restored from.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "expect_error.h"
#include "file_faults.h"
#include "folder_files.h"
#include "game_folder.h"
#include "moddata/store/snapshots.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultKind;
using testing_support::FilesOf;
using testing_support::GameFolder;

const auto kWhen = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);

std::vector<std::string> IdsOf(const std::vector<moddata::Snapshot>& snapshots) {
  std::vector<std::string> ids;
  for (const moddata::Snapshot& snapshot : snapshots) ids.push_back(snapshot.id);
  return ids;
}

// The last of three files cannot be put back: the two before it, already
// written, go back as they were, and the store is as it was too. A file that
// could not even be read is refused before anything is written.
TEST(SnapshotRestore, AFileThatCannotBePutBackLeavesEveryFileAsItWas) {
  const std::string stats = "VTRACE\\N_0.STA";
  const struct {
    FaultKind fault;
    std::string failure;  // after the file's path
  } cases[] = {
      {FaultKind::ReadOnly, ": Permission denied; nothing was changed"},
      {FaultKind::FileIsAFolder, " to keep it first; nothing was changed"},
      {FaultKind::HeldByTheGame, " to keep it first; nothing was changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::NameOf(c.fault));
    GameFolder game;
    game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
    game.Write("VTOR\\VTRSAVE.BAK", "backup");
    game.Write(stats, "stats");
    GameFolder data;
    moddata::SnapshotStore store(data.root() / "snapshots");
    const moddata::Snapshot taken = store.Take(
        game.folder, "Save",
        std::vector<std::string>{"VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK", stats}, kWhen);
    game.Write("VTOR\\VTRSAVE.SAV", "changed since");
    fs::remove(game.PathOf("VTOR\\VTRSAVE.BAK"));
    game.Write(stats, "changed stats");
    const auto held = testing_support::PutFault(game, c.fault, stats);
    const testing_support::FolderFiles before = FilesOf(game);
    const testing_support::FolderFiles storeBefore = FilesOf(data);

    const std::string cause = c.fault == FaultKind::ReadOnly ? "cannot put back " : "cannot read ";
    testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
        [&] { store.Restore(game.folder, taken.id, kWhen + std::chrono::minutes(1)); },
        cause + game.PathOf(stats).string() + c.failure);
    EXPECT_EQ(FilesOf(game), before);
    EXPECT_EQ(FilesOf(data), storeBefore);
    EXPECT_EQ(IdsOf(store.List()), std::vector<std::string>{taken.id});
  }
}

// A restore's own snapshot would push the oldest out of the bounds; the one
// restored from stays all the same.
TEST(SnapshotRestore, KeepsTheSnapshotItRestoresFrom) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "first");
  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots",
                               {.snapshots = 2, .bytes = 1 << 20, .resetsKeptAmong = 0});
  const std::vector<std::string> save = {"VTOR\\VTRSAVE.SAV"};
  const moddata::Snapshot oldest = store.Take(game.folder, "Save", save, kWhen);
  game.Write("VTOR\\VTRSAVE.SAV", "second");
  (void)store.Take(game.folder, "Save", save, kWhen + std::chrono::minutes(1));
  game.Write("VTOR\\VTRSAVE.SAV", "third");

  store.Restore(game.folder, oldest.id, kWhen + std::chrono::minutes(2));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "first");
  EXPECT_EQ(IdsOf(store.List()),
            (std::vector<std::string>{oldest.id, "20261216T000200.000Z-Restore"}));
  store.Restore(game.folder, "20261216T000200.000Z-Restore", kWhen + std::chrono::minutes(3));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "third");
}

}  // namespace
