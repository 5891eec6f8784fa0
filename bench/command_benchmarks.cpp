/*
 * Times the panel's commands, most of them through its real buttons and selectors, and beside each
 * a floor that does bare file and widget work for comparison. A benchmark first brings the shared
 * BenchPanel to a known state, then repeats its command inside a MeasuredLoop. Where boxes are
 * checked, CheckBoxes turns an unexpected one into a failed run. The panel, its scripted dialogs
 * and the files on disk carry over from one benchmark to the next, so typed races are discarded
 * and shown boxes cleared before moving on.
 */
#include "command_benchmarks.h"

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <array>
#include <utility>

#include "bare_files.h"
#include "bare_widgets.h"
#include "measured_loop.h"
#include "moddata/files/mod_paths.h"
#include "moddata/mission/package_flags.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_text.h"
#include "ui/map/Unit2.h"

namespace bench {
namespace {

using moddata::RaceSet;

// The race switch alternates between the first two races of the North set.
constexpr std::array<int, 2> kRaces = {0, 1};
constexpr int kSavedRace = 0;

// What a race switch reads.
std::vector<std::string> RaceFiles(int race) {
  // The start files of both sets are listed, though only a North race is switched. SaveFloor uses
  // the same list for the files it writes back.
  std::vector<std::string> files = {moddata::StartFilePath(RaceSet::North),
                                    moddata::StartFilePath(RaceSet::South)};
  for (std::string& path : moddata::RaceFilePaths(RaceSet::North, race)) {
    files.push_back(std::move(path));
  }
  files.push_back(moddata::StatsFilePath(RaceSet::North, moddata::StatsFileNumber(race)));
  return files;
}

std::string RaceTextFile(int race) {
  return moddata::RaceTextPath(RaceSet::North, race);
}

// Called before the timed loops, so that finding the paths is no part of a floor.
std::vector<std::filesystem::path> Resolved(const BenchPanel& panel,
                                            const std::vector<std::string>& files) {
  std::vector<std::filesystem::path> paths;
  for (const std::string& file : files) paths.push_back(panel.PathOf(file));
  return paths;
}

ui::CheckpointGrid& NorthGrid(const BenchPanel& panel) {
  return panel.Find<ui::CheckpointGrid>("StringGrid1");
}

// As a user picks a race: through the North page's selector, discarding what
// was typed when asked. Picking the race shown runs the same handler.
void SelectRace(BenchPanel& panel, int race) {
  auto& selector = panel.Find<QComboBox>("ComboBox1");
  panel.dialogs.unsavedAnswers = {ui::BoxAnswer::Discard};
  // A combo box sends no index change when set to the index it has, so the handler is called
  // directly then. Without this, cells typed over the shown race would stay.
  if (selector.currentIndex() == race) {
    panel.form().TabSheet5->RaceNumberChange();
  } else {
    selector.setCurrentIndex(race);
  }
  SettleEvents();
  // The question may not have come up, and an unused Discard would answer a later one. The
  // question itself is dropped from the record so that CheckBoxes does not count it; other boxes
  // stay there to be found.
  panel.dialogs.unsavedAnswers.clear();
  std::erase_if(panel.dialogs.shown, [](const ui::BoxContent& box) {
    return box.buttons == ui::BoxButtons::SaveDiscardCancel;
  });
}

void ClickSave(BenchPanel& panel, QPushButton& save) {
  // Queued before the click, because click() runs the handler before it returns and the
  // confirmation is asked in there.
  panel.dialogs.answers.push_back(true);
  save.click();
  SettleEvents();
}

// A command that showed a box other than the one it always shows failed.
void CheckBoxes(benchmark::State& state, BenchPanel& panel, const QString& expectedTitle = {}) {
  // An empty list passes, so this finds boxes too many, not a missing one. With no expected title,
  // a single box of whatever title fails the run.
  const auto& shown = panel.dialogs.shown;
  const bool expected = std::all_of(shown.begin(), shown.end(), [&](const ui::BoxContent& box) {
    return !expectedTitle.isEmpty() && box.title == expectedTitle;
  });
  if (!expected) {
    const auto unexpected = std::find_if(shown.begin(), shown.end(), [&](const auto& box) {
      return expectedTitle.isEmpty() || box.title != expectedTitle;
    });
    // Only the first unexpected box is named in the error.
    state.SkipWithError(("unexpected box: " + unexpected->text.toStdString()).c_str());
  }
  // Cleared after a failure too, so that one benchmark's boxes are not held against the next.
  panel.dialogs.shown.clear();
}

void RaceSwitch(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kRaces[0]);
  auto& selector = panel.Find<QComboBox>("ComboBox1");
  // Race 0 is shown already, so the switches go 1, 0, 1 and so on, and each one changes the index.
  // Starting at 0 would make the first pass a switch that does nothing.
  std::size_t next = 1;
  {
    // The inner block ends the MeasuredLoop before the boxes are checked.
    const MeasuredLoop loop(state, name);
    for (auto _ : state) {
      selector.setCurrentIndex(kRaces[next]);
      SettleEvents();
      next = 1 - next;
    }
  }
  CheckBoxes(state, panel);
}

// Both races are shown once by the panel to collect their texts and paths. The loop then needs
// only the bare grid and the files.
void RaceSwitchFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  std::array<CellTexts, 2> texts;
  std::array<std::vector<std::filesystem::path>, 2> files;
  for (std::size_t i = 0; i < kRaces.size(); ++i) {
    SelectRace(panel, kRaces[i]);
    texts[i] = CellTextsOf(NorthGrid(panel));
    files[i] = Resolved(panel, RaceFiles(kRaces[i]));
  }
  BareGrid grid;
  // The grid begins with the first race's texts and the loop with the second's, the same
  // alternation as in RaceSwitch.
  grid.SetTexts(texts[0]);
  SettleEvents();
  std::size_t next = 1;
  const MeasuredLoop loop(state, name);
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping a read whose bytes nobody uses.
    for (const auto& file : files[next]) benchmark::DoNotOptimize(ReadWhole(file));
    grid.SetTexts(texts[next]);
    SettleEvents();
    next = 1 - next;
  }
}

