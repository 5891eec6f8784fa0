// Who writes a snapshot store: one writer at a time across processes, and
// whatever a writer that died left behind cleared by the next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "expect_error.h"
#include "game_folder.h"
#include "moddata/files/disk_steps.h"
#include "moddata/store/snapshot_texts.h"
#include "moddata/store/snapshots.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFolder;

const auto kWhen = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);
const std::vector<std::string> kSaveAndBackup = {"VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"};

std::vector<std::string> IdsOf(const std::vector<moddata::Snapshot>& snapshots) {
  std::vector<std::string> ids;
  for (const moddata::Snapshot& snapshot : snapshots) ids.push_back(snapshot.id);
  return ids;
}

std::vector<std::string> IndexedIds(const fs::path& store) {
  std::ifstream in(store / "index.txt", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> ids;
  for (const moddata::IndexEntry& entry : moddata::ParseIndex(text)) ids.push_back(entry.id);
  return ids;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

// Two processes, each taking snapshots of the same files in the same
// millisecond, as two `vantorra import`s at once would: every one is kept
// whole under an id of its own, and counted.
TEST(SnapshotWriters, TwoProcessesTakingAtOnceEachKeepEveryOne) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  game.Write("VTOR\\VTRSAVE.BAK", "backup");
  GameFolder data;
  const fs::path folder = data.root() / "snapshots";
  constexpr int kRounds = 50;
  const auto takeAll = [&] {
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
      try {
        (void)moddata::SnapshotStore(folder).Take(game.folder, "Import", kSaveAndBackup, kWhen);
      } catch (const moddata::SnapshotError&) {
        ++refused;
      }
    }
    return refused;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(takeAll());
  const int refusedHere = takeAll();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  EXPECT_EQ(refusedHere, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "snapshots the other process was refused";
  const std::vector<moddata::Snapshot> listed = moddata::SnapshotStore(folder).List();
  ASSERT_EQ(listed.size(), 2u * kRounds);
  for (const moddata::Snapshot& snapshot : listed) {
    EXPECT_EQ(snapshot.damaged, "") << snapshot.id;
    EXPECT_EQ(snapshot.files.size(), 2u) << snapshot.id;
  }
  EXPECT_EQ(IndexedIds(folder), IdsOf(listed));
  std::vector<std::string> expected = IdsOf(listed);
  expected.insert(expected.end(), {".lock", "index.txt"});
  std::ranges::sort(expected);
  EXPECT_EQ(NamesIn(folder), expected) << "nothing unfinished left behind";
}

// A store held by another process refuses after its patience, with a message
// that says why; once let go, it takes the next snapshot.
TEST(SnapshotWriters, AStoreHeldElsewhereIsWaitedForThenRefusedWithAClearMessage) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  GameFolder data;
  const fs::path folder = data.root() / "snapshots";
  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(locked[0]);
    ::close(release[1]);
    const moddata::StoreLock held(folder);
    char byte = 1;
    // Holds the lock until the parent closes its end.
    if (::write(locked[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) != 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(locked[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(locked[0], &byte, 1), 1);
  testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
      [&] { (void)moddata::StoreLock(folder, std::chrono::milliseconds(0)); },
      "another command is writing snapshots of this game folder");
  ::close(release[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(locked[0]);
  EXPECT_EQ(status, 0);
  moddata::SnapshotStore store(folder);
  EXPECT_EQ(store.Take(game.folder, "Save", kSaveAndBackup, kWhen).id, "20261216T000000.000Z-Save");
}

// The lock is no reentrant one: a command that holds it passes it on, and a
// lock is only good for its own store.
TEST(SnapshotWriters, ACommandHoldingTheLockWritesThroughIt) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots");
  const moddata::StoreLock held = store.Lock();
  testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
      [&] { (void)moddata::StoreLock(store.folder(), std::chrono::milliseconds(0)); },
      "another command is writing snapshots of this game folder");
  const moddata::Snapshot taken = store.Take(held, game.folder, "Save", kSaveAndBackup, kWhen);
  game.Write("VTOR\\VTRSAVE.SAV", "changed");
  store.Restore(held, game.folder, taken.id, kWhen + std::chrono::minutes(1));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "save bytes");
  EXPECT_EQ(store.List().size(), 2u);
  moddata::SnapshotStore other(data.root() / "other");
  EXPECT_THROW((void)other.Take(held, game.folder, "Save", kSaveAndBackup, kWhen),
               std::invalid_argument);
}

// What a crash leaves, found by the next Take: a snapshot half written and a
// new index never renamed go; a whole snapshot the index never heard of
// counts against the bounds (here it is the oldest of three, two kept).
TEST(SnapshotWriters, TheNextTakeClearsWhatACrashLeftAndCountsWhatTheIndexMisses) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  GameFolder data;
  const fs::path folder = data.root() / "snapshots";
  moddata::SnapshotStore store(folder, {.snapshots = 2, .bytes = 1 << 20, .resetsKeptAmong = 0});
  const moddata::Snapshot first =
      store.Take(game.folder, "Save", kSaveAndBackup, kWhen + std::chrono::minutes(1));
  const std::string unindexed = "20261216T000000.000Z-Save";
  fs::copy(folder / first.id, folder / unindexed);
  fs::copy(folder / first.id, folder / ".partial-20261216T000200.000Z-Save-a1B2c3");
  std::ofstream(folder / "index.txt.4242.0") << "vantorra-panel snapshot index 1\n";
  std::ofstream(folder / "notes.txt") << "the user's own, not the store's";
  ASSERT_EQ(IndexedIds(folder), std::vector<std::string>{first.id});

  const moddata::Snapshot second =
      store.Take(game.folder, "Save", kSaveAndBackup, kWhen + std::chrono::minutes(2));
  EXPECT_EQ(IdsOf(store.List()), (std::vector<std::string>{first.id, second.id}));
  EXPECT_EQ(IndexedIds(folder), (std::vector<std::string>{first.id, second.id}));
  EXPECT_EQ(NamesIn(folder),
            (std::vector<std::string>{".lock", first.id, second.id, "index.txt", "notes.txt"}));
}

// The store's renames and deletes pass the disk-step hook like the game
// folder's, each followed by a sync of its folder: a pruned snapshot stays
// gone, a new one stays, after a power cut; and a delete the hook fails
// leaves the snapshot whole and listed.
TEST(SnapshotWriters, TheStoresRenamesAndDeletesPassTheDiskStepHook) {
  using enum moddata::DiskStep;
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots",
                               {.snapshots = 1, .bytes = 1 << 20, .resetsKeptAmong = 0});
  const moddata::Snapshot first = store.Take(game.folder, "Save", kSaveAndBackup, kWhen);
  std::vector<moddata::DiskStep> steps;
  moddata::SetDiskStepHook([&](moddata::DiskStep step) {
    steps.push_back(step);
    return step == Delete ? EIO : 0;
  });
  const moddata::Snapshot second =
      store.Take(game.folder, "Save", kSaveAndBackup, kWhen + std::chrono::minutes(1));
  moddata::SetDiskStepHook(nullptr);
  EXPECT_EQ(IdsOf(store.List()), (std::vector<std::string>{first.id, second.id}))
      << "a prune the hook failed leaves the older snapshot whole";
  const auto renamed = std::find(steps.begin(), steps.end(), Rename);
  ASSERT_NE(renamed, steps.end());
  EXPECT_EQ(*std::next(renamed), SyncFolder);
  EXPECT_NE(std::find(steps.begin(), steps.end(), Delete), steps.end());

  steps.clear();
  moddata::SetDiskStepHook([&](moddata::DiskStep step) {
    steps.push_back(step);
    return 0;
  });
  const moddata::Snapshot third =
      store.Take(game.folder, "Save", kSaveAndBackup, kWhen + std::chrono::minutes(2));
  moddata::SetDiskStepHook(nullptr);
  EXPECT_EQ(IdsOf(store.List()), std::vector<std::string>{third.id});
  for (auto step = steps.begin(); step != steps.end(); ++step) {
    if (*step == Rename || *step == Delete) {
      ASSERT_NE(std::next(step), steps.end());
      EXPECT_EQ(*std::next(step), SyncFolder) << "step " << (step - steps.begin());
    }
  }
}

