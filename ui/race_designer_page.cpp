/*
 * Builds one race page and carries a race between the files, the shared tables and the widgets.
 * Loading goes from files to tables to widgets; saving reads the widgets into a copy of the
 * tables, stores that copy and then writes the files. The history calls Content and ShowContent as
 * its reader and writer, so undo, an import and a point from the map reach the widgets by the same
 * path. The race last shown and the content and name last loaded or saved decide what counts as
 * unsaved, and that is settled before another race replaces the page.
 */
#include "race_designer_page.h"

#include <QFile>
#include <QSignalBlocker>
#include <algorithm>

#include "checkpoint_editing.h"
#include "focus_in_watcher.h"
#include "guard.h"
#include "look.h"
#include "moddata/command_files.h"
#include "moddata/mod_paths.h"
#include "moddata/number_text.h"
#include "moddata/race_files.h"
#include "moddata/race_text.h"
#include "moddata/vehicle_references.h"
#include "moddata/windows1252.h"
#include "placement.h"
#include "race_marks.h"
#include "race_page_design.h"
#include "snapshot_guard.h"

namespace ui {
namespace {

constexpr QSize kGridSize(505, 217);
// In the room the grid leaves at the page's foot.
constexpr QSize kProblemsLineSize(505, 16);
constexpr std::array<int, 3> kRowTops = {94, 137, 186};  // thresholds and start edits

// A caption without a name of its own, as wide as its text.
void Caption(QWidget* parent, const char* text, QPoint at) {
  auto* caption = new QLabel(QString::fromLatin1(text), parent);
  caption->move(at);
  caption->adjustSize();
}

QPushButton* BoldButton(QWidget* parent, const char* name, QRect geometry, const char* text) {
  auto* button = Place<QPushButton>(parent, name, geometry, QString::fromLatin1(text));
  button->setFont(DesignedFont(13, true));
  return button;
}

QComboBox* ReferenceList(QWidget* parent, const RacePageDesign& design) {
  auto* list = Place<QComboBox>(parent, design.referenceList, {348, 229, 173, 21});
  for (const moddata::VehicleReference& vehicle : moddata::kVehicleReferences) {
    list->addItem(QString::fromStdString(moddata::ReferenceItemText(vehicle)));
  }
  if (design.referenceListEndsEmpty) list->addItem(QString());
  list->setPlaceholderText(QStringLiteral("ID References"));
  // The first item added to an empty list becomes current by itself, so the selection is cleared
  // after filling; the placeholder shows only while nothing is selected.
  list->setCurrentIndex(-1);
  return list;
}

}  // namespace

RaceDesignerPage::RaceDesignerPage(moddata::RaceSet raceSet, const RaceDesignerContext& context,
                                   QWidget* parent)
    : QWidget(parent),
      raceNameEdit(Place<RaceNameEdit>(this, DesignOf(raceSet).nameEdit, {28, 3, 241, 21},
                                       QStringLiteral("Race Name"))),
      raceSelector(Place<QComboBox>(this, DesignOf(raceSet).selector, {28, 46, 96, 21})),
      saveButton(BoldButton(this, DesignOf(raceSet).saveButton, {162, 44, 75, 25}, "Save")),
      checkpointGrid(Place<CheckpointGrid>(this, DesignOf(raceSet).grid, {{16, 256}, kGridSize})),
      loadTextButton(
          BoldButton(this, DesignOf(raceSet).loadTextButton, {158, 225, 75, 25}, "Load txt")),
      viewButton(Place<QPushButton>(this, DesignOf(raceSet).viewButton, {239, 225, 62, 25},
                                    QStringLiteral("View"))),
      referenceList(ReferenceList(this, DesignOf(raceSet))),
      statsPanel(Place<RaceStatsPanel>(this, DesignOf(raceSet).stats.groupBox, {292, 3, 229, 207},
                                       DesignOf(raceSet).stats)),
      problemsLine(Place<ProblemsLine>(this, DesignOf(raceSet).problemsLine,
                                       {{16, 256 + kGridSize.height() + 1}, kProblemsLineSize})),
      raceSet_(raceSet),
      context_(context) {
  const RacePageDesign& design = DesignOf(raceSet);
  setObjectName(QString::fromLatin1(design.page));
  // Filled before currentIndexChanged is connected below: the first item becomes current by itself
  // and would otherwise run RaceNumberChange on a half-built page.
  for (int race = 1; race <= moddata::kRacesPerSet; ++race) {
    raceSelector->addItem(QString::fromStdString(moddata::FormatDecimal(race)));
  }

  const std::array<int, 3> captionTops = {78, 121, 170};
  for (std::size_t medal = 0; medal < thresholds.size(); ++medal) {
    Caption(this, design.thresholdCaptions[medal], {28, captionTops[medal]});
    thresholds[medal] = {
        Place<SpinEdit>(this, design.minutesEdits[medal], {28, kRowTops[medal], 45, 21},
                        moddata::kMaxThresholdMinutes),
        Place<SpinEdit>(this, design.secondsEdits[medal], {79, kRowTops[medal], 45, 21},
                        moddata::kMaxThresholdSeconds)};
  }

  Caption(this, "Race Number", {28, 30});
  Caption(this, "Starting Position", {158, 78});
  const char* const axes[] = {"X:", "Y:", "Z:"};
  for (std::size_t axis = 0; axis < startEdits.size(); ++axis) {
    Caption(this, axes[axis], {144, kRowTops[axis] + 3});
    startEdits[axis] = Place<QLineEdit>(this, design.startEdits[axis],
                                        {160, kRowTops[axis], 76, 21}, QStringLiteral("0.0"));
  }

  Caption(this, "Racing Checkpoints", {16, 237});
  Caption(this, "Car #", {316, 233});

  // Made after the threshold boxes and start edits are in their arrays, because both callbacks go
  // through them, and before editing_, which takes a reference to it.
  history = new PageHistory(
      [this] { return Content(); },
      [this](const moddata::RacePageContent& content) { ShowContent(content); }, this);
  addAction(history->undoAction());
  addAction(history->redoAction());
  // A finished edit is a step: a cell's editor closed, an edit or box left.
  connect(checkpointGrid, &QTableWidget::itemChanged, history, &PageHistory::RecordTyping);
  // These signals can also come when nothing was changed; RecordTyping compares with the last
  // recorded content, so they add no empty step.
  for (QLineEdit* edit : startEdits) {
    connect(edit, &QLineEdit::editingFinished, history, &PageHistory::RecordTyping);
  }
  for (const ThresholdRow& row : thresholds) {
    for (SpinEdit* box : {row.minutes, row.seconds}) {
      connect(box, &QAbstractSpinBox::editingFinished, history, &PageHistory::RecordTyping);
    }
  }
  editing_ = new CheckpointEditing(*checkpointGrid, *history, context.dialogs);
  std::array<std::array<QAbstractSpinBox*, 2>, 3> thresholdBoxes{};
  for (std::size_t medal = 0; medal < thresholds.size(); ++medal) {
    thresholdBoxes[medal] = {thresholds[medal].minutes, thresholds[medal].seconds};
  }
  marks = new RaceMarks({*checkpointGrid, startEdits, thresholdBoxes, *problemsLine}, this);
  problemsLine->WhenClicked([this] {
    // A click with no findings must stop here, since front needs a list that is not empty.
    if (marks->Findings().empty()) return;
    const moddata::RaceFinding& first = marks->Findings().front();
    ShowField({first.row, first.first});
  });

  // Typing and every change the page shows: one look once the burst is over,
  // not one for each of the 400 cells a race fills.
  modifiedCheck_.setSingleShot(true);
  // Interval 0 fires when control returns to the event loop, and starting a running timer only
  // restarts it. However many cells change in one go, the check runs once, after the last of them.
  modifiedCheck_.setInterval(0);
  connect(&modifiedCheck_, &QTimer::timeout, this, [this] { context_.showModified(); });
  marksCheck_.setSingleShot(true);
  marksCheck_.setInterval(0);
  connect(&marksCheck_, &QTimer::timeout, this, [this] { marks->Show(Content()); });
  const auto edited = [this] {
    modifiedCheck_.start();
    marksCheck_.start();
  };
  connect(raceNameEdit, &QLineEdit::textChanged, this, edited);
  for (QLineEdit* edit : startEdits) connect(edit, &QLineEdit::textChanged, this, edited);
  connect(checkpointGrid, &QTableWidget::itemChanged, this, edited);
  for (const ThresholdRow& row : thresholds) {
    for (SpinEdit* box : {row.minutes, row.seconds}) {
      connect(box, &QSpinBox::valueChanged, this, edited);
    }
  }

  connect(raceSelector, &QComboBox::currentIndexChanged, this, &RaceDesignerPage::RaceNumberChange);
  connect(statsPanel->resetButton, &QPushButton::clicked, this, &RaceDesignerPage::ResetStatsClick);
  connect(saveButton, &QPushButton::clicked, this, &RaceDesignerPage::SaveClick);
  connect(loadTextButton, &QPushButton::clicked, this, &RaceDesignerPage::LoadTextClick);
}

void RaceDesignerPage::LoadNames() {
  // Only the list changes here; the name edit keeps its text until ShowRaceName runs.
  names = moddata::ReadNamesFile(context_.folder, moddata::NamesFilePath(raceSet_));
}

void RaceDesignerPage::SelectRaceQuietly(int raceIndex) {
  // The blocker holds back the selector's signals until this function returns, so RaceNumberChange
  // does not run. shownRace_ is left alone and changes only in ShowRace.
  const QSignalBlocker quiet(raceSelector);
  raceSelector->setCurrentIndex(raceIndex);
}

void RaceDesignerPage::ShowRaceName() {
  // The converted name is kept as the baseline that ShowsUnsavedChanges compares the edit with. It
  // is taken for the selector's race, so the selector must already stand on the race being shown.
  savedName_ =
      QString::fromStdString(moddata::Windows1252ToUtf8(moddata::NameAt(names, RaceIndex())));
  raceNameEdit->ShowName(savedName_);
}

// Built from shownRace_, because the selector already holds the new pick while the question about
// unsaved changes is open.
QString RaceDesignerPage::ShownRaceName() const {
  return QStringLiteral("%1 race %2")
      .arg(QString::fromLatin1(DesignOf(raceSet_).setName))
      .arg(shownRace_ + 1);
}

void RaceDesignerPage::ClearRaceTables() {
  moddata::ClearRaceTables(context_.tables, raceSet_);
}

void RaceDesignerPage::LoadRaceFiles() {
  moddata::LoadRaceFiles(context_.folder, context_.tables, raceSet_, RaceIndex());
}

// Moves the page to the selector's race: the content from the tables becomes the baseline for
// unsaved changes, then the history puts it into the widgets. The page counts as unchanged only if
// the widgets give back the same values and texts.
void RaceDesignerPage::ShowRace() {
  shownRace_ = RaceIndex();
  savedContent_ = moddata::PageContentOf(context_.tables.Of(raceSet_), shownRace_);
  history->Start(savedContent_);
}

void RaceDesignerPage::ShowStats() {
  statsPanel->Show(moddata::DescribeRaceStats(
      moddata::RecordOfRace(context_.tables.Of(raceSet_).stats, RaceIndex())));
}

void RaceDesignerPage::RaceNumberChange() {
  // Set only when SettleUnsavedChanges returns, so an exception on the way leaves it false and the
  // pick is taken back. With race index 2 shown and 5 picked, Cancel puts the selector back on 2.
  bool settled = false;
  RunGuarded(context_.dialogs, [this, &settled] { settled = SettleUnsavedChanges(); });
  if (!settled) {
    // The race shown stays, with everything typed on it.
    SelectRaceQuietly(shownRace_);
    return;
  }
  RunGuarded(context_.dialogs, [this] {
    // Clearing comes first so that a file that cannot be read does not leave the previous race's
    // values on show as this race's. The content and the name change in separate steps; the
    // modified check is deferred, so it looks only after both.
    ClearRaceTables();
    LoadRaceFiles();  // reports its own failures; the page shows what was read
    ShowRace();
    context_.showStats();
    ShowRaceName();
  });
  // Outside the guarded part, so the window is told even when loading stopped early.
  context_.raceShown();
}

bool RaceDesignerPage::HasUnsavedChanges() {
  // Threshold boxes and the grid's open editor may hold text that Content does not see yet, so it
  // is taken before comparing. The name and start edits are read as text and need no such step.
  TakeTypedThresholds();
  checkpointGrid->TakeEditorText();
  return ShowsUnsavedChanges();
}

bool RaceDesignerPage::ShowsUnsavedChanges() const {
  // The name is compared first, so the whole grid is read only when the name is unchanged.
  return raceNameEdit->text() != savedName_ || Content() != savedContent_;
}

// Save passes on the result of SaveShownRace, so a save that fails keeps the race on the page just
// as Cancel does. Discard changes nothing itself: the caller replaces the content or closes the
// window.
bool RaceDesignerPage::SettleUnsavedChanges() {
  if (!HasUnsavedChanges()) return true;
  const BoxAnswer answer = context_.dialogs.Show(
      {QStringLiteral("Confirm"),
       ShownRaceName() + QStringLiteral(" has changes that are not saved.\r\nSave them first?"),
       BoxIcon::None, BoxButtons::SaveDiscardCancel});
  switch (answer) {
    case BoxAnswer::Save:
      return SaveShownRace();
    case BoxAnswer::Discard:
      return true;
    default:
      return false;
  }
}

void RaceDesignerPage::ResetStatsClick() {
  RunGuarded(context_.dialogs, [this] {
    if (!Confirm(context_.dialogs, QStringLiteral("Reset Stats for this Race?"))) return;
    // Kept in a named variable so that it lives until the file is written at the end of the
    // lambda. Without a turn, neither the tables nor the file are touched.
    const std::optional<WriteTurn> turn =
        KeepCopyFirst(context_.dialogs, context_.folder, "ResetStats",
                      moddata::FilesResetStatsChanges(raceSet_, RaceIndex()));
    if (!turn) return;
    // The record in memory is reset first and the panels refreshed from it; the same
    // ResetRaceStats is then handed over as the change to make to the record in the file.
    moddata::ResetRaceStats(moddata::RecordOfRace(context_.tables.Of(raceSet_).stats, RaceIndex()));
    context_.showStats();
    // Into the file as it is now: the game's results of the other races stay.
    moddata::UpdateRaceStats(context_.folder, context_.tables, raceSet_, RaceIndex(),
                             moddata::ResetRaceStats);
  });
}

void RaceDesignerPage::SaveClick() {
  RunGuarded(context_.dialogs, [this] {
    if (!Confirm(context_.dialogs, QStringLiteral("Save this Race?"))) return;
    (void)SaveShownRace();
  });
}

bool RaceDesignerPage::SaveShownRace() {
  // The race shown, not the selector's: when a pick of race index 5 leads here while index 2 is
  // shown, the page still holds race 2 and must be written there.
  const int k = shownRace_;
  TakeTypedThresholds();
  const moddata::RacePageContent content = Content();
  // Converted whole before the tables take it: a refused Save leaves them as
  // stored, for the commands that write them without asking the page.
  moddata::RaceSetTables race = context_.tables.Of(raceSet_);
  try {
    moddata::CollectRace(content, race, k);
  } catch (const moddata::PageTextError& error) {
    ShowStandardError(context_.dialogs, error.what());
    ShowField(error.field());
    return false;
  }
  // Asked only once the texts have converted, so a refused text leads to no copy. The turn lives
  // to the end of the function and so spans all the writes below.
  const std::optional<WriteTurn> turn = KeepCopyFirst(context_.dialogs, context_.folder, "Save",
                                                      moddata::FilesSaveChanges(raceSet_, k));
  if (!turn) return false;
  context_.tables.Of(raceSet_) = race;
  // The writers return no result here; failures are counted by the reporter. A count of 3 before
  // and 4 after means that something was not written. Nothing is checked between the writes, so a
  // reported failure in one does not hold back the next.
  const std::size_t failuresBefore = context_.reporter.Reported();
  moddata::SaveRaceFiles(context_.folder, context_.tables, raceSet_, k);
  moddata::ExportRaceText(context_.folder, context_.tables, raceSet_, k);
  const QString name = raceNameEdit->text();
  moddata::SetNameAt(names, k, moddata::Utf8ToWindows1252(name.toStdString()));
  moddata::WriteNamesFile(context_.folder, moddata::NamesFilePath(raceSet_), names);
  // A file the game held, or a full disk, kept the changes from reaching it.
  if (context_.reporter.Reported() != failuresBefore) return false;
  // The baselines move only after a save without failures; otherwise the page still counts as
  // unsaved. No widget changes here, so no edit signal would start the check, and it is started by
  // hand to refresh the modified mark.
  savedContent_ = content;
  savedName_ = name;
  modifiedCheck_.start();
  return true;
}

void RaceDesignerPage::LoadTextClick() {
  RunGuarded(context_.dialogs, [this] {
    const int k = RaceIndex();
    Notice(context_.dialogs, QStringLiteral("Remember"),
           QStringLiteral("The file must not have any empty lines.\r\nSee Readme."));
    const QString folder =
        QString::fromStdString(context_.folder.Resolve(moddata::kRaceFolder).string());
    // Read over a copy of the stored race: the import is an unsaved change of
    // the page until Save, and no other command may write it meanwhile.
    moddata::RaceTables imported = context_.tables;
    // When no file is chosen, the copy still equals the stored tables, and the Apply below puts
    // the stored race back on the page in place of unsaved edits.
    if (const auto chosen = context_.dialogs.ChooseTextFile(folder)) {
      const std::filesystem::path file = QFile::encodeName(*chosen).toStdString();
      if (moddata::ImportRaceText(file, imported, raceSet_, k) ==
          moddata::ImportResult::NotOpened) {
        Notice(context_.dialogs, QStringLiteral("Error"), QStringLiteral("File not found.\n"));
      }
    }
    // The whole import is one step, which Undo takes back.
    history->Apply(QStringLiteral("Load txt"), moddata::PageContentOf(imported.Of(raceSet_), k));
  });
}

// A box's value may lag behind the text being typed in it, so callers that need the latest number
// run this before Content.
void RaceDesignerPage::TakeTypedThresholds() {
  for (const ThresholdRow& row : thresholds) {
    row.minutes->TakeTypedValue();
    row.seconds->TakeTypedValue();
  }
}

// Start and checkpoints stay plain text, whether or not they are numbers, so unfinished input
// survives undo and redo; CollectRace converts them on Save.
moddata::RacePageContent RaceDesignerPage::Content() const {
  moddata::RacePageContent content;
  for (std::size_t medal = 0; medal < thresholds.size(); ++medal) {
    content.thresholds[medal] = {thresholds[medal].minutes->value(),
                                 thresholds[medal].seconds->value()};
  }
  for (std::size_t axis = 0; axis < startEdits.size(); ++axis) {
    content.start[axis] = startEdits[axis]->text().toStdString();
  }
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    // Cell takes the column and then the row, both counted from 1, while the array counts from 0:
    // grid row 1 fills checkpoints[0].
    moddata::CheckpointCells& cells = content.checkpoints[static_cast<std::size_t>(row - 1)];
    cells = {checkpointGrid->Cell(1, row).toStdString(), checkpointGrid->Cell(2, row).toStdString(),
             checkpointGrid->Cell(3, row).toStdString(),
             checkpointGrid->Cell(4, row).toStdString()};
  }
  return content;
}

