// A snapshot store changed by hand, by another program or by a damaged disk:
// what it says is never taken as a way out of the game folder's mod files or
// out of the store.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "expect_error.h"
#include "folder_files.h"
#include "game_folder.h"
#include "moddata/store/sha256.h"
#include "moddata/store/snapshot_texts.h"
#include "moddata/store/snapshots.h"
#include "moddata/store/store_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FilesOf;
using testing_support::FolderFiles;

void Put(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game folder and its store side by side in one temporary folder, with a
// file and a folder beside them that nothing done to the store may touch.
class TamperedStore : public testing::Test {
 protected:
  TamperedStore() {
    fs::create_directories(gameRoot / "VTOR");
    fs::create_directories(gameRoot / "VTRACE");
    Put(gameRoot / "VTOR" / "VTRSAVE.SAV", "save bytes");
    Put(gameRoot / "VTOR" / "VTRSAVE.BAK", "backup");
    Put(world.root() / "sentinel.txt", "no file of the mod");
    fs::create_directory(world.root() / "sentinel");
    Put(world.root() / "sentinel" / "inside.txt", "nor this");
  }

  // Everything but the game folder and the store.
  FolderFiles Outside() const {
    FolderFiles files = FilesOf(world);
    std::erase_if(files, [](const auto& entry) {
      return entry.first.starts_with("game") || entry.first.starts_with("store");
    });
    return files;
  }

  std::vector<std::string> ListedIds(const moddata::SnapshotStore& listed) const {
    std::vector<std::string> ids;
    for (const moddata::Snapshot& snapshot : listed.List()) ids.push_back(snapshot.id);
    return ids;
  }

  testing_support::GameFolder world;
  const fs::path gameRoot = world.root() / "game";
  testing_support::RecordingReporter reporter;
  const moddata::ModFolder game{gameRoot, reporter};
  const fs::path storeRoot = world.root() / "store";
  moddata::SnapshotStore store{storeRoot};
  const std::vector<std::string> saveAndBackup = {"VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"};
  const std::chrono::system_clock::time_point when =
      std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);
};

// Each manifest is listed as damaged, saying where, and its restore is refused
// before anything changes: in the game folder, the store, or beside them.
TEST_F(TamperedStore, ADamagedManifestIsListedAsSuchAndNeverRestored) {
  const std::string header = "vantorra-panel snapshot 1\ncommand Save\n";
  const std::string kept = "file 10 " + moddata::Sha256Of("save bytes") + " ";
  const std::string absolute = (world.root() / "sentinel.txt").string();
  const struct {
    std::string manifest;
    std::string damage;  // after the manifest's path
  } cases[] = {
      {header + "file x12 " + moddata::Sha256Of("save bytes") + " VTOR\\VTRSAVE.SAV\n",
       " line 3: the size \"x12\" is no number"},
      {header + kept + "VTOR\\VTRSAVE.SAV\nrenamed VTOR\\VTRSAVE.BAK\n",
       " line 4: \"renamed VTOR\\VTRSAVE.BAK\" is no line of a snapshot manifest"},
      {"vantorra-panel snapshot 1\r\ncommand Save\r\n" + kept + "VTOR\\VTRSAVE.SAV\r\n",
       " line 1: it ends in CR LF"},
      {header, ": it names no file"},
      // The copy of the save (file-0) would be written beside the game folder,
      // the sentinels deleted.
      {header + kept + "..\\written-outside.txt\n",
       " line 3: \"..\\written-outside.txt\" is no file of the mod"},
      {header + kept + "VTOR\\VTRSAVE.SAV\nabsent ..\\sentinel.txt\n",
       " line 4: \"..\\sentinel.txt\" is no file of the mod"},
      {header + kept + "VTOR\\VTRSAVE.SAV\nabsent ..\\sentinel\\inside.txt\n",
       " line 4: \"..\\sentinel\\inside.txt\" is no file of the mod"},
      {header + "absent " + absolute + "\n", " line 3: \"" + absolute.substr(0, 60) +
                                                 (absolute.size() > 60 ? "..." : "") +
                                                 "\" is no file of the mod"},
  };
  int minute = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    const moddata::Snapshot taken =
        store.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(minute++));
    Put(gameRoot / "VTOR" / "VTRSAVE.SAV", "changed since");
    const fs::path manifest = storeRoot / taken.id / "manifest.txt";
    Put(manifest, c.manifest);
    const std::string damaged = manifest.string() + c.damage;

    const std::vector<moddata::Snapshot> listed = store.List();
    ASSERT_EQ(listed.back().id, taken.id);
    EXPECT_EQ(listed.back().damaged, damaged);
    EXPECT_TRUE(listed.back().files.empty());

    const FolderFiles before = FilesOf(world);
    testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
        [&] { store.Restore(game, taken.id, when + std::chrono::hours(1)); },
        "snapshot " + taken.id + " is damaged: " + damaged);
    EXPECT_EQ(FilesOf(world), before);
  }
}

