#include "moddata/store/snapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "folder_files.h"
#include "game_folder.h"
#include "installed_mod.h"
#include "moddata/mission/mission_controls.h"
#include "moddata/mission/mission_record.h"
#include "moddata/mission/mod_reset.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_page_content.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_text.h"
#include "moddata/store/command_files.h"
#include "moddata/store/kept_snapshot.h"
#include "moddata/store/sha256.h"

namespace {

using moddata::RaceSet;
using testing_support::FilesOf;
using testing_support::GameFolder;

TEST(Sha256, GivesTheStandardDigests) {
  EXPECT_EQ(moddata::Sha256Of(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(moddata::Sha256Of("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(moddata::Sha256Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Fed in pieces that cross the 64-byte blocks, a million "a"s.
  moddata::Sha256 digest;
  const std::string piece(1000, 'a');
  for (int i = 0; i < 1000; ++i) digest.Add(std::as_bytes(std::span(piece)));
  EXPECT_EQ(digest.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The digest finishes a copy: asked twice it is the same, and bytes fed after
// it count as if it had not been asked.
TEST(Sha256, TheDigestCanBeAskedAgainAndFeedingGoesOn) {
  moddata::Sha256 digest;
  digest.Add(std::as_bytes(std::span(std::string_view("ab"))));
  const std::string ab = "fb8e20fc2e4c3f248c60c39bd652f3c1347298bb977b8b4d5903b85055620603";
  EXPECT_EQ(digest.HexDigest(), ab);
  EXPECT_EQ(digest.HexDigest(), ab) << "asked again";
  digest.Add(std::as_bytes(std::span(std::string_view("c"))));
  EXPECT_EQ(digest.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A mod with something in every file the commands touch: the save with its
// backup, package files, statistics with results, and race 3 of the North set.
void FillMod(const GameFolder& game) {
  testing_support::InstallMod(game);
  moddata::RaceTables tables;
  moddata::RaceSetTables& north = tables.Of(RaceSet::North);
  north.checkpointsA.x[0] = 12.5f;
  north.carsA[0] = 411;
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 2);
  testing_support::WriteProgress(game);
}

struct Command {
  const char* name;
  std::vector<std::string> files;
  std::function<void(const GameFolder&)> run;
};

// Every command that writes, run after its snapshot; the restore brings the
// whole folder back, every byte and every file's presence.
TEST(SnapshotStore, RestoringTheSnapshotTakenBeforeACommandUndoesIt) {
  const Command commands[] = {
      {"Reset", moddata::FilesResetModChanges(),
       [](const GameFolder& game) { moddata::ResetMod(game.folder); }},
      {"Pause", moddata::FilesPauseSwitchChanges(),
       [](const GameFolder& game) {
         game.Write("VTOR\\VTRSAVE.BAK", "");
         std::filesystem::remove(game.PathOf("VTOR\\VTRSAVE.BAK"));
         moddata::MissionBlock buffer{};
         (void)moddata::PauseMission(game.folder, buffer, [] {});
       }},
      {"Resume", moddata::FilesPauseSwitchChanges(),
       [](const GameFolder& game) { (void)moddata::ResumeMission(game.folder); }},
      {"TestPackages", moddata::FilesTestSetterChanges(),
       [](const GameFolder& game) {
         moddata::MissionBlock buffer{};
         (void)moddata::SetPackagesCollected(game.folder, buffer, 200);
       }},
      {"ResetStats", moddata::FilesResetStatsChanges(RaceSet::North, 2),
       [](const GameFolder& game) {
         moddata::RaceTables tables;
         moddata::UpdateRaceStats(game.folder, tables, RaceSet::North, 2, moddata::ResetRaceStats);
       }},
      {"Save", moddata::FilesSaveChanges(RaceSet::North, 2),
       [](const GameFolder& game) {
         moddata::RaceTables tables;
         moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, 2);
         tables.north.checkpointsB.y[7] = -99.25f;
         tables.south.start.x[2] = 3.5f;
         moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 2);
         moddata::ExportRaceText(game.folder, tables, RaceSet::North, 2);
         moddata::NamesList names = moddata::DefaultNamesList();
         moddata::WriteNamesFile(game.folder, moddata::NamesFilePath(RaceSet::North), names);
       }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    GameFolder game;
    FillMod(game);
    const testing_support::FolderFiles before = FilesOf(game);
    GameFolder data;
    moddata::SnapshotStore store(data.root() / "snapshots");
    const moddata::Snapshot taken = store.Take(game.folder, command.name, command.files);
    command.run(game);
    ASSERT_NE(FilesOf(game), before) << "the command changed nothing";
    store.Restore(game.folder, taken.id);
    EXPECT_EQ(FilesOf(game), before);
    EXPECT_TRUE(game.reporter.texts.empty());
    // The restore kept the state it replaced, as a snapshot of its own.
    const std::vector<moddata::Snapshot> listed = store.List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].command == "Restore" || listed[1].command == "Restore");
  }
}

TEST(SnapshotStore, TheManifestNamesEachFileItsSizeAndDigestOrItsAbsence) {
  using enum moddata::SnapshotFile::State;
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots");
  const auto when = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16) +
                    std::chrono::hours(11) + std::chrono::milliseconds(30'045);
  // A folder where a file should be cannot be read: the command meets it as
  // it is, and a restore leaves it alone.
  std::filesystem::create_directories(game.PathOf("VTRACE\\N_0.STA"));
  const std::vector<std::string> files = {"VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK",
                                          "VTRACE\\N_0.STA"};
  const moddata::Snapshot taken = store.Take(game.folder, "Pause", files, when);
  EXPECT_EQ(taken.id, "20261216T110030.045Z-Pause");
  const std::vector<moddata::Snapshot> listed = store.List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.front().id, taken.id);
  EXPECT_EQ(listed.front().command, "Pause");
  EXPECT_EQ(listed.front().files,
            (std::vector<moddata::SnapshotFile>{
                {"VTOR\\VTRSAVE.SAV", Kept, 10, moddata::Sha256Of("save bytes")},
                {"VTOR\\VTRSAVE.BAK", Absent, 0, ""},
                {"VTRACE\\N_0.STA", Unread, 0, ""}}));
  // A second one in the same millisecond gets a name of its own.
  EXPECT_EQ(store.Take(game.folder, "Pause", files, when).id, "20261216T110030.045Z-Pause-2");
  game.Write("VTOR\\VTRSAVE.BAK", "made since");
  store.Restore(game.folder, taken.id);
  EXPECT_FALSE(std::filesystem::exists(game.PathOf("VTOR\\VTRSAVE.BAK")));
  EXPECT_TRUE(std::filesystem::is_directory(game.PathOf("VTRACE\\N_0.STA")));
}

TEST(SnapshotStore, OneCutShortByACrashIsNeverListedNorRestored) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save");
  GameFolder data;
  const std::filesystem::path folder = data.root() / "snapshots";
  moddata::SnapshotStore store(folder);
  const moddata::Snapshot whole =
      store.Take(game.folder, "Save", std::vector<std::string>{"VTOR\\VTRSAVE.SAV"});
  // What a crash leaves: a snapshot still being written, its manifest already there.
  std::filesystem::copy(folder / whole.id, folder / ".partial-20261216T120000.000Z-Reset");
  EXPECT_EQ(store.List().size(), 1u);
  EXPECT_THROW(store.Restore(game.folder, "20261216T120000.000Z-Reset"), moddata::SnapshotError);
}

// A kept copy damaged afterwards is refused before any file changes, whether
// its size tells or only its digest.
TEST(SnapshotStore, ARestoreRefusesADamagedCopyAndChangesNothing) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  } cases[] = {
      {"cut short",
       [](const std::filesystem::path& copy) { std::filesystem::resize_file(copy, 2); }},
      {"one byte changed, the size kept",
       [](const std::filesystem::path& copy) {
         std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(4);
         file.put('S');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
    game.Write("VTOR\\VTRSAVE.BAK", "backup");
    GameFolder data;
    const std::filesystem::path folder = data.root() / "snapshots";
    moddata::SnapshotStore store(folder);
    const moddata::Snapshot taken = store.Take(
        game.folder, "Save", std::vector<std::string>{"VTOR\\VTRSAVE.BAK", "VTOR\\VTRSAVE.SAV"});
    game.Write("VTOR\\VTRSAVE.SAV", "changed");
    std::filesystem::remove(game.PathOf("VTOR\\VTRSAVE.BAK"));
    c.damage(folder / taken.id / "file-1");
    const testing_support::FolderFiles before = FilesOf(game);
    EXPECT_THROW(store.Restore(game.folder, taken.id), moddata::SnapshotError);
    EXPECT_EQ(FilesOf(game), before);
    EXPECT_EQ(store.List().size(), 1u) << "no snapshot of a restore that did not happen";
  }
}

// Ids as people type them: whole, a prefix of one, last and last~N; a prefix
// of several names them all, and what matches none is no snapshot.
TEST(SnapshotStore, TakesAnIdAsPeopleTypeIt) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots");
  const std::vector<std::string> save = {"VTOR\\VTRSAVE.SAV"};
  const auto day = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);
  const std::string first = store.Take(game.folder, "Save", save, day + std::chrono::hours(9)).id;
  const std::string second =
      store.Take(game.folder, "Pause", save, day + std::chrono::hours(10)).id;
  const std::string third =
      store.Take(game.folder, "Save", save, day + std::chrono::hours(10) + std::chrono::minutes(5))
          .id;
  ASSERT_EQ(first, "20261216T090000.000Z-Save");
  const struct {
    const char* typed;
    std::string id;  // empty: refused with `refusal`
    std::string refusal;
  } cases[] = {
      {"20261216T090000.000Z-Save", first, ""},
      {"20261216T09", first, ""},
      {"20261216T100000", second, ""},
      {"last", third, ""},
      {"last~0", third, ""},
      {"last~2", first, ""},
      {"last~3", "", "there is no snapshot last~3"},
      {"last~", "", "there is no snapshot last~"},
      {"last~x", "", "there is no snapshot last~x"},
      {"20261216T10", "",
       "snapshot 20261216T10 is ambiguous: it may be " + second + " or " + third},
      {"2026", "",
       "snapshot 2026 is ambiguous: it may be " + first + ", " + second + " or " + third},
      {"20271216", "", "there is no snapshot 20271216"},
      {"", "", "there is no snapshot "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (!c.id.empty()) {
      EXPECT_EQ(store.IdOf(c.typed), c.id);
      continue;
    }
    try {
      (void)store.IdOf(c.typed);
      ADD_FAILURE() << "taken";
    } catch (const moddata::SnapshotError& error) {
      EXPECT_EQ(std::string(error.what()), c.refusal);
    }
  }
}

TEST(SnapshotStore, KeepsTheNewestWithinItsBoundsAndRecentResets) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", std::string(100, 's'));
  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots",
                               {.snapshots = 3, .bytes = 1 << 20, .resetsKeptAmong = 3});
  const std::vector<std::string> save = {"VTOR\\VTRSAVE.SAV"};
  std::chrono::system_clock::time_point when =
      std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);
  const char* commands[] = {"Save", "Reset", "Save", "Save", "Save"};
  for (const char* command : commands) {
    (void)store.Take(game.folder, command, save, when);
    when += std::chrono::minutes(1);
  }
  std::vector<std::string> kept;
  for (const moddata::Snapshot& snapshot : store.List()) kept.push_back(snapshot.command);
  EXPECT_EQ(kept, (std::vector<std::string>{"Save", "Save", "Save"}))
      << "the reset went once it was no longer among the newest three";

  // By bytes: each snapshot holds 100 bytes of copy and its manifest.
  GameFolder small;
  moddata::SnapshotStore bytes(small.root() / "snapshots",
                               {.snapshots = 500, .bytes = 400, .resetsKeptAmong = 20});
  for (int i = 0; i < 4; ++i) {
    (void)bytes.Take(game.folder, i == 0 ? "Reset" : "Save", save, when);
    when += std::chrono::minutes(1);
  }
  const std::vector<moddata::Snapshot> left = bytes.List();
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.front().command, "Reset") << "a recent reset stays";
  EXPECT_LT(left.size(), 4u);
}

