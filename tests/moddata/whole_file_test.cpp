#include "moddata/files/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "expect_error.h"
#include "game_folder.h"
#include "moddata/store/snapshots.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFolder;

// Reading /proc/self/mem from offset 0 fails with EIO, as a failing disk
// would: a file that opens and then cannot be read gives no bytes rather than
// those before the error, and a snapshot refuses it instead of keeping it short.
TEST(WholeFile, AReadErrorGivesNoBytesAndNoSnapshotKeepsTheFileShort) {
  GameFolder game;
  const fs::path save = game.PathOf("VTOR\\VTRSAVE.SAV");
  fs::create_symlink("/proc/self/mem", save);
  const moddata::WholeFile read = moddata::ReadWholeFile(save);
  EXPECT_FALSE(read.bytes);
  EXPECT_TRUE(read.readFailed);
  EXPECT_EQ(read.failure, "a read failed: Input/output error");

  GameFolder data;
  moddata::SnapshotStore store(data.root() / "snapshots");
  testing_support::ExpectThrowsWithMessage<moddata::SnapshotError>(
      [&] { (void)store.Take(game.folder, "Save", std::vector<std::string>{"VTOR\\VTRSAVE.SAV"}); },
      "cannot copy " + save.string() + ": a read failed: Input/output error");
  EXPECT_TRUE(store.List().empty());
}

}  // namespace
