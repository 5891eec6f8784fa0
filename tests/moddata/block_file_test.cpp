/*
 * Exercises the calls that read, change, write, copy, replace and delete the mod's files, against
 * real files in a GameFolder that the tests build for themselves. Block calls answer with an
 * Outcome and leave their failure text in game.reporter, while copies, deletes and replacements
 * hand the reason back in their result, so the checks differ between the two groups. A FileHandle
 * kept open plays the other program, and a FileSizeLimit plays the full disk. Besides the result,
 * many tests compare file bytes and the folder listing, because a failed call must leave neither a
 * damaged file nor a stray one. The disk step hook at the end is shared state that has to be reset
 * after use.
 */
#include "moddata/files/block_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "game_folder.h"
#include "moddata/files/disk_steps.h"
#include "moddata/files/file_handle.h"

namespace moddata {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// FileChange; moved into the unnamed namespace below it would no longer be picked. It makes a
// failed comparison show the reason text.
void PrintTo(const FileChange& change, std::ostream* os) {
  *os << (change.done() ? std::string("done") : "failed: " + change.reason());
}
}  // namespace moddata

namespace {

using moddata::FileChange;
using moddata::Outcome;

using moddata::Sharing;
using testing_support::FileSizeLimit;
using testing_support::GameFolder;
using testing_support::PatternBytes;

// The length N is passed explicitly, so zero bytes inside the block are kept and do not end the
// string. As a string, a block can be compared with substr pieces of the expected file.
template <std::size_t N>
std::string AsString(const std::array<std::byte, N>& block) {
  return std::string(reinterpret_cast<const char*>(block.data()), N);
}

// Gives a buffer one known value throughout, so that a byte a call should have left alone shows up
// when it changes. N cannot be deduced and is named at the call, as in Filled<124>('\xAA').
template <std::size_t N>
std::array<std::byte, N> Filled(char value) {
  std::array<std::byte, N> block;
  block.fill(static_cast<std::byte>(value));
  return block;
}

// A missing file counts as success: zero bytes are read, so all 124 bytes keep 0xAA, and the
// caller's text is not reported.
TEST(ReadBlock, MissingFileIsCreatedEmptyAndLeavesTheBufferAsItWas) {
  GameFolder game;
  auto buffer = Filled<124>('\xAA');
  EXPECT_EQ(moddata::ReadBlock(game.folder, "VTOR\\VTRSAVE.SAV", buffer, Sharing::Shared,
                               "Could not Open File"),
            Outcome::Done);
  EXPECT_EQ(AsString(buffer), std::string(124, '\xAA'));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), "");
  EXPECT_TRUE(game.reporter.texts.empty());
}

TEST(ReadBlock, MissingFolderFailsWithTheCallersTextAndCreatesNothing) {
  GameFolder game;
  // This remove deletes a folder only while it is empty, which VTRACE is in a fresh GameFolder.
  // The listing is taken after it, so a folder or file made again by the failing read would show
  // as a difference.
  std::filesystem::remove(game.PathOf("VTRACE"));
  const auto before = game.Listing();
  auto buffer = Filled<600>('\x11');
  EXPECT_EQ(moddata::ReadBlock(game.folder, "VTRACE\\START_N.DAT", buffer, Sharing::Exclusive,
                               "Could not Open START_N.DAT File"),
            Outcome::Failed);
  EXPECT_EQ(game.reporter.texts, std::vector<std::string>{"Could not Open START_N.DAT File"});
  EXPECT_EQ(AsString(buffer), std::string(600, '\x11'));
  EXPECT_EQ(game.Listing(), before);
}