void Save(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kSavedRace);
  auto& save = panel.Find<QPushButton>("Button1");
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state) ClickSave(panel, save);
  }
  // Each pass leaves one more Confirm box in the record; they are all checked together here,
  // outside the timing.
  CheckBoxes(state, panel, QStringLiteral("Confirm"));
}

// A folder of the floors' own, on the file system of the game folder's copy,
// for the snapshots the commands keep; removed at the end. One for the whole
// run, as the panel's store is: it fills up to its bound as the panel's does.
class FloorStore {
 public:
  // The process id in the name keeps two runs on the same disk apart.
  explicit FloorStore(const BenchPanel& panel)
      : path_(panel.PathOf(moddata::StartFilePath(RaceSet::North))
                  .parent_path()
                  .parent_path()
                  .parent_path() /
              ("vantorra-floor-store-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~FloorStore() {
    // The overload with an error code, since a destructor must not throw; a failed removal is
    // ignored.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FloorStore(const FloorStore&) = delete;
  FloorStore& operator=(const FloorStore&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& FloorStorePath(const BenchPanel& panel) {
  // Built at the first call and kept until the program exits; a later call gets the same folder
  // whichever panel it passes. KeepCopiesSynced remembers its snapshots across calls, so both
  // floors that use it must give it this one store.
  static const FloorStore store(panel);
  return store.path();
}

// The Save floor: the page's cells read from a bare grid, the saved files read
// once each and a snapshot of them kept, the race's block files written again
// in place and synced, its text and names files replaced whole and synced with
// their folder: the same reads, syncs and renames of the same files as Save,
// without its checks and parsing.
void SaveFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kSavedRace);
  // A real save first, so that the files read below exist and hold what the panel itself would
  // write; ReadWhole throws on a missing file.
  ClickSave(panel, panel.Find<QPushButton>("Button1"));
  CheckBoxes(state, panel, QStringLiteral("Confirm"));
  std::vector<std::pair<std::filesystem::path, std::string>> blocks;
  for (const auto& file : Resolved(panel, RaceFiles(kSavedRace))) {
    blocks.emplace_back(file, ReadWhole(file));
  }
  std::vector<std::pair<std::filesystem::path, std::string>> texts;
  const std::vector<std::string> textFiles = {RaceTextFile(kSavedRace),
                                              std::string(moddata::NamesFilePath(RaceSet::North))};
  for (const auto& file : Resolved(panel, textFiles)) {
    texts.emplace_back(file, ReadWhole(file));
  }
  const std::filesystem::path& store = FloorStorePath(panel);
  BareGrid grid;
  grid.SetTexts(CellTextsOf(NorthGrid(panel)));
  SettleEvents();
  const MeasuredLoop loop(state, name);
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid.ReadTexts());
    // The files are read anew in each pass, as those reads are part of the time. The bytes
    // collected before the loop are the ones written back, so the files end each pass unchanged.
    std::vector<std::string> kept;
    for (const auto& file : {blocks, texts}) {
      for (const auto& [path, bytes] : file) kept.push_back(ReadWhole(path));
    }
    // The snapshot comes before the writes, so that it holds the files as they were.
    KeepCopiesSynced(store, kept);
    for (const auto& [file, bytes] : blocks) WriteWholeSynced(file, bytes);
    for (const auto& [file, bytes] : texts) ReplaceWholeSynced(file, bytes);
    SettleEvents();
  }
}

