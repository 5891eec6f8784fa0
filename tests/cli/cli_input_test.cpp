// What vantorra makes of what a user hands it: files that are no race file at
// all, and file names that are not UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QStringView>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/argument_bytes.h"
#include "cli_fixture.h"
#include "folder_files.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_tables.h"

extern char** environ;

namespace {

using moddata::RaceSet;
using testing_support::FilesOf;

// The import's limit, as the README states it.
constexpr std::size_t kLargestRaceFile = std::size_t{1} << 20;

TEST(ArgumentBytes, EveryFileNameComesBackAsItsBytes) {
  const struct {
    const char* what;
    std::string bytes;
    const char16_t* text;  // what the parser sees of UTF-8
  } cases[] = {
      {"plain", "race.json", u"race.json"},
      {"accented", "caf\xc3\xa9.csv", u"caf\u00e9.csv"},
      {"a byte order mark",
       "\xef\xbb\xbf"
       "bom",
       u"\ufeffbom"},
      {"a character beyond U+FFFF", "\xf0\x9f\x8f\x81.txt", u"\U0001f3c1.txt"},
      {"Latin-1 bytes", "r\xff\xfe.json", nullptr},
      {"a byte order mark after a byte that is not UTF-8", "\xff\xef\xbb\xbf", nullptr},
      {"a lone continuation byte", "\x80", nullptr},
      {"a sequence cut short", "x\xe2\x82", nullptr},
      {"an overlong slash", "\xc0\xaf", nullptr},
      {"an encoded surrogate, as an escaped byte would look", "\xed\xb2\x80", nullptr},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", nullptr},
      // U+10080's low half is U+DC80, which also stands for byte 0x80.
      {"U+10080 and then a byte 0x80", "\xf0\x90\x82\x80\x80", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString argument = cli::ArgumentFromBytes(c.bytes);
    EXPECT_EQ(cli::ArgumentBytes(argument), c.bytes);
    EXPECT_EQ(cli::PathArgument(argument).native(), c.bytes);
    if (c.text != nullptr) {
      EXPECT_EQ(argument, QStringView(c.text).toString());
    }
  }
}

// A temporary folder, removed with everything in it; Qt could not remove a
// name that is not UTF-8.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "cli_input-XXXXXX").native();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // A file in it, by name.
  std::string operator/(const std::string& name) const { return (path_ / name).native(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run of the real program, in a process of its own.
struct ProgramRun {
  int exitCode = -1;  // -1: it did not exit by itself
  std::string out;
  std::string err;
  long peakKiB = 0;     // its largest resident size
  std::string stopped;  // why it was ended, if it was
};

// Only turn a hang or a runaway read into a failure instead of a stuck or
// starved test run; no run of a working program comes near either.
constexpr auto kHangAfter = std::chrono::seconds(120);
constexpr long kRunawayBytes = 1024L * 1024 * 1024;
// What a refused file may add to a small import's peak: room for the limit
// read and for what a sanitizer build's runs add from one to the next, far
// from what reading any of them whole takes.
constexpr long kSmallGrowthKiB = 64 * 1024;

long ResidentBytes(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// vantorra with these arguments, as bytes, as a shell hands them over.
ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  const ScratchFolder outputs;
  const std::string outFile = outputs / "out";
  const std::string errFile = outputs / "err";
  std::vector<std::string> words{VANTORRA_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProgramRun run;
  if (spawned != 0) {
    run.stopped = "could not be started";
    return run;
  }
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, WNOHANG, &usage) != pid) {
    if (run.stopped.empty()) {
      if (ResidentBytes(pid) > kRunawayBytes) run.stopped = "grew past 1 GiB";
      if (std::chrono::steady_clock::now() - started > kHangAfter) run.stopped = "never returned";
      if (!run.stopped.empty()) ::kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = Contents(outFile);
  run.err = Contents(errFile);
  run.peakKiB = usage.ru_maxrss;
  return run;
}

class CliInput : public testing_support::CliTest {
 protected:
  CliInput() { WriteRace(RaceSet::North, 6, Race()); }

  // North race 7 with values of its own, so a wrong race or a lost value shows.
  static moddata::RaceTables Race() {
    moddata::RaceTables tables;
    tables.north.start.x[6] = -1234.5f;
    for (std::size_t i = 0; i < 50; ++i) {
      tables.north.checkpointsA.x[i] = 3.25f * static_cast<float>(i);
      tables.north.carsB[i] = 400 + static_cast<int>(i);
    }
    return tables;
  }

  std::string Exported(const std::vector<std::string>& arguments) const {
    const auto run = Vantorra(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  // A file outside the game folder, whose files the tests compare.
  std::string Scratch(const std::string& name) const { return scratch / name; }
  void WriteScratch(const std::string& name, const std::string& bytes) const {
    std::ofstream(Scratch(name), std::ios::binary) << bytes;
  }
  std::set<std::string> ScratchNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
      names.insert(entry.path().filename().native());
    }
    return names;
  }

  // The peak of a small import, which the refused ones are held to.
  long SmallImportKiB() {
    WriteScratch("race.json", Exported({"export", "north", "7", "--format", "json"}));
    const ProgramRun run =
        RunProgram({"import", "north", "7", Scratch("race.json"), "--dry-run", FolderArgument()});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.stopped;
    return run.peakKiB;
  }
  std::string FolderArgument() const { return "--game-folder=" + game.root().string(); }

  const ScratchFolder scratch;
};

// Each is refused before a byte is read: the run returns, with its message, in
// no more memory than a small import takes, and nothing changes. Without the
// checks a pipe or a device blocks the open or reads for ever, and the large
// file is read whole.
TEST_F(CliInput, WhatIsNoRaceFileIsRefusedAtOnceInLittleMemory) {
  const long smallKiB = SmallImportKiB();

  ASSERT_EQ(
      Vantorra({"export", "north", "all", "-o", Scratch("pack"), "--format", "json"}).exitCode, 0);
  const std::string inPack = Scratch("pack/north-07.json");
  std::filesystem::remove(inPack);
  ASSERT_EQ(::mkfifo(inPack.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Scratch("pipe\xff.json").c_str(), 0600), 0);
  std::filesystem::create_symlink(Scratch("pipe\xff.json"), Scratch("link.json"));
  std::filesystem::create_directory(Scratch("folder.json"));
  {
    // 5 GiB that take no room on the disk.
    const int fd = ::open(Scratch("sparse.json").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
    ::close(fd);
  }
  const std::string notRegular = ": it is not a regular file\n";
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {"a named pipe",
       {"north", "7", Scratch("pipe\xff.json")},
       Scratch("pipe\xff.json") + notRegular},
      {"a named pipe in a folder of races",
       {"north", "all", Scratch("pack"), "--format", "json"},
       inPack + notRegular},
      {"a link to a named pipe",
       {"north", "7", Scratch("link.json")},
       Scratch("link.json") + notRegular},
      {"a device that never ends", {"north", "7", "/dev/zero"}, "/dev/zero" + notRegular},
      {"a folder", {"north", "7", Scratch("folder.json")}, Scratch("folder.json") + notRegular},
      {"a sparse file of 5 GiB",
       {"north", "7", Scratch("sparse.json")},
       Scratch("sparse.json") + ": it is larger than 1 MiB\n"},
  };
  const testing_support::FolderFiles before = FilesOf(game);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments{"import"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back(FolderArgument());
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.stopped, "");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vantorra: cannot read " + c.message);
    EXPECT_LT(run.peakKiB - smallKiB, kSmallGrowthKiB) << "KiB more than a small import";
  }
  EXPECT_EQ(FilesOf(game), before);
}

// A /proc file says it is empty and reads on for megabytes: its size tells
// nothing, so the read itself stops one byte past the limit.
TEST_F(CliInput, AFileLongerThanItsSizeIsReadNoFurtherThanTheLimit) {
  const std::string symbols = "/proc/kallsyms";
  struct stat status {};
  if (::stat(symbols.c_str(), &status) != 0 || status.st_size != 0 ||
      Contents(symbols).size() <= kLargestRaceFile) {
    GTEST_SKIP() << symbols << " is not here, or not larger than the limit";
  }
  const long smallKiB = SmallImportKiB();
  const ProgramRun run = RunProgram({"import", "north", "7", symbols, FolderArgument()});
  EXPECT_EQ(run.stopped, "");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "vantorra: cannot read " + symbols + ": it is larger than 1 MiB\n");
  EXPECT_LT(run.peakKiB - smallKiB, kSmallGrowthKiB) << "KiB more than a small import";
}

TEST_F(CliInput, TheLimitIsOneMiBAndALinkIsFollowed) {
  const std::string race = Exported({"export", "north", "7", "--format", "json"});
  // JSON allows any white space after the race: a file of exactly the limit.
  WriteScratch("large.json", race + std::string(kLargestRaceFile - race.size(), ' '));
  WriteScratch("over.json", race + std::string(kLargestRaceFile + 1 - race.size(), ' '));
  std::filesystem::create_symlink(Scratch("large.json"), Scratch("link.json"));
  WriteRace(RaceSet::North, 6, {});
  const std::string cleared = Exported({"export", "north", "7", "--format", "json"});
  const struct {
    const char* file;
    std::string err;  // none: imported
  } cases[] = {
      {"large.json", ""},
      {"link.json", ""},
      {"over.json",
       "vantorra: cannot read " + Scratch("over.json") + ": it is larger than 1 MiB\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteRace(RaceSet::North, 6, {});
    const auto run = Vantorra({"import", "north", "7", Scratch(c.file)});
    EXPECT_EQ(run.exitCode, c.err.empty() ? 0 : 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(Exported({"export", "north", "7", "--format", "json"}),
              c.err.empty() ? race : cleared);
  }
}

// An editor saving through a link keeps the link; so does an export.
TEST_F(CliInput, AnExportThroughALinkReplacesTheFileItPointsTo) {
  WriteScratch("kept.json", "former");
  std::filesystem::create_symlink("kept.json", Scratch("link.json"));
  const auto run = Vantorra({"export", "north", "7", "-o", Scratch("link.json")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(Scratch("link.json")));
  EXPECT_EQ(Contents(Scratch("kept.json")), Exported({"export", "north", "7", "--format", "json"}));
  EXPECT_EQ(ScratchNames(), (std::set<std::string>{"kept.json", "link.json"}));
}

// Names as a shell hands them over from a folder of Latin-1 names: the game
// folder, the files exported, imported and plotted are those bytes exactly.
TEST_F(CliInput, NamesThatAreNotUtf8AreUsedAsTheirBytes) {
  const std::string expected = Exported({"export", "north", "7", "--format", "json"});
  std::filesystem::create_directory_symlink(game.root(), Scratch("game\xe9"));
  const std::string folder = "--game-folder=" + Scratch("game\xe9");

  const ProgramRun exported =
      RunProgram({"export", "north", "7", "-o", Scratch("out\xff.json"), folder});
  EXPECT_EQ(exported.exitCode, 0) << exported.err << exported.stopped;
  EXPECT_EQ(ScratchNames(), (std::set<std::string>{"game\xe9", "out\xff.json"}));
  EXPECT_EQ(Contents(Scratch("out\xff.json")), expected);

  std::filesystem::rename(Scratch("out\xff.json"), Scratch("r\xff\xfe.json"));
  WriteRace(RaceSet::North, 6, {});
  const ProgramRun imported =
      RunProgram({"import", "north", "7", Scratch("r\xff\xfe.json"), folder});
  EXPECT_EQ(imported.exitCode, 0) << imported.err << imported.stopped;
  EXPECT_EQ(Exported({"export", "north", "7", "--format", "json"}), expected);

  const ProgramRun plotted =
      RunProgram({"plot", "north", "7", "-o", Scratch("route\xfe.png"), "--size", "64", folder});
  EXPECT_EQ(plotted.exitCode, 0) << plotted.err << plotted.stopped;
  EXPECT_EQ(Contents(Scratch("route\xfe.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");

  // A message shows the name as it was given.
  const ProgramRun missing = RunProgram({"import", "north", "7", Scratch("gone\xff.csv"), folder});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err,
            "vantorra: cannot read " + Scratch("gone\xff.csv") + ": No such file or directory\n");
}

}  // namespace