int RaceDesignerPage::PlacementRow() const {
  // A widget remembers which of its children last had the focus even when another window is
  // active, so a click on the map does not lose the choice of the start edits.
  const QWidget* focused = focusWidget();
  if (std::find(startEdits.begin(), startEdits.end(), focused) != startEdits.end()) return 0;
  const int current = checkpointGrid->currentRow();
  return current < 0 ? 0 : current + 1;
}

void RaceDesignerPage::SetPoint(int row, const moddata::WorldPoint& point) {
  std::string x = moddata::FormatCoordinate(static_cast<float>(point.x));
  std::string y = moddata::FormatCoordinate(static_cast<float>(point.y));
  // Starts from what the widgets show, so typing not yet recorded is kept and only X and Y are
  // replaced. Row 5 changes checkpoints[4]; row 0 changes the start.
  moddata::RacePageContent content = history->ShownContent();
  if (row == 0) {
    content.start[0] = std::move(x);
    content.start[1] = std::move(y);
  } else {
    content.checkpoints[static_cast<std::size_t>(row - 1)].x = std::move(x);
    content.checkpoints[static_cast<std::size_t>(row - 1)].y = std::move(y);
  }
  history->Apply(QStringLiteral("Place checkpoint"), content);
}

void RaceDesignerPage::InsertPoint(int row, const moddata::WorldPoint& point) {
  // The row shift, the question and the history step are left to CheckpointEditing, so the map and
  // the grid's own commands follow the same rules.
  editing_->InsertPlace(row, moddata::FormatCoordinate(static_cast<float>(point.x)),
                        moddata::FormatCoordinate(static_cast<float>(point.y)));
}

