#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> IdsOf(const CliGame& cli) {
  std::vector<std::string> ids;
  for (const moddata::Snapshot& snapshot :
       moddata::SnapshotStore::ForGameFolder(cli.game.root()).List()) {
    ids.push_back(snapshot.id);
  }
  return ids;
}

// Race 1's nine files, each with bytes of its own, kept as Save keeps them,
// then each changed, so a restore would write them all. Whole, the snapshot is
// listed with its nine copies.
moddata::Snapshot KeepNineFiles(const CliGame& cli) {
  const std::vector<std::string> files = moddata::FilesSaveChanges(RaceSet::North, 0);
  for (const std::string& file : files) cli.game.Write(file, "kept " + file);
  const moddata::Snapshot taken = moddata::SnapshotStore::ForGameFolder(cli.game.root())
                                      .Take(cli.game.folder, "Save", files, kWhen);
  for (const std::string& file : files) cli.game.Write(file, "changed " + file);
  EXPECT_EQ(cli.Vantorra({"snapshots"}).out,
            taken.id + "  2026-12-16 01:00:00  Save north 1  9 kept, 0 absent\n");
  return taken;
}

// `snapshots` shows the snapshot damaged, and `restore --dry-run` and
// `restore` refuse it in the same words, the game folder and the store left
// as they were.
void ExpectDamagedAlike(const CliGame& cli, const moddata::Snapshot& taken,
                        const std::string& damaged) {
  const testing_support::FolderFiles before = FilesOf(cli.game);
  const std::vector<std::string> ids = IdsOf(cli);

  const testing_support::CliRun listed = cli.Vantorra({"snapshots"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.out, taken.id + "  2026-12-16 01:00:00  Save  damaged: " + damaged + "\n");
  const testing_support::CliRun json = cli.Vantorra({"snapshots", "--json"});
  const QJsonArray entries = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].toObject()["damaged"].toString().toStdString(), damaged);
  EXPECT_TRUE(entries[0].toObject()["files"].toArray().isEmpty());

  const std::string refusal =
      "vantorra: cannot restore: snapshot " + taken.id + " is damaged: " + damaged + "\n";
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "--dry-run" : "restore");
    const testing_support::CliRun restored = dryRun
                                                 ? cli.Vantorra({"restore", taken.id, "--dry-run"})
                                                 : cli.Vantorra({"restore", taken.id});
    EXPECT_EQ(restored.exitCode, 1);
    EXPECT_EQ(restored.out, "");
    EXPECT_EQ(restored.err, refusal);
    EXPECT_EQ(FilesOf(cli.game), before);
    EXPECT_EQ(IdsOf(cli), ids);
  }
}

// `vantorra snapshots` shows a snapshot of version 1 whose manifest is
// damaged with what is damaged and where, and `vantorra restore` and its dry
// run refuse it with the same words, changing nothing.
// diff and restore take an id as people type it: a unique prefix or last;
// an ambiguous prefix names its candidates and changes nothing.
TEST(SnapshotCommands, DiffAndRestoreTakeAPrefixOrLast) {
  const CliGame cli;
  const moddata::Snapshot taken = SaveSnapshot(cli);
  const testing_support::CliRun whole = cli.Vantorra({"diff", taken.id});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  for (const std::string& typed : {std::string("last"), taken.id.substr(0, 11)}) {
    SCOPED_TRACE(typed);
    const testing_support::CliRun diff = cli.Vantorra({"diff", typed});
    EXPECT_EQ(diff.exitCode, 0) << diff.err;
    EXPECT_EQ(diff.out, whole.out);
  }
  const std::vector<std::string> save = {"VTOR\\VTRSAVE.SAV"};
  const moddata::Snapshot other =
      moddata::SnapshotStore::ForGameFolder(cli.game.root())
          .Take(cli.game.folder, "Pause", save, kWhen + std::chrono::minutes(1));
  const testing_support::FolderFiles before = FilesOf(cli.game);
  const testing_support::CliRun ambiguous = cli.Vantorra({"restore", "2026"});
  EXPECT_EQ(ambiguous.exitCode, 1);
  EXPECT_EQ(ambiguous.err, "vantorra: cannot restore: snapshot 2026 is ambiguous: it may be " +
                               taken.id + " or " + other.id + "\n");
  EXPECT_EQ(FilesOf(cli.game), before);

  const testing_support::CliRun restored = cli.Vantorra({"restore", "last~1", "--dry-run"});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(restored.out,
            "Nothing would change: every file is as snapshot " + taken.id + " keeps it\n");
}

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
    ExpectDamagedAlike(cli, taken, manifest.string() + c.damage);
    EXPECT_FALSE(fs::exists(cli.game.root().parent_path() / "written-outside.txt"));
  }
}

