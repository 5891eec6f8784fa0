#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "folder_files.h"
#include "moddata/files/disk_steps.h"
#include "moddata/races/race_files.h"
#include "moddata/store/snapshots.h"

namespace {

namespace fs = std::filesystem;
using moddata::DiskStep;
using moddata::RaceSet;
using testing_support::FolderFiles;

// Every disk step of a command, counted; the n-th (from 1) can be failed with an
// error, or be where the process ends, as a crash would end it.
class DiskSteps {
 public:
  enum class At { Fail, Crash };

  DiskSteps() = default;
  DiskSteps(int step, At at) : step_(step), at_(at) {
    moddata::SetDiskStepHook([this](DiskStep) {
      if (++count_ != step_) return 0;
      if (at_ == At::Crash) ::_exit(0);
      return EIO;
    });
  }
  // Counting only.
  static int Count(const std::function<void()>& command) {
    int count = 0;
    moddata::SetDiskStepHook([&](DiskStep) {
      ++count;
      return 0;
    });
    command();
    moddata::SetDiskStepHook(nullptr);
    return count;
  }
  ~DiskSteps() { moddata::SetDiskStepHook(nullptr); }
  // Whether the command came as far as the step.
  bool Reached() const { return count_ >= step_; }
  DiskSteps(const DiskSteps&) = delete;
  DiskSteps& operator=(const DiskSteps&) = delete;

 private:
  int count_ = 0;
  int step_ = 0;
  At at_ = At::Fail;
};

// The folder made anew as `files` lists it.
void Lay(const testing_support::GameFolder& game, const FolderFiles& files) {
  for (const fs::directory_entry& entry : fs::directory_iterator(game.root())) {
    fs::remove_all(entry.path());
  }
  for (const auto& [path, bytes] : files) {
    const fs::path at = game.root() / path;
    if (bytes == testing_support::kFolderEntry) {
      fs::create_directories(at);
    } else {
      fs::create_directories(at.parent_path());
      game.Write(path, bytes);
    }
  }
}

// The parts of a mod file that one race owns: each race's start in a start
// file, each record of a statistics file; any other file is one part.
std::vector<std::string> PartsOf(const std::string& path, const std::string& bytes) {
  std::vector<std::string> parts;
  if (path.ends_with("START_N.DAT") && bytes.size() == 600) {
    for (std::size_t k = 0; k < 50; ++k) {
      parts.push_back(bytes.substr(4 * k, 4) + bytes.substr(200 + 4 * k, 4) +
                      bytes.substr(400 + 4 * k, 4));
    }
  } else if (path.ends_with(".STA") && bytes.size() == 600) {
    for (std::size_t r = 0; r < 10; ++r) parts.push_back(bytes.substr(60 * r, 60));
  } else {
    parts.push_back(bytes);
  }
  return parts;
}

// A file CreateBeside made and a crash left before its rename:
// "N_0_A.CHK.vantorra-tmp-123-0123456789abcdef".
bool IsLeftover(const std::string& path) {
  return path.find(".vantorra-tmp-") != std::string::npos;
}

// The paths where `found` holds a race's part that is neither as it was
// `before` the import nor as the import leaves it `after`; "" when none does.
std::string NeitherOldNorNew(const FolderFiles& before, const FolderFiles& after,
                             const FolderFiles& found) {
  std::string mixed;
  for (const auto& [path, bytes] : found) {
    if (IsLeftover(path)) continue;  // the next write removes it
    const auto old = before.find(path);
    const auto now = after.find(path);
    const std::vector<std::string> parts = PartsOf(path, bytes);
    const std::vector<std::string> oldParts =
        old == before.end() ? std::vector<std::string>() : PartsOf(path, old->second);
    const std::vector<std::string> newParts =
        now == after.end() ? std::vector<std::string>() : PartsOf(path, now->second);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const bool wasOld = i < oldParts.size() && oldParts[i] == parts[i];
      const bool isNew = i < newParts.size() && newParts[i] == parts[i];
      if (!wasOld && !isNew) {
        mixed += path + " ";
        break;
      }
    }
  }
  for (const auto& [path, bytes] : before) {
    if (!found.contains(path) && after.contains(path)) mixed += path + " (gone) ";
  }
  return mixed;
}