void RaceDesignerPage::DeleteCheckpoint(int row) {
  editing_->DeleteRowRange(row, row);
}

void RaceDesignerPage::SetMapArea(const moddata::WorldArea& area) {
  marks->SetMapArea(area);
  // A new area changes no widget, so no edit signal would rerun the checks; without this start the
  // findings would stay those of the old area.
  marksCheck_.start();
}

// Columns count from 1 in all three cases and must not be 0, since 1 is subtracted for the index.
// For thresholds the column is the medal, and the minutes box stands for the whole row; {0, 2} is
// the start's Y, and {5, 3} is cell (4, 2) of the grid.
void RaceDesignerPage::ShowField(const moddata::PageField& field) {
  if (field.row == moddata::kThresholdsFindingRow) {
    SpinEdit* box = thresholds[static_cast<std::size_t>(field.column - 1)].minutes;
    box->setFocus();
    box->selectAll();
    return;
  }
  if (field.row == 0) {
    QLineEdit* edit = startEdits[static_cast<std::size_t>(field.column - 1)];
    edit->setFocus();
    edit->selectAll();
    return;
  }
  checkpointGrid->setCurrentCell(field.row - 1, field.column - 1);
  checkpointGrid->scrollToItem(checkpointGrid->item(field.row - 1, field.column - 1));
  checkpointGrid->setFocus();
}