// A reset that fills the bytes stays while recent; the snapshot just taken stays
// too, also when the clock was set back since the reset.
TEST(SnapshotStore, TheOneJustTakenStaysWhenAKeptResetFillsTheBytes) {
  const auto reset = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);
  const struct {
    const char* what;
    std::chrono::system_clock::time_point when;
  } cases[] = {
      {"taken after the reset", reset + std::chrono::minutes(1)},
      {"taken with the clock set back", reset - std::chrono::minutes(1)},
  };
  const std::vector<std::string> save = {"VTOR\\VTRSAVE.SAV"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    GameFolder data;
    moddata::SnapshotStore store(data.root() / "snapshots",
                                 {.snapshots = 500, .bytes = 400, .resetsKeptAmong = 20});
    game.Write("VTOR\\VTRSAVE.SAV", std::string(1000, 'r'));
    (void)store.Take(game.folder, "Reset", save, reset);
    game.Write("VTOR\\VTRSAVE.SAV", "saved");
    const moddata::Snapshot taken = store.Take(game.folder, "Save", save, c.when);
    std::vector<std::string> kept;
    for (const moddata::Snapshot& snapshot : store.List()) kept.push_back(snapshot.command);
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"Reset", "Save"}));
    game.Write("VTOR\\VTRSAVE.SAV", "changed");
    store.Restore(game.folder, taken.id, reset + std::chrono::minutes(2));
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "saved");
  }
}

