/*
 * Pins down the text forms a snapshot store relies on: mod file paths, snapshot ids, the manifest
 * in versions 1 and 2, and the store's index. The tests work on strings alone and touch no disk.
 * Manifests are taken both ways, written by ManifestText and read by ParseManifest, and hand-built
 * texts then go to the reader to fix which line it blames and in what words. A damaged manifest
 * gives up no files, while the index reader drops bad lines and keeps the good ones. The version 2
 * cases build their closing line with Ended, so a case can carry a correct count and digest around
 * one deliberate mistake.
 */
#include "moddata/store/snapshot_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "moddata/store/mod_files.h"
#include "moddata/store/sha256.h"
#include "moddata/store/snapshot_id.h"

namespace {

using moddata::KeptRace;
using moddata::RaceSet;
using moddata::SnapshotFile;

// A well-formed digest for file lines. ParseManifest gets the text alone, so nothing here compares
// the digest with a file's bytes.
const std::string kDigest = moddata::Sha256Of("save bytes");
const std::string kHeader = "vantorra-panel snapshot 1\ncommand Save\n";
const std::string kHeader2 = "vantorra-panel snapshot 2\ncommand Save\n";

// The lines before a version 2 manifest's end, with the end line the writer
// puts after them.
std::string Ended(const std::string& lines, std::size_t fileLines) {
  // The digest covers the lines with their last newline but not the end line itself. The count is
  // the caller's and takes in file lines alone: header, command and race lines do not add to it.
  return lines + "end " + std::to_string(fileLines) + " " + moddata::Sha256Of(lines) + "\n";
}

TEST(ModFilePath, IsExactlyAFileSomeCommandWrites) {
  // These sit on the edges of the allowed names: N_49.txt is the highest index taken here and
  // N_50_A.CHK below is refused, while S_9.STA passes and N_10.STA does not.
  for (const char* path : {"VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK", "VTOR\\DGF_SE.SAV",
                           "VTRACE\\START_S.DAT", "VTRACE\\N_0_A.CHK", "VTRACE\\S_49_B.CAR",
                           "VTRACE\\N_49.txt", "VTRACE\\S_9.STA", "VTRACE\\N_Names.ans"}) {
    EXPECT_TRUE(moddata::IsModFilePath(path)) << path;
  }
  // The match is exact, with no normalizing: lower case, forward slashes, a trailing space or a
  // detour through ".." are refused even where they would lead to a real mod file.
  for (const char* path :
       {"", "VTOR", "..\\VTOR\\VTRSAVE.SAV", "VTOR\\..\\VTOR\\VTRSAVE.SAV", "/VTOR/VTRSAVE.SAV",
        "VTOR/VTRSAVE.SAV", "vtor\\vtrsave.sav", "VTOR\\VTRSAVE.SAV ", "VTRACE\\N_50_A.CHK",
        "VTRACE\\N_10.STA", "VTRACE\\N_-1.txt", "VTRACE\\N_Names.txt", "VTOR\\DGF_XX.SAV"}) {
    EXPECT_FALSE(moddata::IsModFilePath(path)) << path;
  }
}

TEST(SnapshotId, HasOneFixedForm) {
  // The number after the command is a part of its own, and Text() must give back the very string
  // that was parsed.
  const std::optional<moddata::SnapshotId> numbered =
      moddata::ParseSnapshotId("20261216T110030.045Z-ResetStats-12");
  ASSERT_TRUE(numbered);
  EXPECT_EQ(numbered->stamp, "20261216T110030.045Z");
  EXPECT_EQ(numbered->command, "ResetStats");
  EXPECT_EQ(numbered->number, 12);
  EXPECT_EQ(numbered->Text(), "20261216T110030.045Z-ResetStats-12");
  EXPECT_TRUE(moddata::ParseSnapshotId("20261216T110030.045Z-Save"));
  // A suffix of 1 or one with a leading zero or a sign is refused, so an id cannot be spelled two
  // ways. Slashes, dots and the ".partial-" prefix are refused too, which keeps an accepted id
  // usable as a plain folder name.
  for (const char* id :
       {"", "/any/dir", "../x", ".partial-20261216T110030.045Z-Save", "20261216T110030.045Z-",
        "20261216T110030.045Z-Save-1", "20261216T110030.045Z-Save-02",
        "20261216T110030.045Z-Save-2-3", "20261216T110030.045Z-Save-", "20261216T110030.045Z-Sa/ve",
        "20261216T110030.045Z-Save/../..", "20261216T110030.45Z-Save", "2026121xT110030.045Z-Save",
        "20261216T110030.045Z-Save-+2", "20261216T110030.045Z-Save-1234567"}) {
    EXPECT_FALSE(moddata::ParseSnapshotId(id)) << id;
  }
}

TEST(SnapshotManifest, ReadsBackWhatItsWriterWroteWithItsRace) {
  using enum SnapshotFile::State;
  const std::vector<SnapshotFile> files = {{"VTOR\\VTRSAVE.SAV", Kept, 10, kDigest},
                                           {"VTOR\\VTRSAVE.BAK", Absent, 0, ""},
                                           {"VTRACE\\N_0.STA", Unread, 0, ""}};
  // A kept file's line carries size and digest before the path; absent and unread files have the
  // path alone, so their size and digest read back as 0 and empty.
  const std::string fileLines = "file 10 " + kDigest + " VTOR\\VTRSAVE.SAV\n" +
                                "absent VTOR\\VTRSAVE.BAK\nunread VTRACE\\N_0.STA\n";
  // KeptRace counts from 0 and the manifest from 1: index 0 is written as "race north 1" and index
  // 49 as "race south 50".
  const struct {
    std::optional<KeptRace> race;
    std::string raceLine;
  } cases[] = {
      {std::nullopt, ""},
      {KeptRace{RaceSet::North, 0}, "race north 1\n"},
      {KeptRace{RaceSet::South, 49}, "race south 50\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raceLine);
    const std::string text = moddata::ManifestText("Pause", files, c.race);
    // The count stays 3 in all three cases, since a race line is no file line, yet the race line
    // does go into the digest.
    EXPECT_EQ(text,
              Ended("vantorra-panel snapshot 2\ncommand Pause\n" + c.raceLine + fileLines, 3));
    const moddata::ManifestRead read = moddata::ParseManifest(text);
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.version, 2);
    EXPECT_EQ(read.command, "Pause");
    EXPECT_EQ(read.files, files);
    EXPECT_EQ(read.race, c.race);
  }
  // Written out, these would become race 0 and race 51, which the reader refuses. The writer
  // throws rather than produce a manifest that cannot be read back.
  for (const int raceIndex : {-1, 50}) {
    EXPECT_THROW((void)moddata::ManifestText("Save", files, KeptRace{RaceSet::North, raceIndex}),
                 std::out_of_range);
  }
}

// Stores on users' disks hold manifests written before the end line: they
// read as they always did, and never with a race or an end line.
TEST(SnapshotManifest, AManifestOfVersionOneStillReads) {
  using enum SnapshotFile::State;
  // No end line follows, and that is no damage here: the version in the first line decides whether
  // one is required.
  const moddata::ManifestRead read = moddata::ParseManifest(
      kHeader + "file 10 " + kDigest + " VTOR\\VTRSAVE.SAV\nabsent VTOR\\VTRSAVE.BAK\n");
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.version, 1);
  EXPECT_EQ(read.command, "Save");
  EXPECT_EQ(read.files, (std::vector<SnapshotFile>{{"VTOR\\VTRSAVE.SAV", Kept, 10, kDigest},
                                                   {"VTOR\\VTRSAVE.BAK", Absent, 0, ""}}));
  EXPECT_EQ(read.race, std::nullopt);