// A file shorter than the buffer is no error. With 10 bytes in the file, the first 10 of the
// buffer come from it and the other 190 stay 0xEE; with 1000 bytes, the first 200 fill the buffer
// and the rest is not read into it.
TEST(ReadBlock, FileLengthDecidesHowMuchOfTheBufferIsFilled) {
  struct Case {
    std::size_t fileLength;
  };
  // The lengths sit on both sides of the 200-byte buffer: empty, short, one byte short, exact and
  // longer.
  for (const Case c : {Case{0}, Case{10}, Case{199}, Case{200}, Case{1000}}) {
    SCOPED_TRACE(c.fileLength);
    GameFolder game;
    const std::string file = PatternBytes(c.fileLength, 3);
    game.Write("VTOR\\DGF_NW.SAV", file);
    auto buffer = Filled<200>('\xEE');
    ASSERT_EQ(moddata::ReadBlock(game.folder, "VTOR\\DGF_NW.SAV", buffer, Sharing::Shared, "x"),
              Outcome::Done);
    const std::size_t filled = std::min<std::size_t>(c.fileLength, 200);
    EXPECT_EQ(AsString(buffer), file.substr(0, filled) + std::string(200 - filled, '\xEE'));
    EXPECT_EQ(game.Read("VTOR\\DGF_NW.SAV"), file) << "a read changes nothing";
  }
}

// The 600-byte block covers bytes 0 to 599 of a 1000-byte file. Bytes 600 to 999 must survive,
// which they would not if the file were truncated on opening.
TEST(WriteBlock, ReplacesTheBlockAndKeepsWhatLiesBeyondIt) {
  GameFolder game;
  const std::string before = PatternBytes(1000, 1);
  game.Write("VTRACE\\N_0_A.CHK", before);
  const auto block = Filled<600>('\x5A');
  EXPECT_EQ(moddata::WriteBlock(game.folder, "VTRACE\\N_0_A.CHK", block, Sharing::Exclusive, "x"),
            Outcome::Done);
  EXPECT_EQ(game.Read("VTRACE\\N_0_A.CHK"), std::string(600, '\x5A') + before.substr(600));
}

// One file starts with 10 bytes and the other does not exist; both must end as exactly the 200
// bytes of the block.
TEST(WriteBlock, GrowsShortAndMissingFilesToTheBlockSize) {
  GameFolder game;
  game.Write("VTRACE\\N_0_A.CAR", PatternBytes(10));
  const auto block = Filled<200>('\x01');
  ASSERT_EQ(moddata::WriteBlock(game.folder, "VTRACE\\N_0_A.CAR", block, Sharing::Exclusive, "x"),
            Outcome::Done);
  ASSERT_EQ(moddata::WriteBlock(game.folder, "VTRACE\\N_0_B.CAR", block, Sharing::Exclusive, "x"),
            Outcome::Done);
  EXPECT_EQ(game.Read("VTRACE\\N_0_A.CAR"), std::string(200, '\x01'));
  EXPECT_EQ(game.Read("VTRACE\\N_0_B.CAR"), std::string(200, '\x01'));
}

// The buffer is smaller than the file: 124 bytes against 200. It starts as zeros, so finding the
// file's bytes in it afterwards proves that the read came before the change, and bytes 124 to 199
// must outlast the write.
TEST(UpdateBlock, KeepsEveryByteTheChangeLeavesAlone) {
  GameFolder game;
  const std::string before = PatternBytes(200, 9);
  game.Write("VTOR\\VTRSAVE.SAV", before);
  auto buffer = Filled<124>('\0');
  ASSERT_EQ(moddata::UpdateBlock(
                game.folder, "VTOR\\VTRSAVE.SAV", buffer,
                [](std::span<std::byte> b) { b[32] = std::byte{0x7F}; }, Sharing::Shared, "x"),
            Outcome::Done);
  std::string expected = before;
  expected[32] = '\x7F';
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), expected);
  EXPECT_EQ(AsString(buffer), expected.substr(0, 124));
}