void LoadTxt(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kSavedRace);
  ClickSave(panel, panel.Find<QPushButton>("Button1"));  // writes the race's text file
  // Drops the Confirm box of that save; the check at the end accepts only Remember.
  panel.dialogs.shown.clear();
  const QString file = QString::fromStdString(panel.PathOf(RaceTextFile(kSavedRace)).string());
  auto& button = panel.Find<QPushButton>("Button5");
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state) {
      // One file is queued for each click, so the file picker's answer is ready when the handler
      // asks.
      panel.dialogs.chosenFiles.push_back(file);
      button.click();
      SettleEvents();
    }
  }
  CheckBoxes(state, panel, QStringLiteral("Remember"));
}

// Sets the same texts in every pass, as loading the same file over and over does. The race's text
// file must exist already, or ReadWhole throws.
void LoadTxtFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kSavedRace);
  const CellTexts texts = CellTextsOf(NorthGrid(panel));
  const auto file = panel.PathOf(RaceTextFile(kSavedRace));
  BareGrid grid;
  grid.SetTexts(texts);
  SettleEvents();
  const MeasuredLoop loop(state, name);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadWhole(file));
    grid.SetTexts(texts);
    SettleEvents();
  }
}

// Every call loads the race from disk again into the one static object, so a reference from an
// earlier call sees the new contents. It stays valid until the program exits.
moddata::RaceTables& TablesOfSavedRace(const BenchPanel& panel) {
  static moddata::RaceTables tables;
  moddata::LoadRaceFiles(panel.folder(), tables, RaceSet::North, kSavedRace);
  return tables;
}

void ExportText(benchmark::State& state, BenchPanel& panel, const char* name) {
  // Loaded ahead of the loop: only the export is timed, not the reading of the race.
  const moddata::RaceTables& tables = TablesOfSavedRace(panel);
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state)
      moddata::ExportRaceText(panel.folder(), tables, RaceSet::North, kSavedRace);
  }
  CheckBoxes(state, panel);
}

void ExportTextFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  const auto file = panel.PathOf(RaceTextFile(kSavedRace));
  // The text is made once, so the loop is the file write alone, without a sync.
  const std::string bytes = moddata::RaceText(TablesOfSavedRace(panel).north, kSavedRace);
  const MeasuredLoop loop(state, name);
  for (auto _ : state) WriteWhole(file, bytes);
}

void PackageFlags(benchmark::State& state, BenchPanel& panel, const char* name) {
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state) panel.form().ShowPackageFlags();
  }
  CheckBoxes(state, panel);
}

void PackageFlagsFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  std::vector<std::filesystem::path> files;
  for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
    files.push_back(panel.PathOf(moddata::FileOf(quadrant).path));
  }
  std::vector<bool> ticks;
  // Both package pages are read in turn, and the number of boxes found sets how many bare ones are
  // made, so the two lists match one to one.
  for (const QWidget* page : {static_cast<QWidget*>(panel.form().TabSheet1),
                              static_cast<QWidget*>(panel.form().TabSheet2)}) {
    for (const QCheckBox* box : page->findChildren<QCheckBox*>()) ticks.push_back(box->isChecked());
  }
  BareCheckBoxes boxes(ticks.size());
  const MeasuredLoop loop(state, name);
  for (auto _ : state) {
    for (const auto& file : files) benchmark::DoNotOptimize(ReadWhole(file));
    boxes.Set(ticks);
  }
}

// Takes the labels of both designer pages. The pointers belong to the form; callers copy the
// labels' states and keep no pointer.
std::vector<QLabel*> StatsLabels(const BenchPanel& panel) {
  std::vector<QLabel*> labels;
  for (ui::RaceDesignerPage* page : {panel.form().TabSheet5, panel.form().TabSheet6}) {
    for (QLabel* label : page->Controls().statsPanel->findChildren<QLabel*>()) {
      labels.push_back(label);
    }
  }
  return labels;
}

void Stats(benchmark::State& state, BenchPanel& panel, const char* name) {
  const MeasuredLoop loop(state, name);
  // No SettleEvents() in this loop or in its floor's: both time the setting of labels, not the
  // event handling after it.
  for (auto _ : state) panel.form().ShowStats();
}

void StatsFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  const std::vector<LabelState> states = StatesOf(StatsLabels(panel));
  BareLabels labels(states.size());
  const MeasuredLoop loop(state, name);
  for (auto _ : state) labels.Set(states);
}

// Fills all 100 checkpoints of the North page's race, as if typed.
void TypeFullRace(const BenchPanel& panel) {
  // The grid's rows and columns count from 1. The decimals are appended as text, so row 1 gets
  // -1475.5 and 1185.25, and row 100 gets 1000.5 and -300.25.
  const ui::RacePageControls& page = panel.form().TabSheet5->Controls();
  page.startEdits[0]->setText(QStringLiteral("-1500.5"));
  page.startEdits[1]->setText(QStringLiteral("1200.25"));
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    page.checkpointGrid->SetCell(1, row, QString::number(-1500 + 25 * row) + QStringLiteral(".5"));
    page.checkpointGrid->SetCell(2, row, QString::number(1200 - 15 * row) + QStringLiteral(".25"));
  }
}

void Plot(benchmark::State& state, BenchPanel& panel, const char* name) {
  TypeFullRace(panel);
  ui::TForm2& map = *panel.form().Form2;
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state) map.PlotRace();
  }
  // Events left by the plotting are handled after the timing.
  SettleEvents();
  CheckBoxes(state, panel);
  // Discards the typed race, so that the next benchmark finds the one from the files.
  SelectRace(panel, kRaces[0]);
}

void PlotFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  TypeFullRace(panel);
  ui::TForm2& map = *panel.form().Form2;
  map.PlotRace();
  // The states are copies, so the typed race can be discarded before the loop starts.
  const std::vector<LabelState> markers =
      StatesOf(std::vector<QLabel*>(map.Labels.begin(), map.Labels.end()));
  BareLabels labels(markers.size());
  SelectRace(panel, kRaces[0]);
  const MeasuredLoop loop(state, name);
  for (auto _ : state) labels.Set(markers);
}

void ResetStats(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kSavedRace);
  auto& reset = panel.Find<QPushButton>("Button3");
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state) {
      // Each click asks again, so each pass queues its own yes.
      panel.dialogs.answers.push_back(true);
      reset.click();
      SettleEvents();
    }
  }
  CheckBoxes(state, panel, QStringLiteral("Confirm"));
}

// The Reset Stats floor: the statistics file read, a snapshot of it kept, its
// bytes written again in place and synced, as Reset Stats syncs them, and the
// panels' texts set on bare labels.
void ResetStatsFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  SelectRace(panel, kSavedRace);
  const auto file =
      panel.PathOf(moddata::StatsFilePath(RaceSet::North, moddata::StatsFileNumber(kSavedRace)));
  // Read before the loop and written back in each pass, so the file keeps its contents, whereas
  // the read inside the loop feeds the snapshot.
  const std::string bytes = ReadWhole(file);
  const std::vector<LabelState> states = StatesOf(StatsLabels(panel));
  BareLabels labels(states.size());
  const std::filesystem::path& store = FloorStorePath(panel);
  const MeasuredLoop loop(state, name);
  for (auto _ : state) {
    KeepCopiesSynced(store, {ReadWhole(file)});
    WriteWholeSynced(file, bytes);
    labels.Set(states);
    SettleEvents();
  }
}

