/*
 * Checks pausing and resuming a mission and setting its package count, all by comparing the bytes
 * of the save and its backup in a temporary game folder. Pausing copies the save to the backup,
 * waits, then changes two words of the save; resuming copies the backup over the save and then
 * removes it. Setting packages edits the save alone. The caller's MissionBlock is the buffer a
 * record is read into and written from, and its contents carry over from one call to the next.
 */
#include "moddata/mission/mission_controls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game_folder.h"

namespace {

using moddata::Outcome;
using testing_support::GameFolder;
using testing_support::PatternBytes;
using testing_support::Words;

// The save with the paused values written over `save`.
std::string Paused(std::string save) {
  // Status is the word at byte 0 and the package count the word at byte 32. Four bytes replace
  // four, so the length stays the same.
  save.replace(0, 4, Words({2}));
  save.replace(32, 4, Words({400}));
  return save;
}

// The save is longer than the 124-byte record, so the bytes after the record must reach the backup
// and also survive the change to the save.
TEST(PauseMission, BacksUpTheWholeSaveThenSetsOnlyStatusAndPackages) {
  GameFolder game;
  const std::string save = PatternBytes(200, 1);
  game.Write("VTOR\\VTRSAVE.SAV", save);
  moddata::MissionBlock buffer{};
  int waits = 0;
  // The callback runs between the two file operations, so the checks inside it see the state that
  // neither the start nor the end of the call can show.
  const Outcome done = moddata::PauseMission(game.folder, buffer, [&] {
    ++waits;
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save) << "the wait comes after the backup";
    EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save) << "and before the save changes";
  });
  EXPECT_EQ(done, Outcome::Done);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), Paused(save));
  EXPECT_TRUE(moddata::IsMissionPaused(game.folder));
  EXPECT_TRUE(game.reporter.texts.empty());
}

// Resuming must also delete the backup: the final listing holds nothing but the two folders and
// the save.
TEST(PauseMission, PauseThenResumeGivesBackTheSaveByteForByte) {
  GameFolder game;
  const std::string save = PatternBytes(300, 2);
  game.Write("VTOR\\VTRSAVE.SAV", save);
  moddata::MissionBlock buffer{};
  ASSERT_EQ(moddata::PauseMission(game.folder, buffer, [] {}), Outcome::Done);
  ASSERT_EQ(moddata::ResumeMission(game.folder), Outcome::Done);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
  EXPECT_FALSE(game.Exists("VTOR\\VTRSAVE.BAK"));
  EXPECT_FALSE(moddata::IsMissionPaused(game.folder));
  EXPECT_EQ(game.Listing(), (std::vector<std::string>{"VTOR", "VTOR/VTRSAVE.SAV", "VTRACE"}));
}

// Both operations have to write through the links into the file at their end. Putting a new file
// in place of the save's path would turn the link into a plain file and leave the linked file with
// the paused values.
TEST(PauseMission, PauseThenResumeKeepsALinkedSaveALinkAndRestoresWhatItPointsTo) {
  // The save links, through a relative link in the game folder, to a file kept
  // elsewhere, as a save synchronised by another program may be.
  GameFolder game;
  GameFolder elsewhere;
  const std::string save = PatternBytes(300, 3);
  elsewhere.Write("slot1.sav", save);
  std::filesystem::create_symlink(elsewhere.PathOf("slot1.sav"), game.root() / "save-link");
  // A relative link is resolved from the folder that holds it, here VTOR, so "../save-link" means
  // the link in the game folder's root.
  std::filesystem::create_symlink("../save-link", game.PathOf("VTOR\\VTRSAVE.SAV"));
  // Taken before pausing, so a backup or temporary file left beside the linked file would be
  // noticed.
  const auto othersBefore = elsewhere.Listing();

  moddata::MissionBlock buffer{};
  ASSERT_EQ(moddata::PauseMission(game.folder, buffer, [] {}), Outcome::Done);
  EXPECT_EQ(elsewhere.Read("slot1.sav"), Paused(save));
  ASSERT_EQ(moddata::ResumeMission(game.folder), Outcome::Done);

  EXPECT_TRUE(std::filesystem::is_symlink(game.PathOf("VTOR\\VTRSAVE.SAV")));
  EXPECT_EQ(std::filesystem::read_symlink(game.PathOf("VTOR\\VTRSAVE.SAV")), "../save-link");
  EXPECT_TRUE(std::filesystem::is_symlink(game.root() / "save-link"));
  EXPECT_EQ(elsewhere.Read("slot1.sav"), save) << "the file linked to holds the save again";
  EXPECT_EQ(elsewhere.Listing(), othersBefore) << "no copy left beside it";
  EXPECT_EQ(game.Listing(),
            (std::vector<std::string>{"VTOR", "VTOR/VTRSAVE.SAV", "VTRACE", "save-link"}));
  EXPECT_TRUE(game.reporter.texts.empty());
}