// The buffer's earlier content matters here. The read replaces its first 10 bytes, the change sets
// byte 0, and the 114 bytes of 0x33 past the file's end are written too, giving 10 + 114 = 124
// bytes. A caller must therefore fill the buffer with sensible values before the call.
TEST(UpdateBlock, ShortFileKeepsTheBuffersOlderBytesAndGrowsToTheBlock) {
  GameFolder game;
  const std::string file = PatternBytes(10, 4);
  game.Write("VTOR\\VTRSAVE.SAV", file);
  auto buffer = Filled<124>('\x33');
  ASSERT_EQ(moddata::UpdateBlock(
                game.folder, "VTOR\\VTRSAVE.SAV", buffer,
                [](std::span<std::byte> b) { b[0] = std::byte{2}; }, Sharing::Shared, "x"),
            Outcome::Done);
  std::string expected = file + std::string(114, '\x33');
  expected[0] = '\x02';
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), expected);
}

// The game writes its records while the panel changes one of the file's: a
// write that came between the panel's read and its write stays, since only
// the words the change made different are written.
TEST(UpdateBlock, AGameWriteBetweenTheReadAndTheWriteIsNeverSetBack) {
  // The change callback runs after the read and before the write, so writing the file from inside
  // it lands exactly in that gap. By then the buffer holds the older bytes 300 to 359; writing the
  // whole block back would undo the game's record, while bytes 4 and 11 must still reach the file.
  GameFolder game;
  game.Write("VTRACE\\N_0.STA", PatternBytes(600, 3));
  const std::string gameRecord = PatternBytes(60, 77);
  auto buffer = Filled<600>('\0');
  ASSERT_EQ(moddata::UpdateBlock(
                game.folder, "VTRACE\\N_0.STA", buffer,
                [&](std::span<std::byte> b) {
                  game.Write("VTRACE\\N_0.STA", PatternBytes(600, 3).replace(300, 60, gameRecord));
                  b[4] = std::byte{0x11};
                  b[11] = std::byte{0x22};
                },
                Sharing::Shared, "x"),
            Outcome::Done);
  std::string expected = PatternBytes(600, 3).replace(300, 60, gameRecord);
  expected[4] = '\x11';
  expected[11] = '\x22';
  EXPECT_EQ(game.Read("VTRACE\\N_0.STA"), expected);
}

// A read that fails part way is no end of the file: nothing is written back
// over what could not be read.
TEST(UpdateBlock, AReadErrorIsReportedAndNothingIsWritten) {
  GameFolder game;
  // Offset 0 of a process's own memory is never mapped: every read of it fails.
  std::filesystem::create_symlink("/proc/self/mem", game.PathOf("VTRACE/N_0.STA"));
  auto buffer = Filled<600>('\0');
  // Stays false only if the callback is not run after the failed read, so no caller edits a buffer
  // that was never filled.
  bool changed = false;
  EXPECT_EQ(moddata::UpdateBlock(
                game.folder, "VTRACE\\N_0.STA", buffer, [&](auto) { changed = true; },
                Sharing::Shared, "x"),
            Outcome::Failed);
  EXPECT_FALSE(changed);
  // A failed read has its own text with the path and the system's reason; the caller's "x" belongs
  // to a failed open and does not appear.
  EXPECT_EQ(game.reporter.texts, std::vector<std::string>{"Could not read file \"" +
                                                          game.PathOf("VTRACE/N_0.STA").string() +
                                                          "\": a read failed: Input/output error"});
  // Cleared so that the count below covers the ReadBlock call alone.
  game.reporter.texts.clear();
  EXPECT_EQ(moddata::ReadBlock(game.folder, "VTRACE\\N_0.STA", buffer, Sharing::Shared, "x"),
            Outcome::Failed);
  EXPECT_EQ(game.reporter.texts.size(), 1u);
}