// View on a map that is ready: the window shown, the race plotted and painted,
// then closed again so that the next View draws it anew.
void View(benchmark::State& state, BenchPanel& panel, const char* name) {
  TypeFullRace(panel);
  ui::TForm2& map = *panel.form().Form2;
  auto& view = panel.Find<QPushButton>("Button11");
  view.click();  // waits for the picture, once
  SettleEvents();
  // The window must be hidden before the first timed click, or that pass would not have to show
  // it.
  map.hide();
  {
    const MeasuredLoop loop(state, name);
    for (auto _ : state) {
      view.click();
      SettleEvents();
      // Hiding is inside the timing, and the floor hides its window there too.
      map.hide();
    }
  }
  SettleEvents();
  CheckBoxes(state, panel);
  SelectRace(panel, kRaces[0]);
}

// The View floor: a bare window of the same size over the same picture, with
// plain labels where the markers are, shown and hidden.
void ViewFloor(benchmark::State& state, BenchPanel& panel, const char* name) {
  TypeFullRace(panel);
  ui::TForm2& map = *panel.form().Form2;
  panel.Find<QPushButton>("Button11").click();
  SettleEvents();
  const std::vector<LabelState> markers =
      StatesOf(std::vector<QLabel*>(map.Labels.begin(), map.Labels.end()));
  // The markers are copied by now, so the panel's map can go and its typed race be discarded,
  // leaving the bare window to be timed.
  map.hide();
  SelectRace(panel, kRaces[0]);
  QScrollArea window;
  window.resize(map.size());
  auto* picture = new QLabel;
  // Before setWidget(), which sizes the label by its size hint; an empty label would leave the
  // picture without its area. The scroll area then owns the label.
  picture->setPixmap(map.Image1->pixmap());
  window.setWidget(picture);
  BareLabels labels(markers.size());
  const MeasuredLoop loop(state, name);
  for (auto _ : state) {
    window.show();
    labels.Set(markers);
    SettleEvents();
    window.hide();
  }
}

using Benchmark = void (*)(benchmark::State&, BenchPanel&, const char*);

void Register(const char* name, Benchmark run, BenchPanel& panel) {
  // The lambda copies the name's pointer and the function but refers to the panel, which must
  // therefore outlive the run. Real time is used because waiting for the disk takes no processor
  // time and would otherwise go uncounted.
  benchmark::RegisterBenchmark(name,
                               [=, &panel](benchmark::State& state) { run(state, panel, name); })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

}  // namespace

void RegisterCommandBenchmarks(BenchPanel& panel) {
  // The library may call a function several times while it settles on a number of passes, so the
  // setup before each loop has to work again on the state the last call left. The shared stem of
  // each pair, such as "Save/", lets a filter pick a command together with its floor.
  const std::pair<const char*, Benchmark> benchmarks[] = {
      {"RaceSwitch/panel", RaceSwitch},
      {"RaceSwitch/floor", RaceSwitchFloor},
      {"Save/panel", Save},
      {"Save/floor", SaveFloor},
      {"LoadTxt/panel", LoadTxt},
      {"LoadTxt/floor", LoadTxtFloor},
      {"ExportRaceText/panel", ExportText},
      {"ExportRaceText/floor", ExportTextFloor},
      {"ShowPackageFlags/panel", PackageFlags},
      {"ShowPackageFlags/floor", PackageFlagsFloor},
      {"ShowStats/panel", Stats},
      {"ShowStats/floor", StatsFloor},
      {"PlotRace/panel", Plot},
      {"PlotRace/floor", PlotFloor},
      {"ResetStats/panel", ResetStats},
      {"ResetStats/floor", ResetStatsFloor},
      {"View/panel", View},
      {"View/floor", ViewFloor},
  };
  for (const auto& [name, run] : benchmarks) Register(name, run, panel);
}

}  // namespace bench