  const std::string absent = "absent VTOR\\VTRSAVE.SAV\n";
  // A race or end line is foreign to version 1, even when well formed. The second case also shows
  // that quoted text is cut after 60 characters: "end 1 " takes 6, which leaves 54 of the digest.
  const struct {
    std::string text;
    std::size_t line;
    std::string damage;
  } cases[] = {
      {kHeader + "race north 3\n" + absent, 3,
       "\"race north 3\" is no line of a snapshot manifest"},
      {Ended(kHeader + absent, 1), 4,
       "\"end 1 " + moddata::Sha256Of(kHeader + absent).substr(0, 54) +
           "...\" is no line of a snapshot manifest"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const moddata::ManifestRead damaged = moddata::ParseManifest(c.text);
    EXPECT_EQ(damaged.damagedLine, c.line);
    EXPECT_EQ(damaged.damage, c.damage);
  }
}

// Cut at any line end, a version 2 manifest still reads line by line: only
// its end line tells it is not whole.
TEST(SnapshotManifest, AVersionTwoManifestCutAtAnyLineEndIsDamaged) {
  using enum SnapshotFile::State;
  std::vector<SnapshotFile> files;
  for (const char* path : {"VTRACE\\N_0_A.CHK", "VTRACE\\N_0_B.CHK", "VTRACE\\N_0_A.CAR"}) {
    files.push_back({path, Kept, 10, kDigest});
  }
  const std::string text = moddata::ManifestText("Save", files, KeptRace{RaceSet::North, 0});
  // The whole text has to read cleanly first, or damage found in the cuts below would prove
  // nothing about cutting.
  ASSERT_EQ(moddata::ParseManifest(text).damage, "");
  std::size_t cuts = 0;
  // The text has seven lines: header, command, race, three files and the end line. The last
  // newline fails end + 1 < size, so the uncut text is left out and six cuts remain.
  for (std::size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
    const std::string cut = text.substr(0, end + 1);
    SCOPED_TRACE(cut);
    const moddata::ManifestRead read = moddata::ParseManifest(cut);
    // Header, command and race name no file yet.
    EXPECT_EQ(read.damage,
              ++cuts <= 3 ? "it names no file" : "it has no end line: the manifest is cut short");
    EXPECT_EQ(read.damagedLine, 0u);
    // File lines that were read before the cut was noticed must not leak out, or a caller could
    // take part of a snapshot for all of it.
    EXPECT_TRUE(read.files.empty());
    EXPECT_EQ(read.race, std::nullopt);
  }
  // Guards the loop itself: had it ended early, the checks inside would have passed without
  // covering every cut.
  EXPECT_EQ(cuts, 6u);
}

// Apart from the cases about the end line, the texts here close with a matching count and digest,
// so the reported damage comes from the line at fault and not from a digest mismatch.
TEST(SnapshotManifest, AVersionTwoLineItsWriterDoesNotWriteIsDamage) {
  const std::string save = "absent VTOR\\VTRSAVE.SAV\n";
  const std::string backup = "absent VTOR\\VTRSAVE.BAK\n";
  const std::string whole = Ended(kHeader2 + save + backup, 2);
  const struct {
    std::string text;
    std::size_t line;
    std::string damage;
  } cases[] = {
      {"vantorra-panel snapshot 3\ncommand Save\n" + save, 1,
       "\"vantorra-panel snapshot 3\" is not \"vantorra-panel snapshot 2\" nor "
       "\"vantorra-panel snapshot 1\""},
      // The end line's count, digest and form.
      {kHeader2 + save + backup + "end 3 " + moddata::Sha256Of(kHeader2 + save + backup) + "\n", 5,
       "it counts 3 file lines, not the 2 before it"},
      {kHeader2 + save + backup + "end 2 " + moddata::Sha256Of(kHeader2 + save) + "\n", 5,
       "its SHA-256 is not that of the lines before it"},
      // Changed after it was written.
      {"vantorra-panel snapshot 2\ncommand Pause\n" + save + backup + "end 2 " +
           moddata::Sha256Of(kHeader2 + save + backup) + "\n",
       5, "its SHA-256 is not that of the lines before it"},
      {kHeader2 + save + backup + "end 02 " + moddata::Sha256Of(kHeader2 + save + backup) + "\n", 5,
       "\"end 02 " + moddata::Sha256Of(kHeader2 + save + backup).substr(0, 53) +
           "...\" is not \"end <file lines> <sha256>\""},
      {kHeader2 + save + backup + "end 2\n", 5, "\"end 2\" is not \"end <file lines> <sha256>\""},
      {Ended(kHeader2, 0), 0, "it names no file"},
      // Nothing after the end line, not even an empty line.
      {whole + save, 6, "\"absent VTOR\\VTRSAVE.SAV\" follows the end line"},
      {whole + "\n", 6, "\"\" follows the end line"},
      {whole + whole, 6, "\"vantorra-panel snapshot 2\" follows the end line"},
      // The race: one line, right after the command, a set and 1..50.
      {Ended(kHeader2 + "race north 0\n" + save, 1), 3,
       "\"race north 0\" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race south 51\n" + save, 1), 3,
       "\"race south 51\" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race east 3\n" + save, 1), 3,
       "\"race east 3\" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race north 03\n" + save, 1), 3,
       "\"race north 03\" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race North 3\n" + save, 1), 3,
       "\"race North 3\" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race north 3 \n" + save, 1), 3,
       "\"race north 3 \" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race north\n" + save, 1), 3,
       "\"race north\" is not \"race <north|south> <1..50>\""},
      {Ended(kHeader2 + "race north 3\nrace north 3\n" + save, 1), 4,
       "\"race north 3\" is a second race line"},
      {Ended(kHeader2 + "race north 3\nrace south 4\n" + save, 1), 4,
       "\"race south 4\" is a second race line"},
      {Ended(kHeader2 + save + "race north 3\n", 1), 4, "\"race north 3\" follows a file line"},
  };
  ASSERT_EQ(moddata::ParseManifest(whole).damage, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const moddata::ManifestRead read = moddata::ParseManifest(c.text);
    EXPECT_EQ(read.damagedLine, c.line);
    EXPECT_EQ(read.damage, c.damage);
    EXPECT_TRUE(read.files.empty());
    EXPECT_TRUE(read.command.empty());
    EXPECT_EQ(read.race, std::nullopt);
  }
}

