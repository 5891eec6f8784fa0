/*
 * Lays out one designer page at fixed pixel positions, taking from the design what differs between
 * the two pages. BuildRacePageControls creates the controls one by one and returns plain pointers
 * to those that are used later; the captions are not among them. The problems line has no fixed
 * place: PlaceProblemsLine derives it from the grid's current geometry, so it has to run again
 * whenever the grid is resized.
 */
#include "race_page_controls.h"

#include <QLabel>

#include "moddata/files/number_text.h"
#include "moddata/races/race_values.h"
#include "moddata/races/vehicle_references.h"
#include "ui/common/look.h"
#include "ui/common/placement.h"

namespace ui {
namespace {

// In the room the grid leaves at the page's foot.
constexpr int kProblemsLineHeight = 16;
// Row i serves medal i on the left and axis i on the right, so Gold lines up with X at 94, Silver
// with Y at 137 and Bronze with Z at 186.
constexpr std::array<int, 3> kRowTops = {94, 137, 186};  // thresholds and start edits

// A caption without a name of its own, as wide as its text.
void Caption(QWidget* parent, const char* text, QPoint at) {
  // The parent owns the label, so the pointer can be dropped here. adjustSize comes once the text
  // is set, as the size is taken from it.
  auto* caption = new QLabel(QString::fromLatin1(text), parent);
  caption->move(at);
  caption->adjustSize();
}

QPushButton* BoldButton(QWidget* parent, const char* name, QRect geometry, const char* text) {
  auto* button = Place<QPushButton>(parent, name, geometry, QString::fromLatin1(text));
  button->setFont(DesignedFont(13, true));
  return button;
}

// Items are added in the order of kVehicleReferences, so an item's index is also its index in that
// table. The empty item some designs end with lies one past the table's end, and code that looks
// up the selected vehicle must allow for it.
QComboBox* ReferenceList(QWidget* parent, const RacePageDesign& design) {
  auto* list = Place<QComboBox>(parent, design.referenceList, {348, 229, 173, 21});
  for (const moddata::VehicleReference& vehicle : moddata::kVehicleReferences) {
    list->addItem(QString::fromStdString(moddata::ReferenceItemText(vehicle)));
  }
  if (design.referenceListEndsEmpty) list->addItem(QString());
  list->setPlaceholderText(QStringLiteral("ID References"));
  // A combo box makes the first item it receives current. Index -1 undoes that, and the
  // placeholder text shows only while no item is current.
  list->setCurrentIndex(-1);
  return list;
}

QComboBox* RaceSelector(QWidget* parent, const RacePageDesign& design) {
  auto* selector = Place<QComboBox>(parent, design.selector, {28, 46, 96, 21});
  // Race numbers start at 1 and item indexes at 0: the item at index 0 reads "1", so the index is
  // the race number less one.
  for (int race = 1; race <= moddata::kRacesPerSet; ++race) {
    selector->addItem(QString::fromStdString(moddata::FormatDecimal(race)));
  }
  return selector;
}

}  // namespace

// In the designed order, which is also the order the Tab key visits them.
RacePageControls BuildRacePageControls(QWidget& page, const RacePageDesign& design) {
  // All pointers start out null, and each is valid only from its own assignment below.
  RacePageControls controls{};
  controls.raceNameEdit =
      Place<RaceNameEdit>(&page, design.nameEdit, {28, 3, 241, 21}, QStringLiteral("Race Name"));
  controls.raceSelector = RaceSelector(&page, design);
  controls.saveButton = BoldButton(&page, design.saveButton, {162, 44, 75, 25}, "Save");
  controls.checkpointGrid =
      Place<CheckpointGrid>(&page, design.grid, {kGridPosition, kDesignedGridSize});
  controls.loadTextButton =
      BoldButton(&page, design.loadTextButton, {158, 225, 75, 25}, "Load txt");
  controls.viewButton =
      Place<QPushButton>(&page, design.viewButton, {239, 225, 62, 25}, QStringLiteral("View"));
  controls.referenceList = ReferenceList(&page, design);
  controls.statsPanel =
      Place<RaceStatsPanel>(&page, design.stats.groupBox, {292, 3, 229, 207}, design.stats);
  // Created with an empty rectangle and placed at once by the next call, which reads both the grid
  // and this line from `controls`; both must be set by then.
  controls.problemsLine = Place<ProblemsLine>(&page, design.problemsLine, {});
  PlaceProblemsLine(controls);
  // Each caption sits 16 pixels above its row in kRowTops: 94 - 16 = 78, 137 - 16 = 121, 186 - 16
  // = 170. Move the two lists together.
  const std::array<int, 3> captionTops = {78, 121, 170};
  for (std::size_t medal = 0; medal < controls.thresholds.size(); ++medal) {
    Caption(&page, design.thresholdCaptions[medal], {28, captionTops[medal]});
    controls.thresholds[medal] = {
        Place<SpinEdit>(&page, design.minutesEdits[medal], {28, kRowTops[medal], 45, 21},
                        moddata::kMaxThresholdMinutes),
        Place<SpinEdit>(&page, design.secondsEdits[medal], {79, kRowTops[medal], 45, 21},
                        moddata::kMaxThresholdSeconds)};
  }
  Caption(&page, "Race Number", {28, 30});
  Caption(&page, "Starting Position", {158, 78});
  const char* const axes[] = {"X:", "Y:", "Z:"};
  for (std::size_t axis = 0; axis < controls.startEdits.size(); ++axis) {
    // Three pixels below the top of the edit, which is 21 high, to bring the letter level with the
    // text inside it.
    Caption(&page, axes[axis], {144, kRowTops[axis] + 3});
    controls.startEdits[axis] = Place<QLineEdit>(
        &page, design.startEdits[axis], {160, kRowTops[axis], 76, 21}, QStringLiteral("0.0"));
  }
  Caption(&page, "Racing Checkpoints", {16, 237});
  Caption(&page, "Car #", {316, 233});
  return controls;
}

void PlaceProblemsLine(const RacePageControls& controls) {
  // QRect's bottom is the last row inside the rectangle, so one more pixel gives the first row
  // below. At the designed size the grid covers 256 to 472 and the line starts at 473, 505 wide.
  const QRect grid = controls.checkpointGrid->geometry();
  controls.problemsLine->setGeometry(
      {grid.bottomLeft() + QPoint(0, 1), QSize(grid.width(), kProblemsLineHeight)});
}

}  // namespace ui