// The yes-or-no call and the one that gives a reason must agree for each path. Neither may have
// side effects: unlike ReadBlock, asking about a missing file does not create it, and a refusal is
// returned without being reported.
TEST(OpensForUpdate, AnswersTrueOnlyForAFileThatOpensForReadingAndWriting) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", "x");
  game.Write("VTOR\\READONLY.SAV", "x");
  std::filesystem::permissions(
      game.PathOf("VTOR\\READONLY.SAV"),
      std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  std::filesystem::create_directory(game.PathOf("VTOR\\VTRSAVE.BAK"));
  game.Write("VTOR\\HELD.SAV", "x");
  // Has to stay open until the loop is over, since this handle is the reason HELD.SAV is refused.
  moddata::FileHandle holder(game.PathOf("VTOR\\HELD.SAV"), moddata::OpenMode::OpenExisting,
                             Sharing::Exclusive);
  ASSERT_TRUE(holder.IsOpen());

  struct Case {
    const char* modPath;
    const char* refusal;  // none: the file exists
  };
  const Case cases[] = {
      {"VTOR\\VTRSAVE.SAV", ""},
      {"VTOR\\READONLY.SAV", "is read-only"},
      {"VTOR\\VTRSAVE.BAK", "is a folder"},
      {"VTOR\\HELD.SAV", "is in use by another program"},
      {"VTOR\\MISSING.SAV", "does not exist"},
      {"NOFOLDER\\MISSING.SAV", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modPath);
    // An empty refusal in the table doubles as the expected yes.
    const bool exists = *c.refusal == '\0';
    EXPECT_EQ(moddata::OpensForUpdate(game.folder, c.modPath), exists);
    const moddata::UpdateAccess check = moddata::CheckOpensForUpdate(game.folder, c.modPath);
    EXPECT_EQ(check.opens, exists);
    EXPECT_EQ(check.refusal, c.refusal);
  }
  EXPECT_FALSE(game.Exists("VTOR\\MISSING.SAV"));
  EXPECT_TRUE(game.reporter.texts.empty());
}

// Shared beside Shared is the one pair that goes together; Exclusive on either side refuses the
// second open. A refused write must also leave the 600 bytes as they were and report once.
TEST(Sharing, AnOpenIsRefusedExactlyWhenItConflictsWithAnotherOpen) {
  struct Case {
    Sharing held;
    Sharing asked;
    bool opens;
  };
  for (const Case c : {Case{Sharing::Shared, Sharing::Shared, true},
                       Case{Sharing::Shared, Sharing::Exclusive, false},
                       Case{Sharing::Exclusive, Sharing::Shared, false},
                       Case{Sharing::Exclusive, Sharing::Exclusive, false}}) {
    GameFolder game;
    const std::string before = PatternBytes(600);
    game.Write("VTRACE\\N_3.STA", before);
    // Plays the other program. It is opened before the write and lives to the end of the loop
    // body, so the write meets it, and the next case starts without it.
    moddata::FileHandle game_side(game.PathOf("VTRACE\\N_3.STA"), moddata::OpenMode::OpenExisting,
                                  c.held);
    ASSERT_TRUE(game_side.IsOpen());
    const auto block = Filled<600>('\0');
    EXPECT_EQ(
        moddata::WriteBlock(game.folder, "VTRACE\\N_3.STA", block, c.asked, "Could not Open File"),
        c.opens ? Outcome::Done : Outcome::Failed);
    EXPECT_EQ(game.Read("VTRACE\\N_3.STA"), c.opens ? std::string(600, '\0') : before);
    EXPECT_EQ(game.reporter.texts.size(), c.opens ? 0u : 1u);
  }
}

// The refusal comes at the open, so the reporter gets the caller's own text and not the one for a
// failed write.
TEST(WriteBlock, ReadOnlyFileIsAFailedOpen) {
  GameFolder game;
  game.Write("VTRACE\\START_N.DAT", "abc");
  std::filesystem::permissions(game.PathOf("VTRACE\\START_N.DAT"),
                               std::filesystem::perms::owner_read);
  const auto block = Filled<600>('\0');
  EXPECT_EQ(moddata::WriteBlock(game.folder, "VTRACE\\START_N.DAT", block, Sharing::Exclusive,
                                "Could not Open START_N.DAT File"),
            Outcome::Failed);
  EXPECT_EQ(game.reporter.texts, std::vector<std::string>{"Could not Open START_N.DAT File"});
  EXPECT_EQ(game.Read("VTRACE\\START_N.DAT"), "abc");
}