// A copy changed since it was kept: the listing that checks copies names it
// damaged as FilesKept and a restore refuse it, in the same words, changing
// nothing; the plain listing reads manifests only.
TEST_F(TamperedStore, ADamagedCopyIsListedAsARestoreRefusesIt) {
  Put(world.root() / "same-bytes.txt", "save bytes");
  const fs::path sameBytes = world.root() / "same-bytes.txt";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string why;
  } cases[] = {
      {"its bytes changed, its size kept", [](const fs::path& copy) { Put(copy, "SAVE BYTES"); },
       "its SHA-256 is not the one its manifest gives"},
      {"a byte more", [](const fs::path& copy) { Put(copy, "save bytes!"); },
       "it is larger than 10 bytes"},
      {"missing", [](const fs::path& copy) { fs::remove(copy); }, "No such file or directory"},
      {"cut short", [](const fs::path& copy) { fs::resize_file(copy, 4); },
       "it holds 4 bytes, not the 10 its manifest gives"},
      {"a folder in its place",
       [](const fs::path& copy) {
         fs::remove(copy);
         fs::create_directory(copy);
       },
       "it is no plain file"},
      {"a link to the same bytes in its place",
       [&](const fs::path& copy) {
         fs::remove(copy);
         fs::create_symlink(sameBytes, copy);
       },
       "it is no plain file"},
  };
  int minute = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(gameRoot / "VTOR" / "VTRSAVE.SAV", "save bytes");
    const moddata::Snapshot taken =
        store.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(minute++));
    Put(gameRoot / "VTOR" / "VTRSAVE.SAV", "changed since");
    const fs::path copy = storeRoot / taken.id / "file-0";  // of the save
    c.damage(copy);
    const std::string damaged = copy.string() + ", the copy of VTOR\\VTRSAVE.SAV: " + c.why;

    const moddata::Snapshot listed = store.List().back();
    ASSERT_EQ(listed.id, taken.id);
    EXPECT_EQ(listed.damaged, "");
    EXPECT_EQ(listed.files, taken.files);
    const moddata::Snapshot checked = store.ListChecked().back();
    ASSERT_EQ(checked.id, taken.id);
    EXPECT_EQ(checked.damaged, damaged);
    EXPECT_TRUE(checked.files.empty());

    const FolderFiles before = FilesOf(world);
    testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
        [&] { (void)store.FilesKept(taken.id); },
        "snapshot " + taken.id + " is damaged: " + damaged);
    testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
        [&] { store.Restore(game, taken.id, when + std::chrono::hours(1)); },
        "snapshot " + taken.id + " is damaged: " + damaged);
    EXPECT_EQ(FilesOf(world), before);
  }
  // The whole one beside them, its manifest naming its race, is listed whole
  // with its race, checked or not.
  const moddata::Snapshot whole =
      store.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(minute));
  const moddata::KeptRace race{moddata::RaceSet::South, 6};
  Put(storeRoot / whole.id / "manifest.txt", moddata::ManifestText("Save", whole.files, race));
  for (const std::vector<moddata::Snapshot>& listed : {store.List(), store.ListChecked()}) {
    EXPECT_EQ(listed.back().damaged, "");
    EXPECT_EQ(listed.back().files, whole.files);
    EXPECT_EQ(listed.back().race, race);
  }
}

// A manifest larger than any a store writes is damaged without being read,
// padded just past the bound or a 64 GiB file that holds no bytes on the disk;
// one of just the bound is read, and damaged for what it holds.
TEST_F(TamperedStore, AManifestLargerThanAnyTheStoreWritesIsDamagedUnread) {
  const std::string tooLarge =
      ": it is larger than " + std::to_string(moddata::kStoreTextMostBytes) + " bytes";
  const struct {
    const char* what;
    std::uintmax_t size;  // padded with line ends up to this
    std::string damage;   // after the manifest's path
  } cases[] = {
      {"the bound", moddata::kStoreTextMostBytes, " line 6: \"\" follows the end line"},
      {"a byte more", moddata::kStoreTextMostBytes + 1, tooLarge},
      {"64 GiB", std::uintmax_t{64} << 30, tooLarge},
  };
  // Every file of the world but the 64 GiB one, which this test does not read either.
  const auto seen = [&] {
    FolderFiles files;
    for (const std::string& entry : world.Listing()) {
      const fs::path path = world.root() / entry;
      if (fs::is_directory(path)) {
        files[entry] = "<folder>";
      } else {
        files[entry] = fs::file_size(path) > (std::uintmax_t{1} << 24) ? "<huge>" : Content(path);
      }
    }
    return files;
  };
  int minute = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const moddata::Snapshot taken =
        store.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(minute++));
    Put(gameRoot / "VTOR" / "VTRSAVE.SAV", "changed since");
    const fs::path manifest = storeRoot / taken.id / "manifest.txt";
    const std::string text = Content(manifest);
    if (c.size <= (std::uintmax_t{1} << 24)) {
      Put(manifest, text + std::string(c.size - text.size(), '\n'));
    } else {
      fs::resize_file(manifest, c.size);  // a hole: nothing written
    }
    const std::string damaged = manifest.string() + c.damage;

    EXPECT_EQ(store.List().back().damaged, damaged);
    const FolderFiles before = seen();
    testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
        [&] { store.Restore(game, taken.id, when + std::chrono::hours(1)); },
        "snapshot " + taken.id + " is damaged: " + damaged);
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(fs::file_size(manifest), c.size);
  }
}

