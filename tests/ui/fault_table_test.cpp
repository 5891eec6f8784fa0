// The fault table: every command of the panel against every way a file can
// fail it. Each row puts one fault on one file (or limits how far any file may
// grow, as a full disk does), runs the command as a user does, and checks the
// boxes shown, word for word, and every file of the game folder, byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <bit>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "file_faults.h"
#include "file_size_limit.h"
#include "folder_files.h"
#include "game_folder.h"
#include "map_picture.h"
#include "panel_fixture.h"
#include "stats_files.h"

namespace {

using testing_support::DiskFull;
using testing_support::FakeDialogs;
using testing_support::Fault;
using testing_support::FaultKind;
using testing_support::FileOutcome;
using testing_support::FolderFiles;
using testing_support::GameFolder;
using testing_support::kFileIsAFolder;
using testing_support::kFileMissing;
using testing_support::kFolderMissing;
using testing_support::kHeldByTheGame;
using testing_support::kNoFault;
using testing_support::kReadOnly;
using testing_support::NameOf;
using testing_support::Panel;
using testing_support::PatternBytes;
using testing_support::Words;

// ---------------------------------------------------------------------------
// The game folder every row starts from: every file a command reads or writes
// is there with bytes of its own. Coordinates and thresholds are values the
// pages show and read back exactly, so saving an unedited race rewrites the
// same bytes and only a real edit shows in the files.

std::string Positions(int seed) {
  std::string file;
  for (int axis = 0; axis < 3; ++axis) {
    for (int i = 0; i < 50; ++i) {
      const float value =
          static_cast<float>(seed * 100 + axis * 1000 + i) + 0.25f * static_cast<float>(axis);
      file += Words({std::bit_cast<std::int32_t>(axis == 1 ? -value : value)});
    }
  }
  return file;
}

std::string Cars(int seed) {
  std::string file;
  for (int i = 0; i < 50; ++i) file += Words({400 + seed + i});
  return file;
}

// A statistics group of the game's bytes whose thresholds are whole seconds.
std::string StatsGroup(int seed) {
  std::string file = PatternBytes(testing_support::kStatsGroupSize, seed);
  for (std::size_t record = 0; record < 10; ++record) {
    file.replace(record * 60, 12, Words({61000, 75000, 90000}));
  }
  return file;
}

std::string Names(const char* set) {
  std::string names;
  for (int k = 0; k < 50; ++k) names += set + std::string(" ") + std::to_string(k) + "\r\n";
  return names;
}

void InstallFixture(const GameFolder& game, bool paused) {
  game.Write("VTOR\\VTRSAVE.SAV", PatternBytes(200, 1));
  if (paused) game.Write("VTOR\\VTRSAVE.BAK", PatternBytes(180, 2));
  int seed = 3;
  for (const char* quarter : {"NW", "NE", "SW", "SE"}) {
    game.Write(std::string("VTOR\\DGF_") + quarter + ".SAV", PatternBytes(200, seed++));
  }
  game.Write("VTRACE\\START_N.DAT", Positions(1));
  game.Write("VTRACE\\START_S.DAT", Positions(2));
  for (const std::string race : {"N_0", "S_0", "N_6"}) {
    game.Write("VTRACE\\" + race + "_A.CHK", Positions(seed++));
    game.Write("VTRACE\\" + race + "_B.CHK", Positions(seed++));
    game.Write("VTRACE\\" + race + "_A.CAR", Cars(seed++));
    game.Write("VTRACE\\" + race + "_B.CAR", Cars(seed++));
  }
  for (const std::string& path : testing_support::AllStatsPaths()) {
    game.Write(path, StatsGroup(seed++));
  }
  game.Write("VTRACE\\N_Names.ans", Names("North"));
  game.Write("VTRACE\\S_Names.ans", Names("South"));
  game.Write("VTRACE\\N_0.txt", "GSB: 61000 75000 90000\r\nan earlier export, edited by hand\r\n");
  game.Write("VTRACE\\picked.txt", "GSB: 1000 2000 3000\r\nStartXYZ: 1.5 2.5 3.5\r\n");
  testing_support::WriteMapPicture(game);
}

// ---------------------------------------------------------------------------
// The commands a user gives the panel on that folder.

struct Command {
  const char* name;
  bool paused;                                 // the folder holds the save's backup
  std::vector<ui::BoxContent> questionsFirst;  // what every run shows first
  std::function<void(Panel&)> run;             // the panel has started, unless this starts it
  bool startsThePanel = false;
};

const ui::BoxContent kSaveQuestion{"Confirm", "Save this Race?", ui::BoxIcon::None,
                                   ui::BoxButtons::YesNo};
const ui::BoxContent kResetStatsQuestion{"Confirm", "Reset Stats for this Race?", ui::BoxIcon::None,
                                         ui::BoxButtons::YesNo};
const ui::BoxContent kResetQuestion{
    "Confirm",
    "This will re-install the mod from the start\r\nAll Progress will be LOST!\r\nContinue?",
    ui::BoxIcon::None, ui::BoxButtons::YesNo};
const ui::BoxContent kRemember{"Remember", "The file must not have any empty lines.\r\nSee Readme.",
                               ui::BoxIcon::None, ui::BoxButtons::Ok};

const Command kStartUp{"StartUp", false, {}, [](Panel& p) { p.TryStart(); }, true};
// Race 7 of the North page: race index 6, its four race files and N_1.STA.
const Command kRaceSwitch{"RaceSwitch", false, {}, [](Panel& p) { p.PickRace("ComboBox1", 7); }};
// Race 1 of the North page with a new name and start X: the Save writes the
// start files, race 0's four files, N_0.STA, N_0.txt and the names file.
const Command kSave{"Save", false, {kSaveQuestion}, [](Panel& p) {
                      p.Type("MaskEdit1", "Edited Run");
                      p.Type("MaskEdit4", "12.5");
                      p.dialogs.answers = {true};
                      p.Click("Button1");
                    }};
const Command kResetStats{"ResetStats", false, {kResetStatsQuestion}, [](Panel& p) {
                            p.dialogs.answers = {true};
                            p.Click("Button3");
                          }};
const Command kLoadTxt{"LoadTxt", false, {kRemember}, [](Panel& p) {
                         p.dialogs.chosenFiles = {p.PathOf("VTRACE/picked.txt")};
                         p.Click("Button5");
                       }};
const Command kPause{"Pause", false, {}, [](Panel& p) { p.Click("Button7"); }};
const Command kUnPause{"UnPause", true, {}, [](Panel& p) { p.Click("Button7"); }};
const Command kReset{"Reset", true, {kResetQuestion}, [](Panel& p) {
                       p.dialogs.answers = {true};
                       p.Click("Button8");
                     }};
const Command kTestSetter{"TestSetter", false, {}, [](Panel& p) { p.Click("Button9"); }};
const Command kView{"View", false, {}, [](Panel& p) {
                      p.Click("Button11");
                      QApplication::processEvents();
                      auto* map = p.form->findChild<QScrollArea*>(QStringLiteral("Form2"));
                      EXPECT_TRUE(map != nullptr && map->isVisible()) << "the map is shown";
                    }};

// ---------------------------------------------------------------------------
// The rows.

// A box the panel shows; "<root>" in its text stands for the game folder.
struct Box {
  bool standardError;  // the standard error box, else a box titled "Error"
  std::string text;
};
Box Notice(std::string text) {
  return {false, std::move(text)};
}
Box StandardError(std::string text) {
  return {true, std::move(text)};
}

FileOutcome Kept(std::string path) {
  return {std::move(path), FileOutcome::Kind::AsItWas};
}
FileOutcome Written(std::string path) {
  return {std::move(path), FileOutcome::Kind::AsWithoutFault};
}
FileOutcome Gone(std::string path) {
  return {std::move(path), FileOutcome::Kind::Absent};
}
FileOutcome CreatedEmpty(std::string path) {
  return {std::move(path), FileOutcome::Kind::Empty};
}
FileOutcome Holds(std::string path, std::string bytes) {
  return {std::move(path), FileOutcome::Kind::Holds, 0, std::move(bytes)};
}
FileOutcome CutAt(std::string path, std::size_t limit) {
  return {std::move(path), FileOutcome::Kind::CutAtLimit, limit};
}

struct Row {
  const Command* command;
  Fault fault;
  std::string target;              // the file the fault is put on
  std::vector<Box> boxes;          // after the command's questions, in order
  std::vector<FileOutcome> files;  // every other entry of the folder stays as it was
  bool programEnds = false;        // start-up gave up, or the reset ended the process
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.command->name << " / " << NameOf(row.fault.kind) << " / " << row.target;
}

const std::string kRestart =
    "You must restart the game or reload a save game\r\n to finish this operation.";
const std::string kNotInstalled =
    "Vantorra Mod not installed\r\nInstall Mod before running Application.";
const std::string kSaveFileFailure = "Could not Open Save File / Mod not installed.";

std::string CannotCopy(const char* from, const char* to, const char* reason,
                       const char* consequence) {
  return std::string("Could not copy \"<root>/VTOR/") + from + "\" to \"<root>/VTOR/" + to +
         "\". " + reason + "\r\n" + consequence;
}
// The blank picture passed over for `blankRefusal`, and no detailed picture.
std::string NoMapPicture(const std::string& blankRefusal) {
  return "No map picture can be used: \"<root>/gtasa-blank-1.0.jpg\" " + blankRefusal +
         ", and \"<root>/gtasa_map.jpg\" does not exist.";
}
std::string CannotWrite(const std::string& relativePath) {
  return "Could not write file \"<root>/" + relativePath + "\". File too large";
}

const Box kResetFarewell = Notice(kRestart + "\r\nSoftware Exit...");

// The reset clears the statistics file by file: N_0, S_0, N_1, S_1, ...
std::vector<std::string> StatsFilesInResetOrder() {
  std::vector<std::string> files;
  for (int g = 0; g < 10; ++g) {
    for (const char set : {'N', 'S'}) files.push_back(testing_support::StatsPath(set, g));
  }
  return files;
}

std::vector<FileOutcome> EveryStatsFile(const std::function<FileOutcome(std::string)>& outcome) {
  std::vector<FileOutcome> files;
  for (const std::string& path : StatsFilesInResetOrder()) files.push_back(outcome(path));
  return files;
}

// What the reset shows and leaves: a box for each statistics file it cannot
// clear (none when `failure` is empty), then its farewell.
std::vector<Box> ResetBoxes(const std::function<std::string(const std::string&)>& failure) {
  std::vector<Box> boxes;
  if (failure) {
    for (const std::string& path : StatsFilesInResetOrder()) boxes.push_back(Notice(failure(path)));
  }
  boxes.push_back(kResetFarewell);
  return boxes;
}
std::vector<FileOutcome> ResetFiles(const std::vector<FileOutcome>& exceptions = {}) {
  std::vector<FileOutcome> files = {Gone("VTOR\\DGF_NW.SAV"),  Gone("VTOR\\DGF_NE.SAV"),
                                    Gone("VTOR\\DGF_SW.SAV"),  Gone("VTOR\\DGF_SE.SAV"),
                                    Gone("VTOR\\VTRSAVE.SAV"), Gone("VTOR\\VTRSAVE.BAK")};
  for (const FileOutcome& written : EveryStatsFile(Written)) files.push_back(written);
  for (const FileOutcome& exception : exceptions) {
    std::erase_if(files, [&](const FileOutcome& f) { return f.modPath == exception.modPath; });
    files.push_back(exception);
  }
  return files;
}

std::vector<Row> Rows() {
  const char* const save = "VTOR\\VTRSAVE.SAV";
  const char* const backup = "VTOR\\VTRSAVE.BAK";
  const char* const namesFile = "VTRACE\\N_Names.ans";
  const char* const northStart = "VTRACE\\START_N.DAT";
  const char* const picture = "gtasa-blank-1.0.jpg";
  const std::vector<FileOutcome> saveWrites = {Written(northStart), Written("VTRACE\\N_0.txt"),
                                               Written(namesFile)};
  const auto saveWritesAnd = [&](const char* alsoWritten) {
    std::vector<FileOutcome> files = saveWrites;
    files.push_back(Written(alsoWritten));
    return files;
  };
  const auto saveWritesBut = [&](const char* notWritten) {
    std::vector<FileOutcome> files;
    for (const FileOutcome& f : saveWrites) {
      if (f.modPath != notWritten) files.push_back(f);
    }
    return files;
  };
  std::string packagesSet(124, '\0');
  packagesSet.replace(32, 4, Words({100}));

  // clang-format off
  return {
    // Start-up: the installation check, the names files, race 1 of both sets,
    // the package files and the map picture. It writes nothing; a missing
    // binary file is created empty, as any open of one does.
    {&kStartUp, kNoFault, "", {}, {}},
    {&kStartUp, kFolderMissing, save, {Notice(kNotInstalled)}, {}, true},
    {&kStartUp, kFileMissing, save, {Notice(kNotInstalled)}, {}, true},
    {&kStartUp, kFileIsAFolder, save, {Notice(kNotInstalled)}, {}, true},
    {&kStartUp, kHeldByTheGame, save, {Notice(kNotInstalled)}, {}, true},
    {&kStartUp, kReadOnly, save, {Notice(kNotInstalled)}, {}, true},
    {&kStartUp, kFolderMissing, namesFile,
     {StandardError("Cannot open file \"<root>/VTRACE/N_Names.ans\". No such file or directory.")}, {}, true},
    {&kStartUp, kFileMissing, namesFile,
     {StandardError("Cannot open file \"<root>/VTRACE/N_Names.ans\". No such file or directory.")}, {}, true},
    {&kStartUp, kFileIsAFolder, namesFile,
     {StandardError("Cannot open file \"<root>/VTRACE/N_Names.ans\". Is a directory.")}, {}, true},
    {&kStartUp, kHeldByTheGame, namesFile,
     {StandardError("Cannot open file \"<root>/VTRACE/N_Names.ans\". The file is in use by another program.")}, {}, true},
    {&kStartUp, kReadOnly, namesFile, {}, {}},  // only read
    // START_N.DAT is read for both sets, so its failure shows twice.
    {&kStartUp, kFileMissing, northStart, {}, {CreatedEmpty(northStart)}},
    {&kStartUp, kFileIsAFolder, northStart,
     {Notice("Could not Open START_N.DAT File"), Notice("Could not Open START_N.DAT File")}, {}},
    {&kStartUp, kHeldByTheGame, northStart,
     {Notice("Could not Open START_N.DAT File"), Notice("Could not Open START_N.DAT File")}, {}},
    {&kStartUp, kReadOnly, northStart,
     {Notice("Could not Open START_N.DAT File"), Notice("Could not Open START_N.DAT File")}, {}},
    {&kStartUp, kFileMissing, "VTRACE\\N_0.STA", {}, {CreatedEmpty("VTRACE\\N_0.STA")}},
    {&kStartUp, kFileIsAFolder, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kStartUp, kHeldByTheGame, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kStartUp, kReadOnly, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kStartUp, kFileMissing, "VTOR\\DGF_NW.SAV", {}, {CreatedEmpty("VTOR\\DGF_NW.SAV")}},
    {&kStartUp, kFileIsAFolder, "VTOR\\DGF_NW.SAV", {Notice("Could not Open DGF_NW File")}, {}},
    {&kStartUp, kHeldByTheGame, "VTOR\\DGF_NW.SAV", {Notice("Could not Open DGF_NW File")}, {}},
    {&kStartUp, kReadOnly, "VTOR\\DGF_NW.SAV", {Notice("Could not Open DGF_NW File")}, {}},
    // Without a usable blank picture the detailed one is loaded, and there is none:
    // the box says why neither can be used.
    {&kStartUp, kFileMissing, picture, {StandardError(NoMapPicture("does not exist"))}, {}, true},
    {&kStartUp, kFileIsAFolder, picture, {StandardError(NoMapPicture("is a folder"))}, {}, true},
    {&kStartUp, kHeldByTheGame, picture,
     {StandardError(NoMapPicture("is in use by another program"))}, {}, true},
    {&kStartUp, kReadOnly, picture, {StandardError(NoMapPicture("is read-only"))}, {}, true},
    {&kStartUp, DiskFull(0), "", {}, {}},

    // Race 7 of the North page: START_N.DAT, START_S.DAT, N_6_A/B.CHK, N_6_A/B.CAR, N_1.STA.
    // The first file that fails stops the load; the page shows what was read.
    {&kRaceSwitch, kNoFault, "", {}, {}},
    {&kRaceSwitch, kFolderMissing, northStart, {Notice("Could not Open START_N.DAT File")}, {}},
    {&kRaceSwitch, kFileMissing, northStart, {}, {CreatedEmpty(northStart)}},
    {&kRaceSwitch, kFileIsAFolder, northStart, {Notice("Could not Open START_N.DAT File")}, {}},
    {&kRaceSwitch, kHeldByTheGame, northStart, {Notice("Could not Open START_N.DAT File")}, {}},
    {&kRaceSwitch, kReadOnly, northStart, {Notice("Could not Open START_N.DAT File")}, {}},
    {&kRaceSwitch, kFileMissing, "VTRACE\\N_6_A.CHK", {}, {CreatedEmpty("VTRACE\\N_6_A.CHK")}},
    {&kRaceSwitch, kFileIsAFolder, "VTRACE\\N_6_A.CHK", {Notice("Could not Open File")}, {}},
    {&kRaceSwitch, kHeldByTheGame, "VTRACE\\N_6_A.CHK", {Notice("Could not Open File")}, {}},
    {&kRaceSwitch, kReadOnly, "VTRACE\\N_6_A.CHK", {Notice("Could not Open File")}, {}},
    {&kRaceSwitch, kFileMissing, "VTRACE\\N_1.STA", {}, {CreatedEmpty("VTRACE\\N_1.STA")}},
    {&kRaceSwitch, kFileIsAFolder, "VTRACE\\N_1.STA", {Notice("Could not Open File")}, {}},
    {&kRaceSwitch, kHeldByTheGame, "VTRACE\\N_1.STA", {Notice("Could not Open File")}, {}},
    {&kRaceSwitch, kReadOnly, "VTRACE\\N_1.STA", {Notice("Could not Open File")}, {}},
    {&kRaceSwitch, DiskFull(0), "", {}, {}},

    // Save: the race files in order (START_N.DAT first, which holds the edited
    // start; the others get back the bytes they had), then N_0.txt, then the
    // names file. A race file that fails stops the race files; the text file
    // and the names file are still written.
    {&kSave, kNoFault, "", {}, saveWrites},
    {&kSave, kFolderMissing, northStart,
     {Notice("Could not Open START_N.DAT File"), Notice("Could not Open File"),
      StandardError("Cannot create file \"<root>/VTRACE/N_Names.ans\". No such file or directory.")}, {}},
    {&kSave, kFileMissing, northStart, {}, saveWrites},
    {&kSave, kFileIsAFolder, northStart, {Notice("Could not Open START_N.DAT File")}, saveWritesBut(northStart)},
    {&kSave, kHeldByTheGame, northStart, {Notice("Could not Open START_N.DAT File")}, saveWritesBut(northStart)},
    {&kSave, kReadOnly, northStart, {Notice("Could not Open START_N.DAT File")}, saveWritesBut(northStart)},
    {&kSave, kFileMissing, "VTRACE\\N_0_A.CHK", {}, saveWritesAnd("VTRACE\\N_0_A.CHK")},
    {&kSave, kFileIsAFolder, "VTRACE\\N_0_A.CHK", {Notice("Could not Open File")}, saveWrites},
    {&kSave, kHeldByTheGame, "VTRACE\\N_0_A.CHK", {Notice("Could not Open File")}, saveWrites},
    {&kSave, kReadOnly, "VTRACE\\N_0_A.CHK", {Notice("Could not Open File")}, saveWrites},
    {&kSave, kFileMissing, "VTRACE\\N_0.STA", {}, saveWritesAnd("VTRACE\\N_0.STA")},
    {&kSave, kFileIsAFolder, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, saveWrites},
    {&kSave, kHeldByTheGame, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, saveWrites},
    {&kSave, kReadOnly, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, saveWrites},
    {&kSave, kFileMissing, "VTRACE\\N_0.txt", {}, saveWrites},
    {&kSave, kFileIsAFolder, "VTRACE\\N_0.txt", {Notice("Could not Open File")}, saveWritesBut("VTRACE\\N_0.txt")},
    {&kSave, kHeldByTheGame, "VTRACE\\N_0.txt", {Notice("Could not Open File")}, saveWritesBut("VTRACE\\N_0.txt")},
    {&kSave, kReadOnly, "VTRACE\\N_0.txt", {Notice("Could not Open File")}, saveWritesBut("VTRACE\\N_0.txt")},
    {&kSave, kFileMissing, namesFile, {}, saveWrites},
    {&kSave, kFileIsAFolder, namesFile,
     {StandardError("Cannot create file \"<root>/VTRACE/N_Names.ans\". Is a directory.")}, saveWritesBut(namesFile)},
    {&kSave, kHeldByTheGame, namesFile,
     {StandardError("Cannot create file \"<root>/VTRACE/N_Names.ans\". The file is in use by another program.")},
     saveWritesBut(namesFile)},
    {&kSave, kReadOnly, namesFile,
     {StandardError("Cannot create file \"<root>/VTRACE/N_Names.ans\". Permission denied.")}, saveWritesBut(namesFile)},
    // The start file takes only the race's own words, here all before the
    // limit; the race files are written in place, so the first one keeps what
    // was written before the limit; the text and names files take their room
    // before the first byte changes, so they are rewritten whole or left as
    // they were.
    {&kSave, DiskFull(40), "",
     {Notice(CannotWrite("VTRACE/N_0_A.CHK")), Notice(CannotWrite("VTRACE/N_0.txt")),
      StandardError(CannotWrite("VTRACE/N_Names.ans") + ".")},
     {Written(northStart), CutAt("VTRACE\\N_0_A.CHK", 40)}},
    {&kSave, DiskFull(1000), "", {Notice(CannotWrite("VTRACE/N_0.txt"))}, saveWritesBut("VTRACE\\N_0.txt")},

    // Reset Stats of race 1 (record 0 of N_0.STA): the panel shows the cleared
    // record whatever happens to the file.
    {&kResetStats, kNoFault, "", {}, {Written("VTRACE\\N_0.STA")}},
    {&kResetStats, kFolderMissing, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kResetStats, kFileMissing, "VTRACE\\N_0.STA", {}, {Written("VTRACE\\N_0.STA")}},
    {&kResetStats, kFileIsAFolder, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kResetStats, kHeldByTheGame, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kResetStats, kReadOnly, "VTRACE\\N_0.STA", {Notice("Could not Open File")}, {}},
    {&kResetStats, DiskFull(40), "", {Notice(CannotWrite("VTRACE/N_0.STA"))}, {CutAt("VTRACE\\N_0.STA", 40)}},

    // Load txt reads the picked file and writes nothing.
    {&kLoadTxt, kNoFault, "", {}, {}},
    {&kLoadTxt, kFolderMissing, "VTRACE\\picked.txt", {Notice("File not found.\n")}, {}},
    {&kLoadTxt, kFileMissing, "VTRACE\\picked.txt", {Notice("File not found.\n")}, {}},
    {&kLoadTxt, kFileIsAFolder, "VTRACE\\picked.txt", {Notice("File not found.\n")}, {}},
    {&kLoadTxt, kHeldByTheGame, "VTRACE\\picked.txt", {Notice("File not found.\n")}, {}},
    {&kLoadTxt, kReadOnly, "VTRACE\\picked.txt", {}, {}},
    {&kLoadTxt, DiskFull(0), "", {}, {}},

    // Pause: the save is copied to the backup (replaced whole or not at all),
    // then the save gets its paused values. A backup that cannot be made stops it.
    {&kPause, kNoFault, "", {Notice(kRestart)}, {Written(backup), Written(save)}},
    {&kPause, kFolderMissing, save,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "No such file or directory", "Nothing was changed."))}, {}},
    {&kPause, kFileMissing, save,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "No such file or directory", "Nothing was changed."))}, {}},
    {&kPause, kFileIsAFolder, save,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "Is a directory", "Nothing was changed."))}, {}},
    {&kPause, kHeldByTheGame, save,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "The file is in use by another program",
                        "Nothing was changed."))}, {}},
    // The backup is made, the save cannot be changed: the next click un-pauses.
    {&kPause, kReadOnly, save, {Notice(kSaveFileFailure)}, {Written(backup)}},
    {&kPause, kFileIsAFolder, backup,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "Is a directory", "Nothing was changed."))}, {}},
    {&kPause, DiskFull(100), "",
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "File too large", "Nothing was changed."))}, {}},

    // Un-pause: the backup is copied over the save, then deleted. A backup the
    // panel cannot open for writing does not count as one, and the click
    // pauses instead; it must then never be replaced.
    {&kUnPause, kNoFault, "", {Notice(kRestart)}, {Written(save), Gone(backup)}},
    {&kUnPause, kFolderMissing, backup,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "No such file or directory", "Nothing was changed."))}, {}},
    {&kUnPause, kFileIsAFolder, backup,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "Is a directory", "Nothing was changed."))}, {}},
    {&kUnPause, kHeldByTheGame, backup,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "The file is in use by another program",
                        "Nothing was changed."))}, {}},
    {&kUnPause, kReadOnly, backup,
     {Notice(CannotCopy("VTRSAVE.SAV", "VTRSAVE.BAK", "Permission denied", "Nothing was changed."))}, {}},
    {&kUnPause, kFileMissing, save, {Notice(kRestart)}, {Written(save), Gone(backup)}},
    {&kUnPause, kFileIsAFolder, save,
     {Notice(CannotCopy("VTRSAVE.BAK", "VTRSAVE.SAV", "Is a directory", "Both files were kept."))}, {}},
    {&kUnPause, kHeldByTheGame, save,
     {Notice(CannotCopy("VTRSAVE.BAK", "VTRSAVE.SAV", "The file is in use by another program",
                        "Both files were kept."))}, {}},
    {&kUnPause, kReadOnly, save,
     {Notice(CannotCopy("VTRSAVE.BAK", "VTRSAVE.SAV", "Permission denied", "Both files were kept."))}, {}},
    {&kUnPause, DiskFull(100), "",
     {Notice(CannotCopy("VTRSAVE.BAK", "VTRSAVE.SAV", "File too large", "Both files were kept."))}, {}},

    // Reset, answered Yes: deletes the six mission files (whoever holds them:
    // the user asked for it), clears the results in all twenty statistics files
    // and ends the program. A file it cannot clear is reported and kept.
    {&kReset, kNoFault, "", ResetBoxes({}), ResetFiles(), true},
    {&kReset, kFolderMissing, save, ResetBoxes({}), ResetFiles({Kept(save)}), true},
    {&kReset, kFileIsAFolder, save, ResetBoxes({}), ResetFiles({Kept(save)}), true},
    {&kReset, kHeldByTheGame, save, ResetBoxes({}), ResetFiles(), true},
    {&kReset, kReadOnly, save, ResetBoxes({}), ResetFiles(), true},
    {&kReset, kFolderMissing, "VTRACE\\N_0.STA",
     ResetBoxes([](const std::string&) { return std::string("Could not Open File"); }),
     ResetFiles(EveryStatsFile(Kept)), true},
    {&kReset, kFileMissing, "VTRACE\\N_0.STA", ResetBoxes({}),
     ResetFiles({Holds("VTRACE\\N_0.STA", std::string(600, '\0'))}), true},
    {&kReset, kFileIsAFolder, "VTRACE\\N_0.STA", {Notice("Could not Open File"), kResetFarewell},
     ResetFiles({Kept("VTRACE\\N_0.STA")}), true},
    {&kReset, kHeldByTheGame, "VTRACE\\N_0.STA", {Notice("Could not Open File"), kResetFarewell},
     ResetFiles({Kept("VTRACE\\N_0.STA")}), true},
    {&kReset, kReadOnly, "VTRACE\\N_0.STA", {Notice("Could not Open File"), kResetFarewell},
     ResetFiles({Kept("VTRACE\\N_0.STA")}), true},
    {&kReset, DiskFull(100), "",
     ResetBoxes([](const std::string& path) {
       std::string relative = path;
       std::replace(relative.begin(), relative.end(), '\\', '/');
       return CannotWrite(relative);
     }),
     ResetFiles(EveryStatsFile([](std::string path) { return CutAt(std::move(path), 100); })), true},

    // The package test setter: one shared open of the save, written in place.
    {&kTestSetter, kNoFault, "", {Notice("100 Pacages set\r\n" + kRestart)}, {Written(save)}},
    {&kTestSetter, kFolderMissing, save, {Notice(kSaveFileFailure)}, {}},
    // A missing save is created and gets a record of zeros but for the count.
    {&kTestSetter, kFileMissing, save, {Notice("100 Pacages set\r\n" + kRestart)}, {Holds(save, packagesSet)}},
    {&kTestSetter, kFileIsAFolder, save, {Notice(kSaveFileFailure)}, {}},
    {&kTestSetter, kHeldByTheGame, save, {Notice(kSaveFileFailure)}, {}},
    {&kTestSetter, kReadOnly, save, {Notice(kSaveFileFailure)}, {}},
    {&kTestSetter, DiskFull(4), "", {Notice(CannotWrite("VTOR/VTRSAVE.SAV"))}, {CutAt(save, 4)}},

    // View reads no file: the picture was loaded at start-up.
    {&kView, kNoFault, "", {}, {}},
    {&kView, kFolderMissing, northStart, {}, {}},
    {&kView, kFileMissing, picture, {}, {}},
    {&kView, kFileIsAFolder, picture, {}, {}},
    {&kView, kHeldByTheGame, picture, {}, {}},
    {&kView, kReadOnly, picture, {}, {}},
    {&kView, DiskFull(0), "", {}, {}},
  };
  // clang-format on
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
  const Row& row = info.param;
  std::string name = std::string(row.command->name) + "_" + NameOf(row.fault.kind);
  if (row.fault.kind == FaultKind::DiskFull) name += "_at" + std::to_string(row.fault.limit);
  if (!row.target.empty()) name += "_" + row.target;
  for (char& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
  }
  return name;
}