// The counterpart of a failed open: the file can be opened, but the 600-byte block does not fit
// under the 100-byte limit. The message then names the path and the system's reason, and the
// caller's text is not used.
TEST(WriteBlock, AWriteThatFailsAfterTheOpenIsReported) {
  GameFolder game;
  const auto block = Filled<600>('\x42');
  Outcome result = Outcome::Done;
  {
    // Going past a process's file size limit raises SIGXFSZ, which ends the process by default;
    // the write returns "File too large" only while that signal is ignored or handled. The inner
    // scope keeps the limit to this one call.
    FileSizeLimit limit(100);
    result = moddata::WriteBlock(game.folder, "VTRACE\\START_N.DAT", block, Sharing::Exclusive,
                                 "Could not Open START_N.DAT File");
  }
  EXPECT_EQ(result, Outcome::Failed);
  EXPECT_EQ(
      game.reporter.texts,
      std::vector<std::string>{"Could not write file \"" +
                               game.PathOf("VTRACE/START_N.DAT").string() + "\". File too large"});
}

// The change does nothing, yet a write must follow: the file has 50 bytes and the block 124, so it
// has to grow, and that passes the limit of 60. With a file already as long as the block there
// would be no changed word to write and no failure to see.
TEST(UpdateBlock, AWriteThatFailsAfterTheOpenIsReported) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", PatternBytes(50));
  std::array<std::byte, 124> buffer{};
  Outcome result = Outcome::Done;
  {
    FileSizeLimit limit(60);
    result = moddata::UpdateBlock(
        game.folder, "VTOR\\VTRSAVE.SAV", buffer, [](auto) {}, Sharing::Shared, "x");
  }
  EXPECT_EQ(result, Outcome::Failed);
  ASSERT_EQ(game.reporter.texts.size(), 1u);
  EXPECT_EQ(
      game.reporter.texts[0],
      "Could not write file \"" + game.PathOf("VTOR/VTRSAVE.SAV").string() + "\". File too large");
}

// The target is longer than the source, 900 bytes against 300, so an overwrite in place without
// truncation would leave a 600-byte tail. The listing shows that no helper file stays behind.
TEST(CopyModFile, ReplacesTheTargetWithTheWholeSource) {
  GameFolder game;
  const std::string save = PatternBytes(300, 5);
  game.Write("VTOR\\VTRSAVE.SAV", save);
  game.Write("VTOR\\VTRSAVE.BAK", PatternBytes(900, 6));
  EXPECT_EQ(moddata::CopyModFile(game.folder, "VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"),
            FileChange::Done());
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), save);
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
  EXPECT_EQ(game.Listing(),
            (std::vector<std::string>{"VTOR", "VTOR/VTRSAVE.BAK", "VTOR/VTRSAVE.SAV", "VTRACE"}));
}

// Covers a target that is a folder and a source that is missing. In the second case COPY.SAV must
// not appear, not even empty.
TEST(CopyModFile, AFailedCopyReportsWhyAndLeavesBothFilesAsTheyWere) {
  GameFolder game;
  const std::string save = PatternBytes(300, 5);
  game.Write("VTOR\\VTRSAVE.SAV", save);
  std::filesystem::create_directory(game.PathOf("VTOR\\VTRSAVE.BAK"));
  EXPECT_EQ(moddata::CopyModFile(game.folder, "VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"),
            FileChange::Failed("Is a directory", EISDIR));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
  EXPECT_EQ(game.Listing(),
            (std::vector<std::string>{"VTOR", "VTOR/VTRSAVE.BAK", "VTOR/VTRSAVE.SAV", "VTRACE"}));

  EXPECT_EQ(moddata::CopyModFile(game.folder, "VTOR\\MISSING.SAV", "VTOR\\COPY.SAV"),
            FileChange::Failed("No such file or directory", ENOENT));
  EXPECT_FALSE(game.Exists("VTOR\\COPY.SAV"));
}

