#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "file_faults.h"
#include "folder_files.h"
#include "moddata/store/command_files.h"
#include "moddata/store/sha256.h"
#include "moddata/store/snapshots.h"

namespace {

namespace fs = std::filesystem;
using moddata::RaceSet;
using testing_support::CliGame;
using testing_support::FilesOf;

const auto kWhen = std::chrono::sys_days(std::chrono::year{2026} / 12 / 16);

// A snapshot of race 1's files kept the way the panel's Save keeps it, and the
// save changed since.
moddata::Snapshot SaveSnapshot(const CliGame& cli) {
  cli.game.Write("VTOR\\VTRSAVE.SAV", "save bytes");
  const moddata::Snapshot taken =
      moddata::SnapshotStore::ForGameFolder(cli.game.root())
          .Take(cli.game.folder, "Save", moddata::FilesSaveChanges(RaceSet::North, 0), kWhen);
  cli.game.Write("VTOR\\VTRSAVE.SAV", "changed since");
  return taken;
}

fs::path ManifestOf(const CliGame& cli, const moddata::Snapshot& snapshot) {
  return moddata::SnapshotStore::ForGameFolder(cli.game.root()).folder() / snapshot.id /
         "manifest.txt";
}

// `vantorra snapshots` shows a damaged snapshot with what is damaged and
// where, and `vantorra restore` refuses it with the same words, changing nothing.
TEST(SnapshotCommands, ADamagedSnapshotIsShownAsSuchAndNotRestored) {
  const std::string header = "vantorra-panel snapshot 1\ncommand Save\n";
  const std::string kept = "file 10 " + moddata::Sha256Of("save bytes") + " ";
  const struct {
    std::string manifest;
    std::string damage;  // after the manifest's path
  } cases[] = {
      {header + "file x12 " + moddata::Sha256Of("save bytes") + " VTOR\\VTRSAVE.SAV\n",
       " line 3: the size \"x12\" is no number"},
      {header + "absent VTOR\\VTRSAVE.SAV\ncopied VTOR\\VTRSAVE.BAK\n",
       " line 4: \"copied VTOR\\VTRSAVE.BAK\" is no line of a snapshot manifest"},
      {"vantorra-panel snapshot 1\r\ncommand Save\r\n", " line 1: it ends in CR LF"},
      {header, ": it names no file"},
      {header + kept + "..\\written-outside.txt\n",
       " line 3: \"..\\written-outside.txt\" is no file of the mod"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    const CliGame cli;
    const moddata::Snapshot taken = SaveSnapshot(cli);
    const fs::path manifest = ManifestOf(cli, taken);
    std::ofstream(manifest, std::ios::binary) << c.manifest;
    const std::string damaged = manifest.string() + c.damage;
    const testing_support::FolderFiles before = FilesOf(cli.game);

    const testing_support::CliRun listed = cli.Vantorra({"snapshots"});
    EXPECT_EQ(listed.exitCode, 0);
    // The id in UTC, then the local time, an hour later in the tests' zone.
    EXPECT_EQ(listed.out, taken.id + "  2026-12-16 01:00:00  Save  damaged: " + damaged + "\n");
    const testing_support::CliRun json = cli.Vantorra({"snapshots", "--json"});
    const QJsonArray entries = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject()["damaged"].toString().toStdString(), damaged);

    const testing_support::CliRun restored = cli.Vantorra({"restore", taken.id});
    EXPECT_EQ(restored.exitCode, 1);
    EXPECT_EQ(restored.out, "");
    EXPECT_EQ(restored.err,
              "vantorra: cannot restore: snapshot " + taken.id + " is damaged: " + damaged + "\n");
    EXPECT_EQ(FilesOf(cli.game), before);
    EXPECT_FALSE(fs::exists(cli.game.root().parent_path() / "written-outside.txt"));
  }
}

// One of the files a restore puts back cannot be written: those written before
// it go back as they were, and the message says nothing was changed.
TEST(SnapshotCommands, ARestoreCutShortChangesNothingAndSaysSo) {
  const CliGame cli;
  // The names file comes last in the snapshot of a Save.
  const std::string names(moddata::NamesFilePath(RaceSet::North));
  cli.game.Write(names, "names\r\n");
  const moddata::Snapshot taken = SaveSnapshot(cli);
  cli.game.Write(names, "changed names\r\n");
  (void)testing_support::PutFault(cli.game, testing_support::FaultKind::ReadOnly, names);
  const testing_support::FolderFiles before = FilesOf(cli.game);
  const std::string listed = cli.Vantorra({"snapshots"}).out;

  const testing_support::CliRun restored = cli.Vantorra({"restore", taken.id});
  EXPECT_EQ(restored.exitCode, 1);
  EXPECT_EQ(restored.err, "vantorra: cannot restore: cannot put back " +
                              cli.game.PathOf(names).string() +
                              ": Permission denied; nothing was changed\n");
  EXPECT_EQ(FilesOf(cli.game), before);
  EXPECT_EQ(cli.Vantorra({"snapshots"}).out, listed)
      << "a snapshot of a restore that did not happen";
}

// A link in the store named like a snapshot is none.
TEST(SnapshotCommands, ALinkInTheStoreIsNeitherListedNorRestored) {
  const CliGame cli;
  const moddata::Snapshot taken = SaveSnapshot(cli);
  const fs::path store = moddata::SnapshotStore::ForGameFolder(cli.game.root()).folder();
  const std::string linked = "20200101T000000.000Z-Save";
  const std::string listed = cli.Vantorra({"snapshots"}).out;
  fs::create_directory_symlink(store / taken.id, store / linked);
  const testing_support::FolderFiles before = FilesOf(cli.game);

  EXPECT_EQ(cli.Vantorra({"snapshots"}).out, listed);
  const testing_support::CliRun restored = cli.Vantorra({"restore", linked});
  EXPECT_EQ(restored.exitCode, 1);
  EXPECT_EQ(restored.err, "vantorra: cannot restore: " + (store / linked).string() +
                              " is a symbolic link, which no snapshot is\n");
  EXPECT_EQ(FilesOf(cli.game), before);
}

}  // namespace