void RaceDesignerPage::GrowGrid(QSize growth) {
  // Growth is added to the designed size, not the current one, so it must be the total growth and
  // repeated calls do not add up. With a growth of 50 in height the grid is 267 high.
  checkpointGrid->resize(kGridSize + growth);
  // bottomLeft lies on the last pixel row inside the grid, so one more pixel puts the line
  // directly below it.
  problemsLine->setGeometry({checkpointGrid->geometry().bottomLeft() + QPoint(0, 1),
                             QSize(checkpointGrid->width(), kProblemsLineSize.height())});
}

void RaceDesignerPage::SelectRowAfter(int row) {
  // Stops at the last row: after row 100 the selection stays on 100. With no current cell the
  // column is -1, which is raised to 0. After the start, the focus must also move, because
  // PlacementRow looks at it before the grid's row.
  const int next = std::min(row + 1, moddata::kCheckpointsPerRace);
  const int column = std::max(checkpointGrid->currentColumn(), 0);
  checkpointGrid->setCurrentCell(next - 1, column);
  checkpointGrid->scrollToItem(checkpointGrid->item(next - 1, column));
  // Placing goes on in the grid, not in the start edits.
  if (row == 0) checkpointGrid->setFocus();
}

void RaceDesignerPage::WhenPlacementRowMoves(QObject* context, const std::function<void()>& moved) {
  // Qt drops the connection when context is destroyed, so moved may use whatever lives as long as
  // context.
  connect(checkpointGrid, &QTableWidget::currentCellChanged, context, moved);
  // A start edit taking the focus makes the start the placement row. Watched
  // on the edits, not the application, whose focus changes go on while the
  // windows are taken down.
  auto* watcher = new FocusInWatcher(moved, context);
  for (QLineEdit* edit : startEdits) edit->installEventFilter(watcher);
}