// The 300-byte source does not fit under the 200-byte limit, but the 100-byte target must stay
// complete, so it may not be touched before the new content is written in full. The listing checks
// that the partial copy is gone as well.
TEST(CopyModFile, AFullDiskLeavesTheTargetAsItWas) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.BAK", PatternBytes(300, 5));
  const std::string save = PatternBytes(100, 2);
  game.Write("VTOR\\VTRSAVE.SAV", save);
  FileChange copy = FileChange::Done();
  {
    FileSizeLimit limit(200);
    copy = moddata::CopyModFile(game.folder, "VTOR\\VTRSAVE.BAK", "VTOR\\VTRSAVE.SAV");
  }
  EXPECT_EQ(copy, FileChange::Failed("File too large", EFBIG));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.SAV"), save);
  EXPECT_EQ(game.Listing(),
            (std::vector<std::string>{"VTOR", "VTOR/VTRSAVE.BAK", "VTOR/VTRSAVE.SAV", "VTRACE"}));
}

TEST(CopyModFile, ATargetAnotherProgramHoldsOrThatIsReadOnlyIsNotReplaced) {
  // A rename would go past both; the copy must not, or a backup held by the
  // game would be lost under the copy of a save.
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", PatternBytes(124, 1));
  const std::string backup = PatternBytes(124, 2);
  game.Write("VTOR\\VTRSAVE.BAK", backup);
  {
    // The inner scope releases the hold before the permissions change below, so each refusal has a
    // single cause. On POSIX systems a rename asks for write permission on the folder and not on
    // the file it replaces, so a read-only target has to be checked for separately.
    moddata::FileHandle held(game.PathOf("VTOR\\VTRSAVE.BAK"), moddata::OpenMode::OpenExisting,
                             Sharing::Exclusive);
    ASSERT_TRUE(held.IsOpen());
    EXPECT_EQ(moddata::CopyModFile(game.folder, "VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"),
              FileChange::Failed("The file is in use by another program", EWOULDBLOCK));
  }
  std::filesystem::permissions(game.PathOf("VTOR\\VTRSAVE.BAK"),
                               std::filesystem::perms::owner_read);
  EXPECT_EQ(moddata::CopyModFile(game.folder, "VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK"),
            FileChange::Failed("Permission denied", EACCES));
  EXPECT_EQ(game.Read("VTOR\\VTRSAVE.BAK"), backup);
  EXPECT_EQ(game.Listing(),
            (std::vector<std::string>{"VTOR", "VTOR/VTRSAVE.BAK", "VTOR/VTRSAVE.SAV", "VTRACE"}));
}

// Deleting a file that is already gone is a failure with ENOENT, not a silent success.
TEST(DeleteModFile, DeletesOrSaysWhyNot) {
  GameFolder game;
  game.Write("VTOR\\DGF_NW.SAV", "x");
  EXPECT_EQ(moddata::DeleteModFile(game.folder, "VTOR\\DGF_NW.SAV"), FileChange::Done());
  EXPECT_FALSE(game.Exists("VTOR\\DGF_NW.SAV"));
  EXPECT_EQ(moddata::DeleteModFile(game.folder, "VTOR\\DGF_NW.SAV"),
            FileChange::Failed("No such file or directory", ENOENT));
}

}  // namespace

