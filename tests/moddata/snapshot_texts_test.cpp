#include "moddata/store/snapshot_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moddata/store/mod_files.h"
#include "moddata/store/sha256.h"
#include "moddata/store/snapshot_id.h"

namespace {

using moddata::SnapshotFile;

const std::string kDigest = moddata::Sha256Of("save bytes");
const std::string kHeader = "vantorra-panel snapshot 1\ncommand Save\n";

TEST(ModFilePath, IsExactlyAFileSomeCommandWrites) {
  for (const char* path : {"VTOR\\VTRSAVE.SAV", "VTOR\\VTRSAVE.BAK", "VTOR\\DGF_SE.SAV",
                           "VTRACE\\START_S.DAT", "VTRACE\\N_0_A.CHK", "VTRACE\\S_49_B.CAR",
                           "VTRACE\\N_49.txt", "VTRACE\\S_9.STA", "VTRACE\\N_Names.ans"}) {
    EXPECT_TRUE(moddata::IsModFilePath(path)) << path;
  }
  for (const char* path :
       {"", "VTOR", "..\\VTOR\\VTRSAVE.SAV", "VTOR\\..\\VTOR\\VTRSAVE.SAV", "/VTOR/VTRSAVE.SAV",
        "VTOR/VTRSAVE.SAV", "vtor\\vtrsave.sav", "VTOR\\VTRSAVE.SAV ", "VTRACE\\N_50_A.CHK",
        "VTRACE\\N_10.STA", "VTRACE\\N_-1.txt", "VTRACE\\N_Names.txt", "VTOR\\DGF_XX.SAV"}) {
    EXPECT_FALSE(moddata::IsModFilePath(path)) << path;
  }
}

TEST(SnapshotId, HasOneFixedForm) {
  const std::optional<moddata::SnapshotId> numbered =
      moddata::ParseSnapshotId("20261216T110030.045Z-ResetStats-12");
  ASSERT_TRUE(numbered);
  EXPECT_EQ(numbered->stamp, "20261216T110030.045Z");
  EXPECT_EQ(numbered->command, "ResetStats");
  EXPECT_EQ(numbered->number, 12);
  EXPECT_EQ(numbered->Text(), "20261216T110030.045Z-ResetStats-12");
  EXPECT_TRUE(moddata::ParseSnapshotId("20261216T110030.045Z-Save"));
  for (const char* id :
       {"", "/any/dir", "../x", ".partial-20261216T110030.045Z-Save", "20261216T110030.045Z-",
        "20261216T110030.045Z-Save-1", "20261216T110030.045Z-Save-02",
        "20261216T110030.045Z-Save-2-3", "20261216T110030.045Z-Save-", "20261216T110030.045Z-Sa/ve",
        "20261216T110030.045Z-Save/../..", "20261216T110030.45Z-Save", "2026121xT110030.045Z-Save",
        "20261216T110030.045Z-Save-+2", "20261216T110030.045Z-Save-1234567"}) {
    EXPECT_FALSE(moddata::ParseSnapshotId(id)) << id;
  }
}

TEST(SnapshotManifest, ReadsBackWhatItsWriterWrote) {
  using enum SnapshotFile::State;
  const std::vector<SnapshotFile> files = {{"VTOR\\VTRSAVE.SAV", Kept, 10, kDigest},
                                           {"VTOR\\VTRSAVE.BAK", Absent, 0, ""},
                                           {"VTRACE\\N_0.STA", Unread, 0, ""}};
  const std::string text = moddata::ManifestText("Pause", files);
  // The format stores already hold.
  EXPECT_EQ(text, "vantorra-panel snapshot 1\ncommand Pause\nfile 10 " + kDigest +
                      " VTOR\\VTRSAVE.SAV\nabsent VTOR\\VTRSAVE.BAK\nunread VTRACE\\N_0.STA\n");
  const moddata::ManifestRead read = moddata::ParseManifest(text);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.command, "Pause");
  EXPECT_EQ(read.files, files);
}

TEST(SnapshotManifest, AnythingItsWriterDoesNotWriteIsDamageNamedByLine) {
  const std::string save = " VTOR\\VTRSAVE.SAV\n";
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
      {"vantorra-panel snapshot 2\ncommand Save\nabsent" + save, 1,
       "\"vantorra-panel snapshot 2\" is not \"vantorra-panel snapshot 1\""},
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
  EXPECT_EQ(moddata::ParseIndex(index),
            (std::vector<moddata::IndexEntry>{{"20261216T110030.045Z-Save", 120},
                                              {"20261216T110032.000Z-Pause", 0}}));
  const std::vector<moddata::IndexEntry> entries = {{"20261216T110030.045Z-Save", 120},
                                                    {"20261216T110031.000Z-Reset-2", 9}};
  EXPECT_EQ(moddata::ParseIndex(moddata::IndexText(entries)), entries);
  EXPECT_TRUE(moddata::ParseIndex("vantorra-panel snapshot index 2\n20261216T110030.045Z-Save 1\n")
                  .empty());
}

}  // namespace