TEST(SnapshotStore, AStoreThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "save");
  GameFolder data;
  data.Write("snapshots", "a file where the folder should be");
  moddata::SnapshotStore store(data.root() / "snapshots");
  try {
    (void)store.Take(game.folder, "Save", std::vector<std::string>{"VTOR\\VTRSAVE.SAV"});
    ADD_FAILURE() << "no error";
  } catch (const moddata::SnapshotError& error) {
    EXPECT_NE(std::string(error.what()).find(data.root().string()), std::string::npos)
        << error.what();
  }

  // A copy the disk has no room for: nothing is left in the store but its
  // lock, not even the part of the copy written.
  GameFolder room;
  game.Write("VTOR\\VTRSAVE.SAV", std::string(300, 's'));
  moddata::SnapshotStore full(room.root() / "snapshots");
  const testing_support::FileSizeLimit limit(200);
  EXPECT_THROW((void)full.Take(game.folder, "Save", std::vector<std::string>{"VTOR\\VTRSAVE.SAV"}),
               moddata::SnapshotError);
  EXPECT_EQ(room.Listing(),
            (std::vector<std::string>{"VTOR", "VTRACE", "snapshots", "snapshots/.lock"}));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// An environment variable set for one scope, then as it was.
class Environment {
 public:
  explicit Environment(const char* variable) : name_(variable) {
    if (const char* value = std::getenv(variable)) saved_ = value;
  }
  ~Environment() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Outside the game folder, so the game and the mod see nothing new.
TEST(SnapshotStore, LivesInTheUsersDataFolderApartForEachGameFolder) {
  const Environment xdg("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", "/data/home", 1);
  setenv("HOME", "/home/player", 1);
  const fs::path store = moddata::SnapshotStore::ForGameFolder("/games/San Andreas").folder();
  EXPECT_EQ(store.parent_path(), "/data/home/vantorra-panel/snapshots");
  EXPECT_TRUE(store.filename().string().starts_with("San Andreas-")) << store;
  EXPECT_NE(moddata::SnapshotStore::ForGameFolder("/other/San Andreas").folder(), store);
  EXPECT_EQ(moddata::SnapshotStore::ForGameFolder("/games/San Andreas/").folder(), store);

  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(moddata::SnapshotStore::ForGameFolder("/games/San Andreas").folder().parent_path(),
            "/home/player/.local/share/vantorra-panel/snapshots");
  unsetenv("HOME");
  EXPECT_THROW((void)moddata::SnapshotStore::ForGameFolder("/games/San Andreas"),
               moddata::SnapshotError);
}

// The user's stores in a temporary data folder, for a game folder that is also
// reached through links elsewhere: `link` to the folder, `vtor` to its VTOR.
class UsersStore : public testing::Test {
 protected:
  UsersStore() {
    setenv("XDG_DATA_HOME", data.root().c_str(), 1);
    game.Write("VTOR\\VTRSAVE.SAV", "first");
    fs::create_directory_symlink(real, link);
    fs::create_directory_symlink(real / "VTOR", elsewhere.root() / "vtor");
  }