TEST(SnapshotManifest, AnythingItsWriterDoesNotWriteIsDamageNamedByLine) {
  // Starts with a space and ends with a newline so it can follow any keyword. After "file 10",
  // with the digest left out, the path lands in the digest's place and is reported as a bad
  // digest.
  const std::string save = " VTOR\\VTRSAVE.SAV\n";
  // Twenty nines exceed the largest 64-bit value, about 1.8e19, and must be refused rather than
  // wrapped. A CR LF ending is reported before the line's content is judged. Naming a path twice
  // is damage even when the two states differ. The escape byte in the last path comes back as the
  // visible text \x1b, so a message cannot send control codes to a terminal.
  const struct {
    std::string text;
    std::size_t line;
    std::string damage;
  } cases[] = {
      {"", 0, "it names no file"},
      {kHeader, 0, "it names no file"},
      {kHeader + "file x12 " + kDigest + save, 3, "the size \"x12\" is no number"},
      {kHeader + "file 010 " + kDigest + save, 3, "the size \"010\" is no number"},
      {kHeader + "file 99999999999999999999 " + kDigest + save, 3,
       "the size \"99999999999999999999\" is no number"},
      {kHeader + "file 10" + save, 3, "\"VTOR\\VTRSAVE.SAV\" is no SHA-256 digest"},
      {kHeader + "file 10 " + std::string(64, 'A') + save, 3,
       "\"" + std::string(64, 'A').substr(0, 60) + "...\" is no SHA-256 digest"},
      {kHeader + "absent" + save + "moved VTOR\\VTRSAVE.BAK\n", 4,
       "\"moved VTOR\\VTRSAVE.BAK\" is no line of a snapshot manifest"},
      {"vantorra-panel snapshot 1\r\ncommand Save\r\nabsent VTOR\\VTRSAVE.SAV\r\n", 1,
       "it ends in CR LF"},
      {kHeader + "absent VTOR\\VTRSAVE.SAV\r\n", 3, "it ends in CR LF"},
      {kHeader + "absent" + save + "absent VTOR\\VTRSAVE.BAK", 4,
       "it has no line end: the manifest is cut short"},
      {kHeader + "absent" + save + "unread" + save, 4, "\"VTOR\\VTRSAVE.SAV\" is named twice"},
      {"vantorra-panel snapshot 01\ncommand Save\nabsent" + save, 1,
       "\"vantorra-panel snapshot 01\" is not \"vantorra-panel snapshot 2\" nor "
       "\"vantorra-panel snapshot 1\""},
      {"vantorra-panel snapshot 1\ncommand ../x\nabsent" + save, 2,
       "\"command ../x\" is not \"command <letters>\""},
      {"vantorra-panel snapshot 1\nabsent" + save, 2,
       "\"absent VTOR\\VTRSAVE.SAV\" is not \"command <letters>\""},
      // Paths that would lead out of the mod's files.
      {kHeader + "file 5 " + kDigest + " ..\\written-outside.txt\n", 3,
       "\"..\\written-outside.txt\" is no file of the mod"},
      {kHeader + "absent ..\\deleted-outside.txt\n", 3,
       "\"..\\deleted-outside.txt\" is no file of the mod"},
      {kHeader + "absent /home/player/.profile\n", 3,
       "\"/home/player/.profile\" is no file of the mod"},
      {kHeader + "absent VTOR\\..\\..\\VTOR\\VTRSAVE.SAV\n", 3,
       "\"VTOR\\..\\..\\VTOR\\VTRSAVE.SAV\" is no file of the mod"},
      {kHeader + "absent VTOR\\NOTES.TXT\n", 3, "\"VTOR\\NOTES.TXT\" is no file of the mod"},
      {kHeader + "absent VTOR\\\x1b[2JVTRSAVE.SAV\n", 3,
       "\"VTOR\\\\x1b[2JVTRSAVE.SAV\" is no file of the mod"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const moddata::ManifestRead read = moddata::ParseManifest(c.text);
    EXPECT_EQ(read.damagedLine, c.line);
    EXPECT_EQ(read.damage, c.damage);
    EXPECT_TRUE(read.files.empty());
  }
}

// Bad lines are skipped without a report, and reading goes on after them.
TEST(SnapshotIndex, TakesOnlyLinesOfASnapshotIdAndItsBytes) {
  const std::string index =
      "vantorra-panel snapshot index 1\n"
      "20261216T110030.045Z-Save 120\n"
      "/any/dir 99999999999\n"
      "../x 99999999999\n"
      ".partial-20261216T110030.045Z-Save 5\n"
      "20261216T110030.045Z-Save 7\n"
      "20261216T110031.000Z-Reset-2 x\n"
      "20261216T110031.000Z-Reset-2 -1\n"
      "20261216T110031.000Z-Reset-2 9\r\n"
      "20261216T110031.000Z-Reset-2 9 more\n"
      "20261216T110032.000Z-Pause 0\n"
      "20261216T110033.000Z-Pause 1";
  // Two lines survive of those below the header. The second "Save" entry loses to the first, so
  // 120 stands and not 7; a size of 0 is valid; and the final line is dropped because it has no
  // newline and may have been cut short.
  EXPECT_EQ(moddata::ParseIndex(index),
            (std::vector<moddata::IndexEntry>{{"20261216T110030.045Z-Save", 120},
                                              {"20261216T110032.000Z-Pause", 0}}));
  const std::vector<moddata::IndexEntry> entries = {{"20261216T110030.045Z-Save", 120},
                                                    {"20261216T110031.000Z-Reset-2", 9}};
  // What the writer produces comes back in the same order, numbered ids included.
  EXPECT_EQ(moddata::ParseIndex(moddata::IndexText(entries)), entries);
  // An unknown version in the header empties the result, although the line below it is well
  // formed.
  EXPECT_TRUE(moddata::ParseIndex("vantorra-panel snapshot index 2\n20261216T110030.045Z-Save 1\n")
                  .empty());
}

}  // namespace
