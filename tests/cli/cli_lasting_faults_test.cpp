// Faults that last while a command runs and after it: an import or a restore
// still changes all of its files or none, or names each file it left new and
// a recovery that works once the fault is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "file_size_limit.h"
#include "folder_files.h"
#include "moddata/files/disk_steps.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_text.h"

namespace {

namespace fs = std::filesystem;
using moddata::RaceSet;
using testing_support::FileSizeLimit;
using testing_support::FolderFiles;

// A file attribute (immutable, append-only) set for one scope, as chattr would.
class FileAttribute {
 public:
  FileAttribute(fs::path path, int flag) : path_(std::move(path)), flag_(flag) {
    set_ = Change(true);
  }
  ~FileAttribute() {
    if (set_) (void)Change(false);
  }
  FileAttribute(const FileAttribute&) = delete;
  FileAttribute& operator=(const FileAttribute&) = delete;
  // Only root sets them, and only on file systems that keep them.
  bool set() const { return set_; }

 private:
  bool Change(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag_ : flags & ~flag_;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  fs::path path_;
  int flag_;
  bool set_ = false;
};

// A race of distinct values in every row, so an import changes every file of it.
moddata::RaceTables RaceOf(int seed) {
  moddata::RaceTables tables;
  moddata::RaceSetTables& north = tables.north;
  for (std::size_t k = 0; k < 50; ++k) {
    const auto value = static_cast<float>(seed * 1000 + static_cast<int>(k));
    north.start.x[k] = value;
    north.start.y[k] = -value;
    north.start.z[k] = 1;
    north.checkpointsA.x[k] = north.checkpointsB.x[k] = value + 0.5f;
    north.checkpointsA.y[k] = north.checkpointsB.y[k] = value - 0.5f;
    north.checkpointsA.z[k] = north.checkpointsB.z[k] = 2;
    north.carsA[k] = north.carsB[k] = 400 + seed;
  }
  for (moddata::RaceStatsRecord& record : north.stats) record.thresholds = {seed, seed + 1, 9000};
  return tables;
}

// A fault that lasts through the command: set before it and taken away after.
struct LastingFault {
  const char* what;
  // Puts the fault on the game folder; returns what holds it until dropped, or
  // nothing when this machine cannot make it (not root, a file system
  // without attributes).
  std::function<std::shared_ptr<void>(const testing_support::GameFolder&)> put;
};

std::shared_ptr<void> Attribute(const testing_support::GameFolder& game, const char* modPath,
                                int flag) {
  auto attribute = std::make_shared<FileAttribute>(game.PathOf(modPath), flag);
  return attribute->set() ? attribute : nullptr;
}

std::shared_ptr<void> ReadOnly(const testing_support::GameFolder& game, const char* modPath) {
  fs::permissions(game.PathOf(modPath),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  return std::make_shared<int>(0);
}

std::shared_ptr<void> DiskFull(rlim_t limit) {
  return std::make_shared<FileSizeLimit>(limit);
}

// One late race's file, the start file, the names file, the race's text, the
// race folder itself, and the disk at several levels.
std::vector<LastingFault> Faults(const char* raceFile, const char* textFile) {
  return {
      {"a read-only race file", [=](auto& game) { return ReadOnly(game, raceFile); }},
      {"an immutable race file",
       [=](auto& game) { return Attribute(game, raceFile, FS_IMMUTABLE_FL); }},
      {"an append-only race file",
       [=](auto& game) { return Attribute(game, raceFile, FS_APPEND_FL); }},
      {"a read-only start file", [](auto& game) { return ReadOnly(game, "VTRACE\\START_N.DAT"); }},
      {"a read-only names file", [](auto& game) { return ReadOnly(game, "VTRACE\\N_Names.ans"); }},
      {"a read-only race text", [=](auto& game) { return ReadOnly(game, textFile); }},
      {"an immutable race folder",
       [](auto& game) { return Attribute(game, "VTRACE", FS_IMMUTABLE_FL); }},
      {"a disk full at 150 bytes a file", [](auto&) { return DiskFull(150); }},
      {"a disk full at 700 bytes a file", [](auto&) { return DiskFull(700); }},
      {"a disk full at 4000 bytes a file", [](auto&) { return DiskFull(4000); }},
  };
}

class LastingFaults : public testing_support::CliTest {
 protected:
  void SetUp() override {
    for (int k = 0; k < moddata::kRacesPerSet; ++k) WriteRace(RaceSet::North, k, RaceOf(1));
    // Every race's text and the names file exist, as after Saves in the panel.
    WriteNames("Before");
    for (int k = 0; k < moddata::kRacesPerSet; ++k) {
      moddata::RaceTables tables;
      moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, k);
      moddata::ExportRaceText(game.folder, tables, RaceSet::North, k);
    }
    ASSERT_TRUE(game.reporter.texts.empty());
    // The files to import, of other values and names.
    for (int k = 0; k < moddata::kRacesPerSet; ++k) WriteRace(RaceSet::North, k, RaceOf(2));
    WriteNames("After");
    const testing_support::CliRun exported =
        Vantorra({"export", "north", "all", "-o", File("pack").string(), "--format", "json"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    for (int k = 0; k < moddata::kRacesPerSet; ++k) WriteRace(RaceSet::North, k, RaceOf(1));
    WriteNames("Before");
    before = FilesOf();
  }

  void WriteNames(const std::string& word) const {
    moddata::NamesList names =
        moddata::ReadNamesFile(game.folder, moddata::NamesFilePath(RaceSet::North));
    for (int k = 0; k < moddata::kRacesPerSet; ++k) {
      moddata::SetNameAt(names, k, word + " " + std::to_string(k + 1));
    }
    moddata::WriteNamesFile(game.folder, moddata::NamesFilePath(RaceSet::North), names);
  }

  fs::path File(const std::string& name) const { return game.root() / name; }
  FolderFiles FilesOf() const {
    FolderFiles files = testing_support::FilesOf(game);
    std::erase_if(files, [](const auto& file) { return file.first.starts_with("pack"); });
    return files;
  }

  // Runs `command` under each fault: it ends whole (exit 0) or changes nothing
  // and says so; never half.
  void ExpectAllOrNone(const std::vector<std::string>& command, const char* raceFile,
                       const char* textFile) {
    int faultsMade = 0;
    for (const LastingFault& fault : Faults(raceFile, textFile)) {
      SCOPED_TRACE(fault.what);
      const FolderFiles start = FilesOf();
      testing_support::CliRun run;
      {
        const std::shared_ptr<void> held = fault.put(game);
        if (!held) continue;
        ++faultsMade;
        run = Vantorra(command);
      }
      fs::permissions(game.root() / "VTRACE", fs::perms::owner_all, fs::perm_options::add);
      for (const fs::directory_entry& entry : fs::directory_iterator(game.root() / "VTRACE")) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
      }
      if (run.exitCode == 0) {
        EXPECT_NE(FilesOf(), start) << "a command that ends whole did its work";
      } else {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
        EXPECT_EQ(FilesOf(), start);
      }
      Lay(start);
    }
    EXPECT_GE(faultsMade, 7);
  }

  // The game folder made as `files` lists it again.
  void Lay(const FolderFiles& files) const {
    for (const auto& [path, bytes] : files) {
      if (bytes != testing_support::kFolderEntry) game.Write(path, bytes);
    }
    for (const auto& [path, bytes] : FilesOf()) {
      if (!files.contains(path)) fs::remove(game.root() / path);
    }
  }

  FolderFiles before;
};

TEST_F(LastingFaults, AnImportOfOneRaceChangesAllOrNone) {
  ExpectAllOrNone({"import", "north", "1", File("pack/north-01.json").string(), "--names"},
                  "VTRACE\\N_0_B.CAR", "VTRACE\\N_0.txt");
}

TEST_F(LastingFaults, AnImportOfAllRacesChangesAllOrNone) {
  ExpectAllOrNone({"import", "north", "all", File("pack").string(), "--names"},
                  "VTRACE\\N_39_B.CAR", "VTRACE\\N_39.txt");
}

TEST_F(LastingFaults, ARestoreChangesAllOrNone) {
  const testing_support::CliRun imported =
      Vantorra({"import", "north", "all", File("pack").string(), "--names"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const std::size_t from = imported.out.rfind("snapshot ") + 9;
  const std::string id = imported.out.substr(from, imported.out.find(' ', from) - from);
  ExpectAllOrNone({"restore", id}, "VTRACE\\N_39_B.CAR", "VTRACE\\N_39.txt");
}

// A fault that strikes the put-back too: every write and rename fails from
// some step on. The import names each file it left new and the restore that
// puts them back, which then does once the fault is gone.
TEST_F(LastingFaults, AFileLeftNewIsNamedAndItsRecoveryWorks) {
  const std::vector<std::string> import = {"import", "north", "1",
                                           File("pack/north-01.json").string()};
  int steps = 0;
  moddata::SetDiskStepHook([&](moddata::DiskStep) { return ++steps, 0; });
  ASSERT_EQ(Vantorra(import).exitCode, 0);
  moddata::SetDiskStepHook(nullptr);
  Lay(before);
  // Past the snapshot and the first race files: the text's rename fails, and
  // so does every write after it.
  const int failFrom = steps - 3;
  int step = 0;
  moddata::SetDiskStepHook([&](moddata::DiskStep kind) {
    const bool changes = kind != moddata::DiskStep::SyncFolder;
    return ++step >= failFrom && changes ? EIO : 0;
  });
  const testing_support::CliRun run = Vantorra(import);
  moddata::SetDiskStepHook(nullptr);
  ASSERT_EQ(run.exitCode, 1);
  const std::size_t snapshotAt = run.err.find("'vantorra restore ");
  ASSERT_NE(snapshotAt, std::string::npos) << run.err;
  EXPECT_NE(run.err.find(game.PathOf("VTRACE\\N_0_A.CHK").string() + " (Input/output error)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(" left as the import wrote them: 'vantorra restore "), std::string::npos)
      << run.err;
  EXPECT_NE(FilesOf(), before);
  const std::string id =
      run.err.substr(snapshotAt + 18, run.err.find('\'', snapshotAt + 18) - snapshotAt - 18);
  const testing_support::CliRun restored = Vantorra({"restore", id});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(FilesOf(), before);
}

// A small file system mounted over a folder for one scope, as a disk that is
// nearly full; only root mounts one, so `mounted()` tells whether it is there.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, std::size_t kib) : folder_(folder) {
    const std::string size = "size=" + std::to_string(kib) + "k";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  // The space the files take, in KiB.
  std::size_t UsedKib() const {
    struct statvfs disk {};
    ::statvfs(folder_.c_str(), &disk);
    return (disk.f_blocks - disk.f_bfree) * disk.f_frsize / 1024;
  }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// The game folder on a disk really full, at sixteen levels from no room at
// all to room for most of the import: 'import all' ends whole or puts every
// file back as it was, deleting what it created first to make room for the
// put-back.
TEST_F(LastingFaults, AnImportOfAllOnAFullDiskChangesAllOrNone) {
  const testing_support::GameFolder tight;
  // Half the races without their texts, which the import then creates, and
  // the other half's rewritten: the space it takes, and must give back for
  // the put-back.
  FolderFiles laid = before;
  std::erase_if(laid, [](const auto& file) {
    return file.first.ends_with("0.txt") || file.first.ends_with("2.txt") ||
           file.first.ends_with("4.txt") || file.first.ends_with("6.txt") ||
           file.first.ends_with("8.txt");
  });
  const auto lay = [&] {
    for (const auto& [path, bytes] : laid) {
      if (bytes == testing_support::kFolderEntry) {
        fs::create_directories(tight.root() / path);
      } else {
        tight.Write(path, bytes);
      }
    }
  };
  const std::vector<std::string> import = {"import",
                                           "north",
                                           "all",
                                           File("pack").string(),
                                           "--names",
                                           "--game-folder",
                                           tight.root().string()};
  // On a roomy disk first: what the files take, and what the import needs more.
  std::size_t used = 0;
  std::size_t needed = 0;
  {
    const SmallDisk roomy(tight.root(), 64 * 1024);
    if (!roomy.mounted()) GTEST_SKIP() << "no file system can be mounted here (not root)";
    lay();
    used = roomy.UsedKib();
    ASSERT_EQ(testing_support::RunCli(import).exitCode, 0);
    needed = roomy.UsedKib() - used;
  }
  int whole = 0;
  int refused = 0;
  for (std::size_t level = 0; level < 16; ++level) {
    SCOPED_TRACE(level);
    const SmallDisk disk(tight.root(), used + needed * level / 15 + (level == 15 ? 64 : 0));
    ASSERT_TRUE(disk.mounted());
    lay();
    const FolderFiles start = testing_support::FilesOf(tight);
    const testing_support::CliRun run = testing_support::RunCli(import);
    if (run.exitCode == 0) {
      ++whole;
      EXPECT_NE(testing_support::FilesOf(tight), start);
    } else {
      ++refused;
      EXPECT_EQ(run.exitCode, 1) << run.err;
      EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
      EXPECT_EQ(testing_support::FilesOf(tight), start);
    }
  }
  EXPECT_GT(refused, 0) << "the disk was never full";
  EXPECT_GT(whole, 0) << "the disk never had room";
}

}  // namespace