  std::vector<std::string> ListedIds(const fs::path& spelling) const {
    std::vector<std::string> ids;
    for (const moddata::Snapshot& snapshot :
         moddata::SnapshotStore::ForGameFolder(spelling).List()) {
      ids.push_back(snapshot.id);
    }
    return ids;
  }

  // Where a store was kept before stores were named by the canonical path: by
  // the path as spelt, made absolute and lexically normal.
  fs::path StoreAsOnceNamed(const fs::path& spelling) const {
    const fs::path spelt = fs::absolute(spelling).lexically_normal();
    return data.root() / "vantorra-panel" / "snapshots" /
           (spelt.filename().string() + "-" + moddata::Sha256Of(spelt.string()).substr(0, 16));
  }

  const Environment xdg{"XDG_DATA_HOME"};
  GameFolder data;
  GameFolder game;
  GameFolder elsewhere;
  const fs::path real = fs::canonical(game.root());
  const fs::path link = elsewhere.root() / "link";
  testing_support::RecordingReporter reporter;
  const moddata::ModFolder linked{link, reporter};
  const std::vector<std::string> save = {"VTOR\\VTRSAVE.SAV"};
};

TEST_F(UsersStore, EverySpellingOfAGameFolderSharesOneStore) {
  const fs::path store = moddata::SnapshotStore::ForGameFolder(real).folder();
  const fs::path spellings[] = {
      link,
      link.string() + "/",
      real.string() + "/",
      real / "VTOR" / "..",
      // Lexically the folder of the links; in fact the game folder.
      elsewhere.root() / "vtor" / "..",
  };
  for (const fs::path& spelling : spellings) {
    EXPECT_EQ(moddata::SnapshotStore::ForGameFolder(spelling).folder(), store) << spelling;
  }
  EXPECT_NE(moddata::SnapshotStore::ForGameFolder(elsewhere.root()).folder(), store);

  const moddata::Snapshot throughLink =
      moddata::SnapshotStore::ForGameFolder(link).Take(linked, "Save", save);
  game.Write("VTOR\\VTRSAVE.SAV", "second");
  const moddata::Snapshot throughFolder =
      moddata::SnapshotStore::ForGameFolder(real).Take(game.folder, "Pause", save);
  std::vector<std::string> both = {throughLink.id, throughFolder.id};
  std::ranges::sort(both);
  EXPECT_EQ(ListedIds(real), both);
  EXPECT_EQ(ListedIds(link), both);

  moddata::SnapshotStore::ForGameFolder(link).Restore(linked, throughFolder.id);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "second");
  moddata::SnapshotStore::ForGameFolder(real).Restore(game.folder, throughLink.id);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "first");
  EXPECT_TRUE(reporter.texts.empty());
}