// A manifest cut at any line end before its last still reads line by line:
// with 3 of its 9 file lines left it would put back 3 files. Its end line
// tells it is cut.
TEST(SnapshotCommands, AManifestCutAtALineEndIsDamagedForListingDryRunAndRestore) {
  std::size_t cutAfterAFileLine = 0;
  for (std::size_t lines = 1;; ++lines) {
    const CliGame cli;
    const moddata::Snapshot taken = KeepNineFiles(cli);
    const fs::path manifest = ManifestOf(cli, taken);
    const std::string text = Content(manifest);
    std::size_t end = 0;
    for (std::size_t line = 0; line < lines; ++line) end = text.find('\n', end) + 1;
    if (end == text.size()) break;
    const std::string cut = text.substr(0, end);
    SCOPED_TRACE(cut);
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << cut;
    const bool namesAFile = cut.find("\nfile ") != std::string::npos;
    cutAfterAFileLine += namesAFile ? 1 : 0;
    ExpectDamagedAlike(
        cli, taken,
        manifest.string() + (namesAFile ? ": it has no end line: the manifest is cut short"
                                        : ": it names no file"));
  }
  EXPECT_EQ(cutAfterAFileLine, 9u);
}

// A copy damaged since it was kept is found by the listing and the dry run
// as the restore finds it: the copy must be a plain file of the size and
// SHA-256 its manifest gives.
TEST(SnapshotCommands, ADamagedCopyIsDamagedForListingDryRunAndRestore) {
  const std::string modPath = moddata::FilesSaveChanges(RaceSet::North, 0)[0];
  const std::string kept = "kept " + modPath;
  const std::string size = std::to_string(kept.size());
  const struct {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string why;
  } cases[] = {
      {"a wrong digest",
       [&](const fs::path& copy) {
         std::ofstream(copy, std::ios::binary | std::ios::trunc) << "KEPT" << kept.substr(4);
       },
       "its SHA-256 is not the one its manifest gives"},
      {"a wrong size",
       [&](const fs::path& copy) { std::ofstream(copy, std::ios::binary | std::ios::app) << "!"; },
       "it is larger than " + size + " bytes"},
      {"missing", [](const fs::path& copy) { fs::remove(copy); }, "No such file or directory"},
      {"cut", [](const fs::path& copy) { fs::resize_file(copy, 3); },
       "it holds 3 bytes, not the " + size + " its manifest gives"},
      {"a folder in its place",
       [](const fs::path& copy) {
         fs::remove(copy);
         fs::create_directory(copy);
       },
       "it is no plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CliGame cli;
    const moddata::Snapshot taken = KeepNineFiles(cli);
    const fs::path copy = ManifestOf(cli, taken).parent_path() / "file-0";
    ASSERT_EQ(Content(copy), kept);
    c.damage(copy);
    ExpectDamagedAlike(cli, taken, copy.string() + ", the copy of " + modPath + ": " + c.why);
  }
}

// A snapshot of files none of which could be read holds nothing to put back:
// the dry run says so as the restore does.
TEST(SnapshotCommands, ADryRunRefusesASnapshotWithNothingToPutBackAsTheRestoreDoes) {
  const CliGame cli;
  // A folder in the save's place opens as no file.
  fs::remove(cli.game.PathOf("VTOR\\VTRSAVE.SAV"));
  fs::create_directory(cli.game.PathOf("VTOR\\VTRSAVE.SAV"));
  const moddata::Snapshot taken =
      moddata::SnapshotStore::ForGameFolder(cli.game.root())
          .Take(cli.game.folder, "Pause", std::vector<std::string>{"VTOR\\VTRSAVE.SAV"}, kWhen);
  const testing_support::FolderFiles before = FilesOf(cli.game);
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "--dry-run" : "restore");
    const testing_support::CliRun restored = dryRun
                                                 ? cli.Vantorra({"restore", taken.id, "--dry-run"})
                                                 : cli.Vantorra({"restore", taken.id});
    EXPECT_EQ(restored.exitCode, 1);
    EXPECT_EQ(restored.out, "");
    EXPECT_EQ(restored.err,
              "vantorra: cannot restore: snapshot " + taken.id +
                  " holds no file to put back: none could be read when it was taken\n");
    EXPECT_EQ(FilesOf(cli.game), before);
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