// A snapshot is written into a folder of its own: its copies and manifest are
// flushed, the folder synced once, and only then is it named; a sync that
// fails leaves no snapshot and nothing half written in the store.
TEST(SnapshotWriters, ASnapshotsFolderIsSyncedWithItsFilesBeforeItIsNamed) {
  using enum moddata::DiskStep;
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  game.Write("VTOR\\VTRSAVE.BAK", "backup bytes");
  GameFolder data;
  const std::filesystem::path root = data.root() / "snapshots";
  moddata::SnapshotStore store(root, {.snapshots = 5, .bytes = 1 << 20, .resetsKeptAmong = 0});
  (void)store.List();  // the store's folder exists before the steps are counted
  std::vector<moddata::DiskStep> steps;
  moddata::SetDiskStepHook([&](moddata::DiskStep step) {
    steps.push_back(step);
    return 0;
  });
  const moddata::Snapshot taken = store.Take(game.folder, "Save", kSaveAndBackup, kWhen);
  moddata::SetDiskStepHook(nullptr);
  const std::vector<moddata::DiskStep> named = {Write, Flush,      Write,  Flush,     Write,
                                                Flush, SyncFolder, Rename, SyncFolder};
  ASSERT_GE(steps.size(), named.size());
  EXPECT_EQ(std::vector(steps.begin(), steps.begin() + std::ssize(named)), named)
      << "two copies and the manifest, the folder, its name";

  for (const int failing : {1, 2}) {
    SCOPED_TRACE(failing == 1 ? "the folder's sync fails" : "the copy's flush fails");
    int syncs = 0;
    moddata::SetDiskStepHook([&](moddata::DiskStep step) {
      if (failing == 1 && step == SyncFolder && ++syncs == 1) return EIO;
      if (failing == 2 && step == Flush) return EIO;
      return 0;
    });
    EXPECT_THROW(
        store.Take(game.folder, "Save", kSaveAndBackup, kWhen + std::chrono::minutes(failing)),
        moddata::SnapshotError);
    moddata::SetDiskStepHook(nullptr);
    EXPECT_EQ(IdsOf(store.List()), std::vector<std::string>{taken.id});
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".partial"))
          << "left " << entry.path().filename();
    }
  }
}

}  // namespace