// Snapshots kept through a link before stay listed and restorable through it:
// they move into the folder's store, and none is lost on the way.
TEST_F(UsersStore, AStoreOnceNamedByALinkMovesIntoTheFoldersStore) {
  const auto when = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);
  const fs::path once = StoreAsOnceNamed(link);
  const moddata::Snapshot old = moddata::SnapshotStore(once).Take(linked, "Save", save, when);
  // The folder's store has one of the same millisecond and command.
  game.Write("VTOR\\VTRSAVE.SAV", "second");
  const moddata::Snapshot own =
      moddata::SnapshotStore::ForGameFolder(real).Take(game.folder, "Save", save, when);
  ASSERT_EQ(own.id, old.id);
  ASSERT_TRUE(fs::is_directory(once)) << "the folder's own spelling leaves the link's store";
  // No whole snapshot: not moved, and not deleted either.
  fs::create_directory(once / "20261216T010000.000Z-Reset");
  game.Write("VTOR\\VTRSAVE.SAV", "third");

  const fs::path store = moddata::SnapshotStore::ForGameFolder(link).folder();
  EXPECT_EQ(ListedIds(link), (std::vector<std::string>{own.id, own.id + "-2"}));
  EXPECT_EQ(fs::directory_iterator(once)->path().filename(), "20261216T010000.000Z-Reset");
  moddata::SnapshotStore::ForGameFolder(link).Restore(linked, own.id + "-2",
                                                      when + std::chrono::minutes(1));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "first");
  moddata::SnapshotStore::ForGameFolder(link).Restore(linked, own.id,
                                                      when + std::chrono::minutes(2));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "second");

  // The bounds count the snapshots moved in: 2 moved, 2 restores, 1 more.
  moddata::SnapshotStore bounded(store, {.snapshots = 3, .bytes = 1 << 20, .resetsKeptAmong = 0});
  (void)bounded.Take(game.folder, "Save", save, when + std::chrono::minutes(3));
  EXPECT_EQ(bounded.List().size(), 3u);

  // Emptied of what is not ours to delete, the old store goes.
  fs::remove(once / "20261216T010000.000Z-Reset");
  (void)moddata::SnapshotStore::ForGameFolder(link);
  EXPECT_FALSE(fs::exists(once));
}