namespace {

using moddata::TextFileWrite;

// A race text or a names file is never written in place: a crash or a full
// disk leaves the former text or the new one, never the new text with the
// former's tail.
TEST(ReplaceTextFile, WritesANewFileWholeAndRenamesItOverTheFormer) {
  GameFolder game;
  const std::string former = PatternBytes(300, 1);
  game.Write("VTRACE\\N_0.txt", former);
  // A second name for the former file sees whether any byte of it was written.
  std::filesystem::create_hard_link(game.PathOf("VTRACE/N_0.txt"), game.PathOf("VTRACE/held"));
  // The replacement is 10 bytes against the former 300. After the rename N_0.txt names a new file,
  // while the second name still leads to the old one, whose 300 bytes must be unchanged.
  const TextFileWrite written =
      moddata::ReplaceTextFile(game.folder, "VTRACE\\N_0.txt", "new text\r\n", Sharing::Shared);
  EXPECT_EQ(written.step, TextFileWrite::Step::Done);
  EXPECT_EQ(game.Read("VTRACE\\N_0.txt"), "new text\r\n");
  EXPECT_EQ(game.Read("VTRACE\\held"), former);

  // A link stays a link; the file it points to takes the text.
  std::filesystem::create_symlink("held", game.PathOf("VTRACE/S_Names.ans"));
  // The link's target is relative to VTRACE, so it leads to the file that still holds the former
  // text. Renaming over the link itself would turn it into a plain file and leave that text where
  // it is.
  ASSERT_EQ(
      moddata::ReplaceTextFile(game.folder, "VTRACE\\S_Names.ans", "names\r\n", Sharing::Exclusive)
          .step,
      TextFileWrite::Step::Done);
  EXPECT_TRUE(std::filesystem::is_symlink(game.PathOf("VTRACE/S_Names.ans")));
  EXPECT_EQ(game.Read("VTRACE\\held"), "names\r\n");
}

// Each case breaks something first and then expects the folder to look exactly as the fault left
// it. NotOpened means the target was refused before any text was written, NotWritten that the
// writing itself failed.
TEST(ReplaceTextFile, ARefusalOrAFullDiskLeavesTheFormerFileAndNothingBeside) {
  struct Case {
    const char* what;
    std::function<void(const GameFolder&)> fault;
    TextFileWrite::Step step;
  };
  const Case cases[] = {
      {"read-only",
       [](const GameFolder& game) {
         std::filesystem::permissions(game.PathOf("VTRACE/N_0.txt"),
                                      std::filesystem::perms::owner_read);
       },
       TextFileWrite::Step::NotOpened},
      {"a folder in its place",
       [](const GameFolder& game) {
         std::filesystem::remove(game.PathOf("VTRACE/N_0.txt"));
         std::filesystem::create_directory(game.PathOf("VTRACE/N_0.txt"));
       },
       TextFileWrite::Step::NotOpened},
      {"no VTRACE folder",
       [](const GameFolder& game) { std::filesystem::remove_all(game.PathOf("VTRACE")); },
       TextFileWrite::Step::NotOpened},
      {"a full disk", [](const GameFolder&) {}, TextFileWrite::Step::NotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    game.Write("VTRACE\\N_0.txt", "former");
    c.fault(game);
    // Taken after the fault, since the fault itself may remove files or the whole folder.
    const std::vector<std::string> listing = game.Listing();
    // Stays empty when the fault left no regular file, and the content check at the end is then
    // skipped.
    const std::string before = std::filesystem::is_regular_file(game.PathOf("VTRACE/N_0.txt"))
                                   ? game.Read("VTRACE\\N_0.txt")
                                   : std::string();
    TextFileWrite written;
    {
      // Only the full disk case gets a real limit: 100 bytes against a text of 400. The others run
      // without one, so their failure can come only from the fault.
      FileSizeLimit limit(c.step == TextFileWrite::Step::NotWritten ? 100 : RLIM_INFINITY);
      written = moddata::ReplaceTextFile(game.folder, "VTRACE\\N_0.txt", PatternBytes(400),
                                         Sharing::Shared);
    }
    EXPECT_EQ(written.step, c.step) << written.reason;
    EXPECT_FALSE(written.reason.empty());
    EXPECT_EQ(game.Listing(), listing);
    if (!before.empty()) {
      EXPECT_EQ(game.Read("VTRACE\\N_0.txt"), before);
    }
  }
}

// The files a write makes beside its target carry a mark and a random part,
// so a user's file never looks like one; only those of a process that is gone
// are removed, and never a link or what it points to.
TEST(ReplaceModFile, RemovesOnlyItsOwnLeftoversOfAProcessThatIsGone) {
  GameFolder game;
  game.Write("VTRACE\\N_2.txt", "former");
  const std::string gone = "99999999";  // no process has so high a pid
  // Each of these differs from a removable leftover in one respect or more: the first lacks the
  // mark, the second ends in letters that are not hex digits, and the third has the right form but
  // carries the pid of this running process.
  const std::vector<std::string> kept = {
      "VTRACE/N_2.txt.4000000.0",                                    // a user's file
      "VTRACE/N_2.txt.vantorra-tmp-" + gone + "-notrandomhexdigit",  // not our form
      "VTRACE/N_2.txt.vantorra-tmp-" + std::to_string(::getpid()) + "-0123456789abcdef",
  };
  for (const std::string& path : kept) game.Write(path, "keep");
  // The one file that meets every condition: the mark, a pid no process has, and 16 hex digits at
  // the end.
  const std::string leftover = "VTRACE/N_2.txt.vantorra-tmp-" + gone + "-0123456789abcdef";
  game.Write(leftover, "left by a crash");
  // Has the name of a leftover but is a link, and its target does not exist. The check below
  // therefore asks is_symlink, because an existence test follows the link and would answer no.
  const std::string linked = "VTRACE/N_2.txt.vantorra-tmp-" + gone + "-fedcba9876543210";
  std::filesystem::create_symlink("elsewhere", game.PathOf(linked));

  // The clean-up is part of an ordinary replacement of the same target; nothing else is called to
  // start it.
  ASSERT_EQ(moddata::ReplaceModFile(game.folder, "VTRACE\\N_2.txt", "new"), FileChange::Done());
  EXPECT_EQ(game.Read("VTRACE\\N_2.txt"), "new");
  EXPECT_FALSE(game.Exists(leftover));
  EXPECT_TRUE(std::filesystem::is_symlink(game.PathOf(linked)));
  for (const std::string& path : kept) EXPECT_EQ(game.Read(path), "keep") << path;
}

// Every rename and delete is followed by a sync of its folder, and a block is
// flushed before its write counts as done: a power cut then loses nothing the
// program reported done.
TEST(DiskSteps, EveryRenameAndDeleteIsFollowedByASyncOfItsFolder) {
  using enum moddata::DiskStep;
  struct Case {
    const char* what;
    std::function<void(GameFolder&)> run;
    std::vector<moddata::DiskStep> steps;
  };
  const auto block = Filled<200>('\x05');
  // A copy and a text go through a new file, so the flush must come before the rename; otherwise
  // the name could lead to content that is not yet on the disk. A block is written in place and
  // needs no rename. The results are discarded because the recorded steps are what is compared.
  const Case cases[] = {
      {"a copy",
       [](GameFolder& game) {
         (void)moddata::ReplaceModFile(game.folder, "VTOR\\VTRSAVE.BAK", "copy");
       },
       {Write, Flush, Rename, SyncFolder}},
      {"a text",
       [](GameFolder& game) {
         (void)moddata::ReplaceTextFile(game.folder, "VTRACE\\N_0.txt", "t", Sharing::Shared);
       },
       {Write, Flush, Rename, SyncFolder}},
      {"a delete",
       [](GameFolder& game) { (void)moddata::DeleteModFile(game.folder, "VTRACE\\N_0.txt"); },
       {Delete, SyncFolder}},
      {"a block",
       [&](GameFolder& game) {
         (void)moddata::WriteBlock(game.folder, "VTRACE\\N_0_A.CAR", block, Sharing::Exclusive,
                                   "x");
       },
       {Write, Flush}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    // Both files exist beforehand, so the copy and the text replace something and the delete has
    // something to remove.
    game.Write("VTOR\\VTRSAVE.BAK", "former");
    game.Write("VTRACE\\N_0.txt", "former");
    std::vector<moddata::DiskStep> steps;
    // Installed after the files are set up, so that only the steps of the operation under test are
    // recorded.
    moddata::SetDiskStepHook([&](moddata::DiskStep step) {
      steps.push_back(step);
      return 0;
    });
    c.run(game);
    // The hook holds a reference to steps, which ends with this pass of the loop. Left installed,
    // it would write into a destroyed vector at the next disk step.
    moddata::SetDiskStepHook(nullptr);
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(game.reporter.texts.empty());
  }
}

}  // namespace