// Showing a race can call edited hundreds of times in a row, once for each changed cell, so costly
// work in it should be deferred as the page's own checks are.
void RaceDesignerPage::WhenPointsEdited(QObject* context, const std::function<void()>& edited) {
  for (QLineEdit* edit : startEdits) connect(edit, &QLineEdit::textChanged, context, edited);
  connect(checkpointGrid, &QTableWidget::itemChanged, context, edited);
}

// The counterpart of Content, with the same column order, which must stay in step or a shown race
// would count as changed. Each widget signals as it is set, while the page is still part old and
// part new. It is called through the history, whose own flag keeps these signals from being
// recorded as typing.
void RaceDesignerPage::ShowContent(const moddata::RacePageContent& content) {
  for (std::size_t medal = 0; medal < thresholds.size(); ++medal) {
    thresholds[medal].minutes->setValue(content.thresholds[medal].minutes);
    thresholds[medal].seconds->setValue(content.thresholds[medal].seconds);
  }
  for (std::size_t axis = 0; axis < startEdits.size(); ++axis) {
    startEdits[axis]->setText(QString::fromStdString(content.start[axis]));
  }
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    const moddata::CheckpointCells& cells = content.checkpoints[static_cast<std::size_t>(row - 1)];
    checkpointGrid->SetCell(1, row, QString::fromStdString(cells.x));
    checkpointGrid->SetCell(2, row, QString::fromStdString(cells.y));
    checkpointGrid->SetCell(3, row, QString::fromStdString(cells.z));
    checkpointGrid->SetCell(4, row, QString::fromStdString(cells.carId));
  }
}

}  // namespace ui