// The steps a run tries: each of the first ones (the snapshot), then eight
// spread over the rest, and the last; every one of them when
// VANTORRA_EVERY_DISK_STEP is set, a sweep of some minutes.
std::vector<int> StepsToTry(int steps) {
  const bool every = std::getenv("VANTORRA_EVERY_DISK_STEP") != nullptr;
  std::vector<int> tried;
  for (int step = 1; step <= steps; step += every || step < 12 ? 1 : std::max(steps / 8, 1)) {
    tried.push_back(step);
  }
  if (tried.back() != steps) tried.push_back(steps);
  return tried;
}

// Every North race, changed on disk in a folder of race files to import.
class InterruptedImport : public testing_support::CliTest {
 protected:
  void SetUp() override {
    moddata::RaceTables tables;
    for (int k = 0; k < moddata::kRacesPerSet; ++k) {
      tables.north.start.x[static_cast<std::size_t>(k)] = static_cast<float>(k);
      WriteRace(RaceSet::North, k, tables);
    }
    const testing_support::CliRun exported =
        Vantorra({"export", "north", "all", "-o", Pack().string(), "--format", "csv"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    for (int k = 0; k < moddata::kRacesPerSet; ++k) {
      const std::string name =
          "north-" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1) + ".csv";
      std::string csv = game.Read("pack/" + name);
      csv.replace(csv.find("start,"), 6, "start,1");  // every start X moved
      game.Write("pack/" + name, csv);
    }
    before = FilesOf();
    const testing_support::CliRun imported = Import();
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    after = FilesOf();
    Lay(game, before);
  }

  fs::path Pack() const { return game.root() / "pack"; }
  testing_support::CliRun Import() const {
    return Vantorra({"import", "north", "all", Pack().string(), "--format", "csv"});
  }
  // The mod's files only: the snapshot store lies outside the folder.
  FolderFiles FilesOf() const { return testing_support::FilesOf(game); }

  FolderFiles before, after;
};

// A full disk or a held file at any step: the import puts back what it wrote,
// says so, and every file is as before; or, where the step was one the store
// can do without, it ends whole.
TEST_F(InterruptedImport, AFailureAtAnyStepChangesNothingAndSaysSo) {
  const int steps = DiskSteps::Count([this] { (void)Import(); });
  Lay(game, before);
  ASSERT_GT(steps, 100);
  for (const int step : StepsToTry(steps)) {
    SCOPED_TRACE(step);
    testing_support::CliRun run;
    {
      const DiskSteps failing(step, DiskSteps::At::Fail);
      run = Import();
      if (!failing.Reached()) break;  // the store had less to tidy this time
    }
    if (run.exitCode == 0) {
      // A step the store can do without (its index is a cache): the import is whole.
      EXPECT_EQ(FilesOf(), after);
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.err;
      EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
      EXPECT_EQ(FilesOf(), before);
    }
    Lay(game, before);
  }
}

// A crash at any step: every race's part of every file is wholly as before or
// wholly as imported, and the next import clears what the crash left and ends
// as one never cut short.
TEST_F(InterruptedImport, ACrashAtAnyStepLeavesEveryRaceOldOrNewAndTheNextImportFinishes) {
  const int steps = DiskSteps::Count([this] { (void)Import(); });
  Lay(game, before);
  for (const int step : StepsToTry(steps)) {
    SCOPED_TRACE(step);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const DiskSteps crashing(step, DiskSteps::At::Crash);
      (void)Import();
      ::_exit(3);  // the step was not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) break;
    EXPECT_EQ(NeitherOldNorNew(before, after, FilesOf()), "");
    const testing_support::CliRun again = Import();
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(FilesOf(), after) << "nothing left beside the mod's files";
    Lay(game, before);
  }
}

// A race text whose every value tells which import wrote it.
std::string RaceTextOf(int tag) {
  const std::string n = std::to_string(tag);
  std::string text =
      "GSB: " + n + "000 " + n + "001 " + n + "002\r\nStartXYZ: " + n + " " + n + " " + n + "\r\n";
  for (int row = 1; row <= 100; ++row)
    text += "XYZC: " + n + " " + std::to_string(row) + " 0 " + n + "\r\n";
  return text;
}

// Two imports started at once, of two races or of the same one: each ends
// whole, one after the other, or one is refused with its reason while the
// other ends whole; neither undoes or mixes with the other.
TEST_F(InterruptedImport, TwoImportsAtOnceEachEndWholeAndNeverMix) {
  game.Write("a.txt", RaceTextOf(7));
  game.Write("b.txt", RaceTextOf(9));
  before = FilesOf();
  const auto import = [this](const char* race, const char* file) {
    return Vantorra({"import", "north", race, (game.root() / file).string()});
  };
  // Each alone, and one after the other.
  const auto state = [&](std::vector<std::pair<const char*, const char*>> imports) {
    Lay(game, before);
    for (const auto& [race, file] : imports) {
      const testing_support::CliRun run = import(race, file);
      EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    FolderFiles files = FilesOf();
    Lay(game, before);
    return files;
  };
  const FolderFiles twoRaces = state({{"1", "a.txt"}, {"2", "b.txt"}});
  const FolderFiles aLast = state({{"1", "b.txt"}, {"1", "a.txt"}});
  const FolderFiles bLast = state({{"1", "a.txt"}, {"1", "b.txt"}});
  const std::array<FolderFiles, 2> alone = {state({{"1", "a.txt"}}), state({{"2", "b.txt"}})};
  const std::array<FolderFiles, 2> aloneOnRace1 = {alone[0], state({{"1", "b.txt"}})};
  const fs::path errors = fs::path(testing::TempDir()) / "two-imports";
  fs::create_directories(errors);

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const bool sameRace = round % 2 == 1;
    const char* races[2] = {"1", sameRace ? "1" : "2"};
    const char* files[2] = {"a.txt", "b.txt"};
    std::array<pid_t, 2> children{};
    for (std::size_t i = 0; i < 2; ++i) {
      children[i] = ::fork();
      ASSERT_GE(children[i], 0);
      if (children[i] == 0) {
        const testing_support::CliRun run = import(races[i], files[i]);
        std::ofstream(errors / std::to_string(i)) << run.err;
        ::_exit(run.exitCode);
      }
    }
    std::array<int, 2> exitCodes{};
    for (std::size_t i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
      ASSERT_TRUE(WIFEXITED(status));
      exitCodes[i] = WEXITSTATUS(status);
    }
    const FolderFiles found = FilesOf();
    if (exitCodes[0] == 0 && exitCodes[1] == 0) {
      if (sameRace) {
        EXPECT_TRUE(found == aLast || found == bLast) << "one import wholly after the other";
      } else {
        EXPECT_EQ(found, twoRaces);
      }
    } else {
      ASSERT_NE(exitCodes[0], exitCodes[1]) << "both refused";
      const std::size_t refused = exitCodes[0] == 0 ? 1 : 0;
      EXPECT_EQ(exitCodes[refused], 1);
      std::string reason;
      std::getline(std::ifstream(errors / std::to_string(refused)), reason);
      EXPECT_TRUE(reason.starts_with("vantorra: ")) << reason;
      EXPECT_EQ(found, (sameRace ? aloneOnRace1 : alone)[1 - refused]) << "the other, whole";
    }
    Lay(game, before);
  }
}

// A restore of the import's snapshot, failed or crashed at any step: failed,
// it puts back what it wrote and says so, or ends whole; crashed, every race's
// part of every file is wholly as imported or wholly as restored.
TEST_F(InterruptedImport, ARestoreFailedOrCutShortAtAnyStepLeavesEveryRaceOldOrNew) {
  ASSERT_EQ(Import().exitCode, 0);
  std::string id;
  for (const moddata::Snapshot& snapshot :
       moddata::SnapshotStore::ForGameFolder(game.root()).List()) {
    if (snapshot.command == "Import") id = snapshot.id;
  }
  ASSERT_FALSE(id.empty());
  const auto restore = [&] { return Vantorra({"restore", id}); };
  const int steps = DiskSteps::Count([&] { (void)restore(); });
  ASSERT_EQ(FilesOf(), before);
  Lay(game, after);
  for (const int step : StepsToTry(steps)) {
    SCOPED_TRACE(step);
    testing_support::CliRun run;
    {
      const DiskSteps failing(step, DiskSteps::At::Fail);
      run = restore();
      if (!failing.Reached()) break;
    }
    if (run.exitCode == 0) {
      EXPECT_EQ(FilesOf(), before);
    } else {
      EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
      EXPECT_EQ(FilesOf(), after);
    }
    Lay(game, after);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const DiskSteps crashing(step, DiskSteps::At::Crash);
      (void)restore();
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(NeitherOldNorNew(after, before, FilesOf()), "");
    Lay(game, after);
  }
}

}  // namespace
