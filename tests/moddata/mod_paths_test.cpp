/*
 * Checks how the mod's file names are built and how such a name, with its backslashes and fixed
 * letter case, is matched to a file on disk. Names are put together as plain text first;
 * ResolveModPath then looks for them under the game folder, ignoring letter case where needed. The
 * tests with differently cased names rely on a file system that tells letter cases apart.
 */
#include "moddata/files/mod_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "game_folder.h"
#include "moddata/files/block_file.h"
#include "moddata/races/race_set.h"

namespace {

using testing_support::GameFolder;

// The number gets no padding, so race 0 is "0" and not "00".
TEST(NumberedName, WritesThePlainDecimalNumberBetweenPrefixAndSuffix) {
  EXPECT_EQ(moddata::NumberedName("VTRACE\\N_", 12, "_A.CHK"), "VTRACE\\N_12_A.CHK");
  EXPECT_EQ(moddata::NumberedName("VTRACE\\S_", 0, ".STA"), "VTRACE\\S_0.STA");
  EXPECT_EQ(moddata::NumberedName("VTRACE\\N_", 49, ".txt"), "VTRACE\\N_49.txt");
}

TEST(InRaceFolder, NamesTheFileInTheRaceFolderAsTheModWritesIt) {
  EXPECT_EQ(moddata::InRaceFolder("START_N.DAT"), "VTRACE\\START_N.DAT");
  EXPECT_EQ(moddata::NamesFilePath(moddata::RaceSet::North), "VTRACE\\N_Names.ans");
  EXPECT_EQ(moddata::NamesFilePath(moddata::RaceSet::South), "VTRACE\\S_Names.ans");
}

// Folder and file both differ in case from the name asked for, so each part of the path has to be
// matched by itself. Opening and reading must reach the same file as resolving does.
TEST(ResolveModPath, FindsFilesWhateverTheirLetterCase) {
  GameFolder game;
  std::filesystem::remove(game.PathOf("VTOR"));
  std::filesystem::create_directory(game.PathOf("vtor"));
  game.Write("vtor\\vtrsave.sav", testing_support::PatternBytes(124));

  EXPECT_EQ(moddata::ResolveModPath(game.root(), "VTOR\\VTRSAVE.SAV"),
            game.PathOf("vtor/vtrsave.sav"));
  EXPECT_TRUE(moddata::OpensForUpdate(game.folder, "VTOR\\VTRSAVE.SAV"));
  std::array<std::byte, 124> record{};
  ASSERT_EQ(
      moddata::ReadBlock(game.folder, "VTOR\\VTRSAVE.SAV", record, moddata::Sharing::Shared, "x"),
      moddata::Outcome::Done);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 124),
            testing_support::PatternBytes(124));
  // A file an open creates goes into the folder that is there, named as written.
  EXPECT_EQ(moddata::ResolveModPath(game.root(), "VTOR\\DGF_NW.SAV"),
            game.PathOf("vtor/DGF_NW.SAV"));
}

// With two files that differ from the name only in case, neither is taken and the path keeps the
// name as written, though no such file exists yet. Once the exact file is there, the same path is
// the match itself.
TEST(ResolveModPath, PrefersTheExactNameAndNeverGuessesBetweenTwoMatches) {
  GameFolder game;
  game.Write("VTRACE\\n_names.ans", "a");
  game.Write("VTRACE\\N_NAMES.ANS", "b");
  EXPECT_EQ(moddata::ResolveModPath(game.root(), "VTRACE\\N_Names.ans"),
            game.PathOf("VTRACE/N_Names.ans"));
  game.Write("VTRACE\\N_Names.ans", "c");
  EXPECT_EQ(moddata::ResolveModPath(game.root(), "VTRACE\\N_Names.ans"),
            game.PathOf("VTRACE/N_Names.ans"));
}

}  // namespace