// The backup has to succeed before anything else happens: when it fails, the wait is not called
// and the save keeps its bytes, since changing it without a backup would leave nothing to resume
// from.
TEST(PauseMission, AFailedBackupChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(const GameFolder&)> setUp;
    std::string reason;
  };
  const Case cases[] = {
      {"backup is a folder",
       [](const GameFolder& g) {
         g.Write("VTOR\\VTRSAVE.SAV", PatternBytes(124));
         std::filesystem::create_directory(g.PathOf("VTOR\\VTRSAVE.BAK"));
       },
       "Is a directory"},
      {"no save", [](const GameFolder&) {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    c.setUp(game);
    const auto before = game.Listing();
    // The second case has no save to read, so an empty string stands for that and skips the
    // content check at the end.
    const std::string save = game.Exists("VTOR\\VTRSAVE.SAV") ? game.Read("VTOR\\VTRSAVE.SAV") : "";
    moddata::MissionBlock buffer{};
    bool waited = false;
    EXPECT_EQ(moddata::PauseMission(game.folder, buffer, [&] { waited = true; }), Outcome::Failed);
    EXPECT_FALSE(waited);
    EXPECT_EQ(
        game.reporter.texts,
        std::vector<std::string>{"Could not copy \"" + game.PathOf("VTOR/VTRSAVE.SAV").string() +
                                 "\" to \"" + game.PathOf("VTOR/VTRSAVE.BAK").string() + "\". " +
                                 c.reason + "\r\nNothing was changed."});
    // The listing holds names only, so the save's contents are compared separately.
    EXPECT_EQ(game.Listing(), before);
    if (!save.empty()) {
      EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
    }
  }
}

// A folder in the save's place makes the copy fail. The backup may be deleted only after a
// successful copy, because until then it can be the one remaining copy of the original save.
TEST(ResumeMission, AFailedRestoreKeepsBothFiles) {
  GameFolder game;
  const std::string backup = PatternBytes(124, 3);
  game.Write("VTOR\\VTRSAVE.BAK", backup);
  std::filesystem::create_directory(game.PathOf("VTOR\\VTRSAVE.SAV"));
  EXPECT_EQ(moddata::ResumeMission(game.folder), Outcome::Failed);
  EXPECT_EQ(
      game.reporter.texts,
      std::vector<std::string>{"Could not copy \"" + game.PathOf("VTOR/VTRSAVE.BAK").string() +
                               "\" to \"" + game.PathOf("VTOR/VTRSAVE.SAV").string() +
                               "\". Is a directory\r\nBoth files were kept."});
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), backup);
}

// Only bytes 32 to 35 may change. The save and backup differ in length and content, so writing to
// the wrong file or copying one over the other would show.
TEST(SetPackagesCollected, ChangesOnlyThePackageCountAndNeverTheBackup) {
  GameFolder game;
  const std::string save = PatternBytes(200, 4);
  const std::string backup = PatternBytes(124, 5);
  game.Write("VTOR\\VTRSAVE.SAV", save);
  game.Write("VTOR\\VTRSAVE.BAK", backup);
  moddata::MissionBlock buffer{};
  ASSERT_EQ(moddata::SetPackagesCollected(game.folder, buffer, 200), Outcome::Done);
  std::string expected = save;
  expected.replace(32, 4, Words({200}));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), expected);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), backup);
}

// The second save supplies just 4 of the 124 bytes, so the rest of the buffer still holds the
// first record. The full record is then written: word 0 is 7, the count at byte 32 is 200, and the
// other bytes come from the first save.
TEST(SetPackagesCollected, AShortSaveKeepsTheValuesOfTheLastRecordRead) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", PatternBytes(124, 6));
  moddata::MissionBlock buffer{};
  ASSERT_EQ(moddata::SetPackagesCollected(game.folder, buffer, 100), Outcome::Done);
  game.Write("VTOR\\VTRSAVE.SAV", Words({7}));
  ASSERT_EQ(moddata::SetPackagesCollected(game.folder, buffer, 200), Outcome::Done);
  std::string expected = PatternBytes(124, 6);
  expected.replace(0, 4, Words({7}));
  expected.replace(32, 4, Words({200}));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), expected);
}

TEST(SetPackagesCollected, UnopenableSaveShowsTheSaveFileText) {
  GameFolder game;
  // The folder is empty, so remove can delete it. Without it the save cannot be opened or created,
  // and the listing below shows that the folder is not made again.
  std::filesystem::remove(game.PathOf("VTOR"));
  moddata::MissionBlock buffer{};
  EXPECT_EQ(moddata::SetPackagesCollected(game.folder, buffer, 100), Outcome::Failed);
  EXPECT_EQ(game.reporter.texts,
            std::vector<std::string>{"Could not Open Save File / Mod not installed."});
  EXPECT_EQ(game.Listing(), std::vector<std::string>{"VTRACE"});
}

}  // namespace