TEST_F(UsersStore, AMoveThatFailsLeavesBothStoresAsTheyWere) {
  (void)moddata::SnapshotStore(StoreAsOnceNamed(link)).Take(linked, "Save", save);
  // A file where the folder's store would be.
  const fs::path store = moddata::SnapshotStore::ForGameFolder(real).folder();
  fs::create_directories(store.parent_path());
  std::ofstream(store) << "in the way";
  const testing_support::FolderFiles before = FilesOf(data);
  EXPECT_THROW((void)moddata::SnapshotStore::ForGameFolder(link), moddata::SnapshotError);
  EXPECT_EQ(FilesOf(data), before);
}

// A command's snapshot goes into the store of the folder however it is spelt,
// and the store stays the command's until what KeepSnapshot gave is dropped.
TEST_F(UsersStore, AKeptSnapshotIsInTheFoldersStoreAndHoldsItsLock) {
  const fs::path store = moddata::SnapshotStore::ForGameFolder(real).folder();
  {
    const moddata::KeptSnapshot kept = moddata::KeepSnapshot(linked, "Save", save);
    EXPECT_EQ(kept.store.folder(), store);
    EXPECT_EQ(ListedIds(real), std::vector<std::string>{kept.id});
    EXPECT_THROW((void)moddata::StoreLock(store, std::chrono::milliseconds(0)),
                 moddata::SnapshotError);
  }
  EXPECT_NO_THROW((void)moddata::StoreLock(store, std::chrono::milliseconds(0)));
}

TEST_F(UsersStore, NoKeptSnapshotWhenTheStoreCannotBeMade) {
  const fs::path store = moddata::SnapshotStore::ForGameFolder(real).folder();
  fs::create_directories(store.parent_path());
  std::ofstream(store) << "in the way";
  const testing_support::FolderFiles before = FilesOf(data);
  EXPECT_THROW((void)moddata::KeepSnapshot(linked, "Save", save), moddata::SnapshotError);
  EXPECT_EQ(FilesOf(data), before);
}

}  // namespace
