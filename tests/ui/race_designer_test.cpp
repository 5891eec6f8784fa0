/*
 * Checks the two race designer pages, one for the North set and one for the South set, against
 * binary race files built in memory. PositionFile, CarFile and StatsFile lay out the bytes, a test
 * writes them after InstallMod, and Start loads race 1 of both sets. PickRace then loads another
 * race, and clicks go through the fake dialogs, whose answers must be queued beforehand. Races are
 * picked by number from 1, while files and records count from 0, so race 8 uses index 7. The
 * fixtures share the game folder, the dialogs and the form inherited from PanelTest.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "installed_mod.h"
#include "moddata/files/file_handle.h"
#include "panel_fixture.h"
#include "ui/designer/checkpoint_grid.h"
#include "ui/designer/race_name_edit.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::InstallMod;
using testing_support::PatternBytes;
using testing_support::Words;

struct Point {
  float x, y, z;
};

// A 600-byte position file: all X, then all Y, then all Z; zeros but the given elements.
std::string PositionFile(std::initializer_list<std::pair<int, Point>> elements) {
  std::string file(600, '\0');
  for (const auto& [i, p] : elements) {
    // Fifty floats per axis, so i must be 0 to 49. Element 49 has its X at byte 196, Y at 396 and
    // Z at 596; an i of 50 would put X over the first Y and lengthen the file at the end. The
    // bit_cast keeps the float's exact bits, where a conversion would cut 2488.75 to 2488.
    file.replace(4 * i, 4, Words({std::bit_cast<std::int32_t>(p.x)}));
    file.replace(200 + 4 * i, 4, Words({std::bit_cast<std::int32_t>(p.y)}));
    file.replace(400 + 4 * i, 4, Words({std::bit_cast<std::int32_t>(p.z)}));
  }
  return file;
}

// A 200-byte car file: zeros but the given elements.
std::string CarFile(std::initializer_list<std::pair<int, std::int32_t>> elements) {
  std::string file(200, '\0');
  // Fifty ids of four bytes, with i from 0 to 49, matching the elements of the position file that
  // has the same name and the ending CHK.
  for (const auto& [i, id] : elements) file.replace(4 * i, 4, Words({id}));
  return file;
}

using StatsWords = std::array<std::int32_t, 15>;

// A 600-byte statistics file: zeros but the given records of fifteen words.
std::string StatsFile(std::initializer_list<std::pair<int, StatsWords>> records) {
  std::string file(600, '\0');
  for (const auto& [r, words] : records) {
    for (std::size_t f = 0; f < words.size(); ++f)
      file.replace(60 * r + 4 * f, 4, Words({words[f]}));
  }
  return file;
}

// thresholds 1:30, 2:05 and 3:59.999; best times from the top 1:01..1:05;
// medals 3, 2, 1 and 4 without; $2500.
constexpr StatsWords kRaced = {90500, 125000, 239999, 7, 65000, 64000, 63000, 62000,
                               61000, 3,      2,      1, 4,     2500,  9};
// Differs from kRaced in what the pages show, so a panel fed from the wrong record or set is
// noticed. It also covers edge values: a threshold of ten full minutes, a best time just under a
// minute, empty best times and negative earnings.
constexpr StatsWords kOther = {600000, 0, 0, 0, 0, 0, 0, 0, 59999, 11, 0, 0, 0, -5, 0};

// Builds all pages at once in a hidden window unless told otherwise, so most tests can look at
// either page right after Start. The helpers look controls up by name and use them directly, so
// the page holding a control must be built before they are called.
class RaceDesigner : public testing_support::PanelTest {
 protected:
  explicit RaceDesigner(Window window = Window::Hidden, Pages pages = Pages::All)
      : PanelTest(window, pages) {}

  int Value(const char* name) const { return Find<QSpinBox>(name)->value(); }
  ui::CheckpointGrid* Grid(const char* name) const {
    // Null when the named table is not a CheckpointGrid. The test of the headings checks for that;
    // the others use the result directly.
    return dynamic_cast<ui::CheckpointGrid*>(Find<QTableWidget>(name));
  }
  std::vector<QString> Texts(std::initializer_list<const char*> names) const {
    std::vector<QString> texts;
    for (const char* name : names) texts.push_back(Text(name));
    return texts;
  }
  // What the designer pages show of the race 1 WriteRace1OfBothSets wrote.
  void ExpectRace1OfBothSets() const;
};

class LazyRaceDesigner : public RaceDesigner {
 protected:
  // Leaves the pages unbuilt after Start, which makes the moment of building visible to the test.
  LazyRaceDesigner() : RaceDesigner(Window::Shown, Pages::AsStarted) {}
};

// Race 1 of both sets, with results, as start-up shows them.
void WriteRace1OfBothSets(const testing_support::GameFolder& game) {
  InstallMod(game);
  game.Write("VTRACE\\START_N.DAT",
             PositionFile({{0, {-1567.3f, 2488.75f, 12.0f}}, {1, {9, 9, 9}}}));
  game.Write("VTRACE\\START_S.DAT", PositionFile({{0, {100.5f, -2000.0f, 3.25f}}}));
  // File A holds checkpoints 1 to 50 and file B 51 to 100. Filling the first and last element of
  // each puts values in grid rows 1, 50, 51 and 100, the places where an index off by one would
  // show.
  game.Write("VTRACE\\N_0_A.CHK", PositionFile({{0, {1, 2, 3}}, {49, {4, 5, 6}}}));
  game.Write("VTRACE\\N_0_B.CHK", PositionFile({{0, {7, 8, 9}}, {49, {-1, -2, -3}}}));
  game.Write("VTRACE\\N_0_A.CAR", CarFile({{0, 400}, {49, 1}}));
  game.Write("VTRACE\\N_0_B.CAR", CarFile({{0, 452}, {49, 601}}));
  game.Write("VTRACE\\N_0.STA", StatsFile({{0, kRaced}}));
  game.Write("VTRACE\\S_0_A.CHK", PositionFile({{0, {0.5f, 0, 0}}}));
  game.Write("VTRACE\\S_0.STA", StatsFile({{0, kOther}}));
}

void RaceDesigner::ExpectRace1OfBothSets() const {
  EXPECT_EQ(Texts({"MaskEdit4", "MaskEdit5", "MaskEdit6"}),
            (std::vector<QString>{"-1567.30005", "2488.75000", "12.00000"}));
  // Minutes and seconds alternate, and the part below a second is dropped: 90500 ms shows as 1 and
  // 30, and 239999 ms as 3 and 59, not rounded up to 4 and 0.
  const int thresholds[] = {1, 30, 2, 5, 3, 59};
  const char* spinEdits[] = {"LMDSpinEdit1", "LMDSpinEdit2", "LMDSpinEdit3",
                             "LMDSpinEdit4", "LMDSpinEdit5", "LMDSpinEdit6"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Value(spinEdits[i]), thresholds[i]) << spinEdits[i];
  ui::CheckpointGrid* grid = Grid("StringGrid1");
  // Columns 1 to 4 are X, Y, Z and car id. Column 0 holds the row number and is left out.
  const auto row = [grid](int r) {
    return std::vector{grid->Cell(1, r), grid->Cell(2, r), grid->Cell(3, r), grid->Cell(4, r)};
  };
  EXPECT_EQ(row(1), (std::vector<QString>{"1.00000", "2.00000", "3.00000", "400"}));
  EXPECT_EQ(row(2), (std::vector<QString>{"0.00000", "0.00000", "0.00000", "0"}));
  EXPECT_EQ(row(50), (std::vector<QString>{"4.00000", "5.00000", "6.00000", "1"}));
  EXPECT_EQ(row(51), (std::vector<QString>{"7.00000", "8.00000", "9.00000", "452"}));
  EXPECT_EQ(row(100), (std::vector<QString>{"-1.00000", "-2.00000", "-3.00000", "601"}));
  // Best times show in the reverse of their order in the record: Label1 takes word 8 (61000 ms)
  // and Label5 word 4 (65000 ms).
  EXPECT_EQ(Texts({"Label1", "Label2", "Label3", "Label4", "Label5"}),
            (std::vector<QString>{"1:01:000", "1:02:000", "1:03:000", "1:04:000", "1:05:000"}));
  // Label6 is not stored as such. It is the sum of the four finish counts, 3 + 2 + 1 + 4 = 10.
  EXPECT_EQ(Texts({"Label15", "Label16", "Label17", "Label6", "Label7"}),
            (std::vector<QString>{"3", "2", "1", "10", "$2500"}));

  EXPECT_EQ(Texts({"MaskEdit10", "MaskEdit11", "MaskEdit12"}),
            (std::vector<QString>{"100.50000", "-2000.00000", "3.25000"}));
  // 600000 ms is ten minutes, which shows that the minutes are not cut to one digit.
  EXPECT_EQ(Value("LMDSpinEdit7"), 10);
  EXPECT_EQ(Grid("StringGrid2")->Cell(1, 1), "0.50000");
  EXPECT_EQ(Texts({"Label8", "Label9", "Label12", "Label18", "Label13", "Label14"}),
            (std::vector<QString>{"0:59:999", "0:00:000", "0:00:000", "11", "11", "$-5"}));
}

TEST_F(RaceDesigner, StartUpShowsRace1OfBothSetsWithTheirStatistics) {
  WriteRace1OfBothSets(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(dialogs.shown.empty());
  ExpectRace1OfBothSets();
}

// The designer pages are built after the window's first paint; one brought
// forward before is built at once and shows its race, the other follows.
TEST_F(LazyRaceDesigner, APageBroughtForwardRightAfterStartUpShowsItsRace) {
  WriteRace1OfBothSets(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto built = [this](const char* grid) {
    return form->findChild<QWidget*>(QString::fromLatin1(grid)) != nullptr;
  };
  EXPECT_FALSE(built("StringGrid1")) << "built before the window was painted";
  EXPECT_FALSE(built("StringGrid2")) << "built before the window was painted";
  ShowPageOf(form->TabSheet5);
  // Checked before any waiting, so the page can only have been built by ShowPageOf itself and not
  // by the building that follows the first paint.
  ASSERT_TRUE(built("StringGrid1"));
  EXPECT_TRUE(Find<QWidget>("StringGrid1")->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return built("StringGrid2"); }));
  EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet5);
  EXPECT_TRUE(dialogs.shown.empty());
  ExpectRace1OfBothSets();

  // And it works as a page built at once: what is typed is the race's.
  TypeCell("StringGrid1", 4, 1, "411");
  EXPECT_EQ(form->TabSheet5->Content().checkpoints[0].carId, "411");
  // One undo brings back 400, the id that N_0_A.CAR gave for the first checkpoint.
  QTest::keyClick(Find<QWidget>("StringGrid1"), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell("StringGrid1", 4, 1), "400");
}

TEST_F(RaceDesigner, PickingARaceShowsItRefreshesBothPanelsAndLeavesTheOtherPageAlone) {
  InstallMod(game);
  game.Write("VTRACE\\START_N.DAT", PositionFile({{7, {-1567.3f, 1, 2}}}));
  game.Write("VTRACE\\START_S.DAT", PositionFile({{0, {55.0f, 0, 0}}}));
  game.Write("VTRACE\\N_7_B.CHK", PositionFile({{49, {2488.75f, 0, 0}}}));
  game.Write("VTRACE\\N_7_A.CAR", CarFile({{0, 522}}));
  // Race 8 has index 7 and its results are record 7 of statistics file 1: the record keeps the
  // race's full index and does not restart at 0 in the second file. Record 5 holds other values,
  // so reading the wrong record would show.
  game.Write("VTRACE\\N_1.STA", StatsFile({{7, kRaced}, {5, kOther}}));
  game.Write("VTRACE\\S_0.STA", StatsFile({{0, kOther}}));
  ASSERT_NO_FATAL_FAILURE(Start());
  // The South page as it stands; then the game moves the South start on disk.
  const QString southStart = Text("MaskEdit10");
  const QString southGridCell = Grid("StringGrid2")->Cell(1, 1);
  game.Write("VTRACE\\START_S.DAT", PositionFile({{0, {-999.0f, 0, 0}}}));
  // Both texts are planted to be replaced. "stale" shows whether the South statistics panel is
  // refreshed, and the edit in MaskEdit4 makes the North page unsaved, so picking a race has to
  // ask first.
  Find<QLabel>("Label8")->setText("stale");
  Find<QLineEdit>("MaskEdit4")->setText("an unsaved edit");

  // Queued before PickRace, since the question comes up while the race is being changed. Discard
  // lets the new race load over the edit.
  dialogs.unsavedAnswers = {ui::BoxAnswer::Discard};
  PickRace("ComboBox1", 8);

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown.front().buttons, ui::BoxButtons::SaveDiscardCancel);
  EXPECT_EQ(Text("MaskEdit1"), "North 7");
  EXPECT_EQ(Texts({"MaskEdit4", "MaskEdit5", "MaskEdit6"}),
            (std::vector<QString>{"-1567.30005", "1.00000", "2.00000"}));
  // Element 49 of file B is checkpoint 51 + 49 = 100, the last row.
  EXPECT_EQ(Grid("StringGrid1")->Cell(1, 100), "2488.75000");
  EXPECT_EQ(Grid("StringGrid1")->Cell(4, 1), "522");
  EXPECT_EQ(Value("LMDSpinEdit1"), 1);
  EXPECT_EQ(Value("LMDSpinEdit2"), 30);
  EXPECT_EQ(Texts({"Label1", "Label15", "Label6", "Label7"}),
            (std::vector<QString>{"1:01:000", "3", "10", "$2500"}));
  EXPECT_EQ(Grid("StringGrid1")->Cell(0, 0), "Check Points") << "headings stay";

  EXPECT_EQ(Find<QComboBox>("ComboBox2")->currentIndex(), 0);
  EXPECT_EQ(Text("MaskEdit2"), "South 0");
  // START_S.DAT now says -999, so a page that read its file again would no longer show the 55 it
  // was loaded with.
  EXPECT_EQ(Text("MaskEdit10"), southStart) << "the South page is not shown again";
  EXPECT_EQ(Grid("StringGrid2")->Cell(1, 1), southGridCell);
  EXPECT_EQ(Text("Label8"), "0:59:999") << "the South panel is refreshed from memory";
}

TEST_F(RaceDesigner, ANamesFileWithoutTheRacesLineShowsTheListErrorAndTheRaceWithTheOldName) {
  InstallMod(game, 3);
  game.Write("VTRACE\\START_N.DAT", PositionFile({{5, {42.0f, 0, 0}}}));
  ASSERT_NO_FATAL_FAILURE(Start());
  PickRace("ComboBox1", 6);
  EXPECT_EQ(
      dialogs.shown,
      std::vector{FakeDialogs::StandardError(QStringLiteral("List index out of bounds (5)"))});
  EXPECT_EQ(Text("MaskEdit4"), "42.00000");
  EXPECT_EQ(Text("MaskEdit1"), "North 0");
}

TEST_F(RaceDesigner, ARaceFileThatCannotBeOpenedIsReportedAndTheRestOfTheRaceShowsZeros) {
  InstallMod(game);
  game.Write("VTRACE\\S_3_A.CHK", PositionFile({{0, {1, 1, 1}}}));
  game.Write("VTRACE\\S_3_B.CHK", PositionFile({{0, {2, 2, 2}}}));
  game.Write("VTRACE\\S_0.STA", StatsFile({{3, kRaced}}));
  ASSERT_NO_FATAL_FAILURE(Start());
  // Opened after Start and kept until the test ends, so the file is still held when PickRace reads
  // it. Even this shared handle is expected to make the panel's own open fail.
  moddata::FileHandle held(game.PathOf("VTRACE\\S_3_B.CHK"), moddata::OpenMode::OpenExisting,
                           moddata::Sharing::Shared);
  ASSERT_TRUE(held.IsOpen());
  PickRace("ComboBox2", 4);
  EXPECT_EQ(dialogs.shown,
            std::vector{FakeDialogs::ErrorNotice(QStringLiteral("Could not Open File"))});
  EXPECT_EQ(Grid("StringGrid2")->Cell(1, 1), "1.00000");
  EXPECT_EQ(Grid("StringGrid2")->Cell(1, 51), "0.00000") << "not read: cleared";
  // Had record 3 been read, this label would show 1:01:000 and the threshold below it 1. The zeros
  // show that loading stops at the first file that fails and leaves nothing behind from the race
  // shown before.
  EXPECT_EQ(Text("Label8"), "0:00:000") << "the statistics file comes after the failure";
  EXPECT_EQ(Value("LMDSpinEdit7"), 0);
  EXPECT_EQ(Text("MaskEdit2"), "South 3");
}

// What tells the two Reset Stats buttons apart.
struct ResetCase {
  const char* selector;
  const char* button;
  const char* statsFile;
  // The order matters, because the test answered with yes compares these labels with one fixed
  // list: five times, three medal counts, the number of races and the money.
  std::vector<const char*> results;  // best times, medal counts, Total Raced, Total Earned
  std::vector<const char*> otherPanel;
  std::vector<const char*> thresholds;
};

// GoogleTest finds this function by its name and argument type and uses it to print the parameter,
// so a failure names the button and not the raw bytes of the struct.
void PrintTo(const ResetCase& c, std::ostream* os) {
  *os << c.button;
}

const ResetCase kResetCases[] = {
    {"ComboBox1",
     "Button3",
     "VTRACE\\N_1.STA",
     {"Label1", "Label2", "Label3", "Label4", "Label5", "Label15", "Label16", "Label17", "Label6",
      "Label7"},
     {"Label8", "Label18", "Label13", "Label14"},
     {"LMDSpinEdit1", "LMDSpinEdit2", "LMDSpinEdit3", "LMDSpinEdit4", "LMDSpinEdit5",
      "LMDSpinEdit6"}},
    {"ComboBox2",
     "Button4",
     "VTRACE\\S_1.STA",
     {"Label8", "Label9", "Label10", "Label11", "Label12", "Label18", "Label19", "Label20",
      "Label13", "Label14"},
     {"Label1", "Label15", "Label6", "Label7"},
     {"LMDSpinEdit7", "LMDSpinEdit8", "LMDSpinEdit9", "LMDSpinEdit10", "LMDSpinEdit11",
      "LMDSpinEdit12"}},
};

// Compared whole with what the dialogs recorded, so a change in title, text, icon or buttons fails
// both reset tests.
const ui::BoxContent kResetQuestion{QStringLiteral("Confirm"),
                                    QStringLiteral("Reset Stats for this Race?"), ui::BoxIcon::None,
                                    ui::BoxButtons::YesNo};

class ResetStats : public RaceDesigner, public testing::WithParamInterface<ResetCase> {
 protected:
  // Does the work of Texts for a list held in a vector, which cannot be passed as an
  // initializer_list.
  std::vector<QString> Shown(const std::vector<const char*>& labels) const {
    std::vector<QString> texts;
    for (const char* label : labels) texts.push_back(Text(label));
    return texts;
  }
  std::vector<int> Thresholds() const {
    std::vector<int> values;
    for (const char* spinEdit : GetParam().thresholds) values.push_back(Value(spinEdit));
    return values;
  }
};

INSTANTIATE_TEST_SUITE_P(BothPages, ResetStats, testing::ValuesIn(kResetCases),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_P(ResetStats, AnsweredNoChangesNothingAndWritesNothing) {
  const ResetCase& c = GetParam();
  InstallMod(game);
  game.Write(c.statsFile, StatsFile({{6, kRaced}}));
  ASSERT_NO_FATAL_FAILURE(Start());
  PickRace(c.selector, 7);
  const std::vector<QString> shown = Shown(c.results);
  EXPECT_EQ(shown.front(), "1:01:000");
  // The game writes the file meanwhile; a save would overwrite it from memory.
  const std::string gameWrote = PatternBytes(600, 3);
  // Replaced after the race was picked, so file and memory now differ. If answering no still
  // saved, the bytes from memory would take the place of this pattern.
  game.Write(c.statsFile, gameWrote);
  dialogs.answers = {false};

  Click(c.button);

  EXPECT_EQ(dialogs.shown, std::vector{kResetQuestion});
  EXPECT_EQ(game.Read(c.statsFile), gameWrote);
  EXPECT_EQ(Shown(c.results), shown);
}

TEST_P(ResetStats, AnsweredYesClearsTheRacesResultsShowsZerosAndWritesTheGroup) {
  const ResetCase& c = GetParam();
  InstallMod(game);
  // Race index 6 is record 6 of statistics file 1; the other nine records belong
  // to other races or to none and must come back byte for byte.
  std::string file = PatternBytes(600, 7);
  // Record 6 starts at byte 6 * 60 = 360. The substr cuts the first record out of a whole file,
  // giving just the 60 bytes of kRaced to lay over the pattern.
  file.replace(360, 60, StatsFile({{0, kRaced}}).substr(0, 60));
  game.Write(c.statsFile, file);
  // Gives race 1 of both sets non-zero results. The other page still shows race 1, so clearing the
  // wrong panel would change its labels.
  game.Write("VTRACE\\N_0.STA", StatsFile({{0, kOther}}));
  game.Write("VTRACE\\S_0.STA", StatsFile({{0, kOther}}));
  ASSERT_NO_FATAL_FAILURE(Start());
  PickRace(c.selector, 7);
  const std::vector<int> thresholds = Thresholds();
  ASSERT_EQ(thresholds, (std::vector{1, 30, 2, 5, 3, 59}));
  const std::vector<QString> otherPanel = Shown(c.otherPanel);
  dialogs.answers = {true};

  Click(c.button);

  EXPECT_EQ(dialogs.shown, std::vector{kResetQuestion});
  std::string expected = file;
  // Words 0 to 2, the thresholds at bytes 360 to 371, stay. Words 3 and 14 are 7 and 9 in kRaced,
  // so the check also notices if either end of the cleared range is missed.
  expected.replace(360 + 12, 48, 48, '\0');  // words 3..14 of record 6
  EXPECT_EQ(game.Read(c.statsFile), expected);
  EXPECT_EQ(Shown(c.results), (std::vector<QString>{"0:00:000", "0:00:000", "0:00:000", "0:00:000",
                                                    "0:00:000", "0", "0", "0", "0", "$0"}));
  EXPECT_EQ(Thresholds(), thresholds);
  EXPECT_EQ(Shown(c.otherPanel), otherPanel);
}

TEST_F(RaceDesigner, GridHeadingsAndRowNumbers) {
  InstallMod(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const char* name : {"StringGrid1", "StringGrid2"}) {
    SCOPED_TRACE(name);
    ui::CheckpointGrid* grid = Grid(name);
    ASSERT_NE(grid, nullptr);
    // Cell takes the column first and counts the headings as row 0 and column 0, while the Qt
    // header items count from 0 without them. Cell(4, 0) is therefore horizontal item 3, and
    // Cell(0, 100) is vertical item 99.
    EXPECT_EQ((std::vector{grid->Cell(0, 0), grid->Cell(1, 0), grid->Cell(2, 0), grid->Cell(3, 0),
                           grid->Cell(4, 0)}),
              (std::vector<QString>{"Check Points", "   X", "   Y", "   Z", "  Car ID"}));
    for (int row = 1; row <= 100; ++row) EXPECT_EQ(grid->Cell(0, row), "  " + QString::number(row));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "  Car ID") << "what the user sees";
    EXPECT_EQ(grid->verticalHeaderItem(99)->text(), "  100");
  }
}

TEST_F(RaceDesigner, VehicleIdReferenceLists) {
  InstallMod(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  QComboBox* north = Find<QComboBox>("ComboBox3");
  QComboBox* south = Find<QComboBox>("ComboBox4");
  ASSERT_EQ(north->count(), 192);
  ASSERT_EQ(south->count(), 193);
  // The South list has one more entry than the North one, an empty line at the end, so its index
  // 192 has no partner in the other list.
  EXPECT_EQ(south->itemText(192), "");
  const std::pair<int, const char*> samples[] = {
      {0, "1 = On Foot or Swim"},           {1, "400 = LandStalker  (land)"},
      {2, "401 = Bravura  (land)"},         {23, "423 = Mr. Whoopee (land)"},
      {68, "489 = Rancher (land)"},         {72, "494 = Hotring Racer (land)"},
      {78, "502 = Hotring Racer A (land)"}, {158, "604 = Glendale A (land)"},
      {160, "609 = Boxville A  (land)"},    {161, "430 = Predator  (sea)"},
      {171, "595 = Launch  (sea)"},         {172, "417 = Leviathan  (air)"},
      {179, "488 = News Chopper (air)"},    {191, "593 = Dodo  (air)"},
  };
  for (const auto& [index, text] : samples) {
    EXPECT_EQ(north->itemText(index), text) << index;
    EXPECT_EQ(south->itemText(index), text) << index;
  }
  int land = 0, sea = 0, air = 0, singleBlank = 0;
  // Starts at 1 because entry 0, on foot, has no kind in brackets and would be counted as an item
  // with a single blank.
  for (int i = 1; i < north->count(); ++i) {
    const QString item = north->itemText(i);
    land += item.endsWith("(land)");
    sea += item.endsWith("(sea)");
    air += item.endsWith("(air)");
    singleBlank += !item.contains("  (");
  }
  // Land fills entries 1 to 160, sea 161 to 171 and air 172 to 191, which with entry 0 makes 192.
  // The six items with one blank before the bracket are all among the samples above, so tidying
  // their spacing would fail here.
  EXPECT_EQ(std::tuple(land, sea, air, singleBlank), std::tuple(160, 11, 20, 6));
  // With no entry selected, the box shows its placeholder text, so the list reads as a reference
  // and not as a choice already made.
  EXPECT_EQ(north->currentIndex(), -1);
  EXPECT_EQ(north->placeholderText(), "ID References");
}

TEST_F(RaceDesigner, ThePagesControlsAndWhatTellsThemApart) {
  InstallMod(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Page {
    const char* page;
    std::array<const char*, 3> captions;
    std::array<const char*, 6> spinEdits;
    std::array<const char*, 3> buttons;  // Save, Load txt, View
    const char* nameEdit;
    const char* statsBox;
  };
  const Page pages[] = {
      {"TabSheet5",
       {"Gold Threshold", "Silver Threshold", "Bronze Threshold"},
       {"LMDSpinEdit1", "LMDSpinEdit2", "LMDSpinEdit3", "LMDSpinEdit4", "LMDSpinEdit5",
        "LMDSpinEdit6"},
       {"Button1", "Button5", "Button11"},
       "MaskEdit1",
       "GroupBox1"},
      {"TabSheet6",
       {"Gold Time Threshold", "Silver Time Threshold", "Bronze Time Threshold"},
       {"LMDSpinEdit7", "LMDSpinEdit8", "LMDSpinEdit9", "LMDSpinEdit10", "LMDSpinEdit11",
        "LMDSpinEdit12"},
       {"Button2", "Button6", "Button12"},
       "MaskEdit2",
       "GroupBox2"},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.page);
    QWidget* page = Find<QWidget>(p.page);
    std::vector<QString> captions;
    // Searches below this one page, so a caption the two pages share is counted once for each page
    // and not twice.
    for (const QLabel* label : page->findChildren<QLabel*>()) captions.push_back(label->text());
    for (const char* caption : p.captions)
      EXPECT_EQ(std::count(captions.begin(), captions.end(), caption), 1) << caption;
    for (const char* caption :
         {"Race Number", "Starting Position", "X:", "Y:", "Z:", "Racing Checkpoints", "Car #",
          "Medals Won", "Total Raced", "Total Earned", "Best Times"}) {
      EXPECT_EQ(std::count(captions.begin(), captions.end(), caption), 1) << caption;
    }
    for (std::size_t i = 0; i < p.spinEdits.size(); ++i) {
      auto* spinEdit = page->findChild<QSpinBox*>(p.spinEdits[i]);
      ASSERT_NE(spinEdit, nullptr) << p.spinEdits[i];
      // Even positions hold minutes, up to 99, and odd ones seconds, up to 59. Setting 1000 and
      // then -5 tries both ends of the range.
      const int maximum = i % 2 == 0 ? 99 : 59;
      spinEdit->setValue(1000);
      EXPECT_EQ(spinEdit->value(), maximum) << "clamped";
      spinEdit->setValue(-5);
      EXPECT_EQ(spinEdit->value(), 0) << "clamped";
    }
    const char* captionsOfButtons[] = {"Save", "Load txt", "View"};
    for (std::size_t i = 0; i < p.buttons.size(); ++i) {
      auto* button = page->findChild<QPushButton*>(p.buttons[i]);
      ASSERT_NE(button, nullptr) << p.buttons[i];
      EXPECT_EQ(button->text(), captionsOfButtons[i]);
    }
    EXPECT_NE(dynamic_cast<ui::RaceNameEdit*>(page->findChild<QLineEdit*>(p.nameEdit)), nullptr)
        << "the race name edit limits typing";
    EXPECT_EQ(page->findChild<QGroupBox*>(p.statsBox)->title(), "Racing Stats");
  }
}

TEST_F(RaceDesigner, MedalPicturesAreGoldSilverAndBronzeOnBothPages) {
  InstallMod(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Medal {
    const char* north;
    const char* south;
    QColor average;
  };
  const Medal medals[] = {{"LMDNImage1", "LMDNImage4", {198, 189, 17}},
                          {"LMDNImage2", "LMDNImage5", {158, 156, 152}},
                          {"LMDNImage3", "LMDNImage6", {123, 93, 56}}};
  for (const Medal& medal : medals) {
    SCOPED_TRACE(medal.north);
    const QImage north = Find<QLabel>(medal.north)->pixmap().toImage();
    EXPECT_EQ(north.size(), QSize(20, 20));
    EXPECT_EQ(north, Find<QLabel>(medal.south)->pixmap().toImage());
    double red = 0, green = 0, blue = 0, weight = 0;  // over what is not transparent
    for (int y = 0; y < north.height(); ++y) {
      for (int x = 0; x < north.width(); ++x) {
        const QColor pixel = north.pixelColor(x, y);
        // Colours are weighted by opacity, so transparent pixels do not pull the average towards
        // their hidden colour. One opaque pixel with red 200 and one fully transparent with red 0
        // give 200 / 1 = 200, where a plain mean would give 100.
        red += pixel.red() * pixel.alphaF();
        green += pixel.green() * pixel.alphaF();
        blue += pixel.blue() * pixel.alphaF();
        weight += pixel.alphaF();
      }
    }
    EXPECT_NEAR(red / weight, medal.average.red(), 10);
    EXPECT_NEAR(green / weight, medal.average.green(), 10);
    EXPECT_NEAR(blue / weight, medal.average.blue(), 10);
    EXPECT_EQ(north.pixelColor(0, 0).alpha(), 0) << "the corners show the page";
  }
}

}  // namespace