// ---------------------------------------------------------------------------
// Running a row.

// The folder as the command leaves it when nothing goes wrong, once per command.
const FolderFiles& WithoutFault(const Command& command) {
  static std::map<const Command*, FolderFiles> runs;
  if (const auto it = runs.find(&command); it != runs.end()) return it->second;
  Panel panel(Panel::Window::Shown);
  InstallFixture(panel.game, command.paused);
  if (!command.startsThePanel) panel.TryStart();
  command.run(panel);
  return runs[&command] = testing_support::FilesOf(panel.game);
}

std::vector<ui::BoxContent> ExpectedBoxes(const Row& row, const GameFolder& game) {
  std::vector<ui::BoxContent> boxes = row.command->questionsFirst;
  const std::string root = game.root().string();
  for (const Box& box : row.boxes) {
    QString text = QString::fromStdString(box.text);
    text.replace(QStringLiteral("<root>"), QString::fromStdString(root));
    boxes.push_back(box.standardError ? FakeDialogs::StandardError(text)
                                      : FakeDialogs::ErrorNotice(text));
  }
  return boxes;
}

class FaultTable : public testing::TestWithParam<Row> {};

TEST_P(FaultTable, ShowsItsBoxesAndLeavesTheFilesAsListed) {
  const Row& row = GetParam();
  const Command& command = *row.command;
  const FolderFiles& withoutFault = WithoutFault(command);

  Panel panel(Panel::Window::Shown);
  InstallFixture(panel.game, command.paused);
  if (!command.startsThePanel) {
    ASSERT_NO_FATAL_FAILURE(panel.Start());
    ASSERT_EQ(panel.dialogs.shown, std::vector<ui::BoxContent>{});
  }
  auto holder = testing_support::PutFault(panel.game, row.fault.kind, row.target);
  const FolderFiles before = testing_support::FilesOf(panel.game);
  // The file-size limit holds for the whole process, so it also stops the copy
  // a command keeps before it writes; as the home shares the full disk, the
  // question whether to go on without one is answered Yes and is no box of the row.
  const bool diskFull = row.fault.kind == FaultKind::DiskFull;
  panel.dialogs.goOnWithoutCopy = diskFull;
  {
    std::optional<testing_support::FileSizeLimit> limit;
    if (diskFull) limit.emplace(row.fault.limit);
    command.run(panel);
  }
  holder.reset();

  std::vector<ui::BoxContent> shown = panel.dialogs.shown;
  if (diskFull) std::erase_if(shown, FakeDialogs::IsCopyQuestion);
  EXPECT_EQ(shown, ExpectedBoxes(row, panel.game));
  const FolderFiles expected = testing_support::ExpectedFiles(before, withoutFault, row.files);
  const FolderFiles found = testing_support::FilesOf(panel.game);
  EXPECT_EQ(testing_support::DescribeDifferences(before, withoutFault, expected, found), "");
  const bool ended = command.startsThePanel ? panel.form == nullptr : !panel.exitCodes.empty();
  EXPECT_EQ(ended, row.programEnds);
  if (!panel.exitCodes.empty()) {
    EXPECT_EQ(panel.exitCodes, std::vector{0});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommandAndFault, FaultTable, testing::ValuesIn(Rows()), RowName);

}  // namespace