// The index is read no further than the bound either: one larger counts as
// missing and the store is counted anew, so the bytes it gives a snapshot
// prune nothing.
TEST_F(TamperedStore, AnIndexLargerThanTheBoundIsCountedAnew) {
  moddata::SnapshotStore bounded(storeRoot,
                                 {.snapshots = 500, .bytes = 100'000, .resetsKeptAmong = 0});
  const moddata::Snapshot first = bounded.Take(game, "Save", saveAndBackup, when);
  std::string index = "vantorra-panel snapshot index 1\n" + first.id + " 99999999999\n";
  while (index.size() <= moddata::kStoreTextMostBytes) index += "../x 1\n";
  Put(storeRoot / "index.txt", index);

  const moddata::Snapshot second =
      bounded.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(1));
  EXPECT_EQ(ListedIds(bounded), (std::vector<std::string>{first.id, second.id}));
  std::vector<std::string> indexed;
  for (const moddata::IndexEntry& entry : moddata::ParseIndex(Content(storeRoot / "index.txt"))) {
    indexed.push_back(entry.id);
  }
  EXPECT_EQ(indexed, (std::vector<std::string>{first.id, second.id}));
}

// A link in the store named like a snapshot, to a whole snapshot elsewhere or
// to any folder: neither listed nor restored, and never deleted through,
// whatever the index says of it.
TEST_F(TamperedStore, AStoreEntryThatIsALinkIsNeitherListedRestoredNorDeletedThrough) {
  moddata::SnapshotStore elsewhere(world.root() / "elsewhere");
  const moddata::Snapshot foreign = elsewhere.Take(game, "Save", saveAndBackup, when);
  const std::string linkedSnapshot = "20200101T000000.000Z-Save";
  const std::string linkedFolder = "20200101T000000.000Z-Reset";
  const moddata::Snapshot own = store.Take(game, "Save", saveAndBackup, when);
  fs::create_directory_symlink(world.root() / "elsewhere" / foreign.id, storeRoot / linkedSnapshot);
  fs::create_directory_symlink(world.root() / "sentinel", storeRoot / linkedFolder);
  Put(storeRoot / "index.txt", "vantorra-panel snapshot index 1\n" + linkedFolder +
                                   " 99999999999\n" + linkedSnapshot + " 99999999999\n" + own.id +
                                   " 100\n");
  Put(gameRoot / "VTOR" / "VTRSAVE.SAV", "changed since");
  const FolderFiles before = FilesOf(world);
  const FolderFiles outside = Outside();

  EXPECT_EQ(ListedIds(store), std::vector<std::string>{own.id});
  testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
      [&] { store.Restore(game, linkedSnapshot); },
      (storeRoot / linkedSnapshot).string() + " is a symbolic link, which no snapshot is");
  EXPECT_EQ(FilesOf(world), before);

  // Kept to one snapshot: every Take prunes the one before.
  moddata::SnapshotStore one(storeRoot, {.snapshots = 1, .bytes = 1 << 20, .resetsKeptAmong = 0});
  const moddata::Snapshot newest =
      one.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(1));
  EXPECT_EQ(ListedIds(one), std::vector<std::string>{newest.id});
  EXPECT_TRUE(fs::is_symlink(storeRoot / linkedSnapshot));
  EXPECT_TRUE(fs::is_symlink(storeRoot / linkedFolder));
  EXPECT_EQ(ListedIds(elsewhere), std::vector<std::string>{foreign.id});
  EXPECT_EQ(Outside(), outside);
}

// The index is the store's own, but anyone may have written it: a line that
// names no snapshot id is ignored, so it neither leads a delete out of the
// store nor counts against the bounds.
TEST_F(TamperedStore, AnIndexLineNeverLeadsADeleteOutOfTheStore) {
  moddata::SnapshotStore bounded(storeRoot,
                                 {.snapshots = 500, .bytes = 100'000, .resetsKeptAmong = 0});
  const moddata::Snapshot first = bounded.Take(game, "Save", saveAndBackup, when);
  Put(storeRoot / "index.txt", "vantorra-panel snapshot index 1\n" +
                                   (world.root() / "sentinel").string() + " 99999999999\n" +
                                   "../sentinel 99999999999\n../sentinel.txt 99999999999\n" +
                                   first.id + " 100\n");
  const FolderFiles before = Outside();

  const moddata::Snapshot second =
      bounded.Take(game, "Save", saveAndBackup, when + std::chrono::minutes(1));
  EXPECT_EQ(Outside(), before);
  EXPECT_EQ(ListedIds(bounded), (std::vector<std::string>{first.id, second.id}));
  std::vector<std::string> indexed;
  for (const moddata::IndexEntry& entry : moddata::ParseIndex(Content(storeRoot / "index.txt"))) {
    indexed.push_back(entry.id);
  }
  EXPECT_EQ(indexed, (std::vector<std::string>{first.id, second.id}));
}

}  // namespace
