/*
 * Edits one race of a set at a time. The race lives in a document that exists from the constructor
 * on, while the controls may be built much later and then follow whichever document is current.
 * Picking a race settles unsaved changes, refills the shared tables from the files and opens a new
 * document. A change to the document refreshes the fields at once, and the race checks and the
 * modified mark when the event loop next runs. Saving goes the other way: typed text into the
 * document, its draft into values, those into the tables and the files, and last the document is
 * marked as saved.
 */
#include "race_designer_page.h"

#include <QAction>
#include <QFile>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>

#include "checkpoint_editing.h"
#include "draft_binding.h"
#include "moddata/files/mod_paths.h"
#include "moddata/files/number_text.h"
#include "moddata/files/windows1252.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_text.h"
#include "moddata/races/race_values.h"
#include "moddata/races/stored_race.h"
#include "moddata/store/command_files.h"
#include "race_file_watch.h"
#include "race_marks.h"
#include "race_page_design.h"
#include "ui/common/focus_in_watcher.h"
#include "ui/common/guard.h"
#include "ui/common/snapshot_guard.h"

namespace ui {
namespace {

constexpr int kChangedBarHeight = 24;

// Controls built into a page already shown show as they would have with the
// page; one hidden on purpose stays hidden.
void ShowNewChildren(QWidget& page) {
  for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
  }
}

}  // namespace

RaceDesignerPage::RaceDesignerPage(moddata::RaceSet raceSet, const RaceDesignerContext& context,
                                   QWidget* parent)
    : QWidget(parent), raceSet_(raceSet), context_(context) {
  setObjectName(QString::fromLatin1(DesignOf(raceSet).page));
  // Over the grid's top, so that no designed control moves while it shows.
  changedBar = new RaceChangedBar(this);
  changedBar->setGeometry(kGridPosition.x(), kGridPosition.y(), kDesignedGridSize.width(),
                          kChangedBarHeight);
  changedBar->WhenReload([this] { RunGuarded(context_.dialogs, [this] { ReloadFromDisk(); }); });
  fileWatch_ = new RaceFileWatch(
      context.folder, raceSet, [this] { LookForChangeOnDisk(); }, this);

  // The page's texts as built, before any race is shown, are the first document.
  moddata::StoredRace built;
  for (std::string& axis : built.page.start) axis = "0.0";
  built.name = "Race Name";
  document_ = new document::RaceDocument(raceSet, 0, built, QString(), this);
  AddHistoryActions();

  // Every change of the race: one look once the burst is over, not one for
  // each of the 400 cells a race fills.
  modifiedCheck_.setSingleShot(true);
  modifiedCheck_.setInterval(0);
  connect(&modifiedCheck_, &QTimer::timeout, this, [this] { context_.showModified(); });
  marksCheck_.setSingleShot(true);
  marksCheck_.setInterval(0);
  connect(&marksCheck_, &QTimer::timeout, this, &RaceDesignerPage::ShowMarks);
}

void RaceDesignerPage::Build() {
  if (IsBuilt()) return;
  // From here on IsBuilt is true, which the calls below rely on: GrowGrid, for one, returns early
  // on a page without controls.
  const RacePageControls& controls =
      controls_.emplace(BuildRacePageControls(*this, DesignOf(raceSet_)));
  // The new controls are siblings created after the bar, so they would be stacked above it.
  changedBar->raise();
  // Looks document_ up at each call, because OpenDocument deletes the old document for every race
  // shown; a reference taken once would dangle after the next pick.
  const CheckpointEditing::CurrentDocument shown = [this]() -> document::RaceDocument& {
    return *document_;
  };
  editing_ = new CheckpointEditing(*controls.checkpointGrid, shown, context_.dialogs);
  std::array<std::array<SpinEdit*, 2>, 3> boxes{};
  std::array<std::array<QAbstractSpinBox*, 2>, 3> markedBoxes{};
  for (std::size_t medal = 0; medal < controls.thresholds.size(); ++medal) {
    boxes[medal] = {controls.thresholds[medal].minutes, controls.thresholds[medal].seconds};
    markedBoxes[medal] = {boxes[medal][0], boxes[medal][1]};
  }
  binding_ = new DraftBinding(
      {*controls.raceNameEdit, boxes, controls.startEdits, *controls.checkpointGrid}, shown, this);
  marks_ = new RaceMarks(
      {*controls.checkpointGrid, controls.startEdits, markedBoxes, *controls.problemsLine}, this);
  marks_->SetMapArea(mapArea_);
  ConnectControls();
  GrowGrid(gridGrowth_);
  ShowNewChildren(*this);
  // The document may have been opened or edited long before the controls existed, so they catch up
  // with it here.
  binding_->Show();
  ShowStats();
  ShowMarks();
}

const RacePageControls& RaceDesignerPage::Controls() {
  Build();
  return *controls_;
}

void RaceDesignerPage::ConnectControls() {
  const RacePageControls& controls = *controls_;
  SelectRaceQuietly(selectedRace_);
  // selectedRace_ moves before the handler runs, because loading goes by RaceIndex. ShownRace
  // still names the old race until a new document is opened.
  connect(controls.raceSelector, &QComboBox::currentIndexChanged, this, [this](int raceIndex) {
    selectedRace_ = raceIndex;
    RaceNumberChange();
  });
  connect(controls.statsPanel->resetButton, &QPushButton::clicked, this,
          &RaceDesignerPage::ResetStatsClick);
  connect(controls.saveButton, &QPushButton::clicked, this, &RaceDesignerPage::SaveClick);
  connect(controls.loadTextButton, &QPushButton::clicked, this, &RaceDesignerPage::LoadTextClick);
  connect(controls.viewButton, &QPushButton::clicked, this, [this] { context_.showMap(); });
  controls.problemsLine->WhenClicked([this] {
    // The findings are those of the last run of the checks, which may have found nothing; front()
    // on an empty list would be undefined.
    if (marks_->Findings().empty()) return;
    const moddata::RaceFinding& first = marks_->Findings().front();
    ShowField({first.row, first.first});
  });
  for (QAction* action : {undo_, redo_}) controls.checkpointGrid->addAction(action);
  // Those who registered before the grid existed are connected now. The QPointer is null for a
  // context that has been destroyed since, and its callback is passed over.
  for (const auto& [context, moved] : placementRowMoved_) {
    if (context) ConnectPlacementRowMoves(context, moved);
  }
}

void RaceDesignerPage::ShowMarks() {
  if (marks_ != nullptr) marks_->Show(Content());
}

void RaceDesignerPage::AddHistoryActions() {
  undo_ = new QAction(QStringLiteral("Undo"), this);
  undo_->setShortcuts(QKeySequence::Undo);
  redo_ = new QAction(QStringLiteral("Redo"), this);
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  for (QAction* action : {undo_, redo_}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setEnabled(false);
    addAction(action);
  }
  connect(undo_, &QAction::triggered, this, &RaceDesignerPage::Undo);
  connect(redo_, &QAction::triggered, this, &RaceDesignerPage::Redo);
}

void RaceDesignerPage::LoadNames() {
  names = moddata::ReadNamesFile(context_.folder, moddata::NamesFilePath(raceSet_));
}

void RaceDesignerPage::SelectRaceQuietly(int raceIndex) {
  selectedRace_ = raceIndex;
  if (!IsBuilt()) return;
  // Without the blocker the selector would signal the change and run RaceNumberChange, so putting
  // the selector back after a cancelled pick would start another pick.
  const QSignalBlocker quiet(controls_->raceSelector);
  controls_->raceSelector->setCurrentIndex(raceIndex);
}

void RaceDesignerPage::PickRace(int raceIndex) {
  if (raceIndex == selectedRace_) return;  // as the selector, which signals only a change
  SelectRaceQuietly(raceIndex);
  RaceNumberChange();
}

void RaceDesignerPage::ShowRaceName() {
  document_->TakeStoredName(moddata::NameAt(names, RaceIndex()));
}

QString RaceDesignerPage::ShownRaceName() const {
  return document_->Title();
}

void RaceDesignerPage::ClearRaceTables() {
  moddata::ClearRaceTables(context_.tables, raceSet_);
}

void RaceDesignerPage::LoadRaceFiles() {
  moddata::LoadRaceFiles(context_.folder, context_.tables, raceSet_, RaceIndex());
}

void RaceDesignerPage::ShowRace() {
  OpenDocument(RaceIndex());
}

void RaceDesignerPage::OpenDocument(int raceIndex) {
  // Owns the old document until this function returns: its name is still read while the new one is
  // made, and its connections end when it is deleted.
  std::unique_ptr<document::RaceDocument> shown(document_);
  // With no line for the race in the names list, the name edit keeps what it shows.
  document_ =
      new document::RaceDocument(raceSet_, raceIndex,
                                 moddata::StoredRaceOf(context_.tables.Of(raceSet_), raceIndex,
                                                       moddata::NameLine(names, raceIndex)),
                                 shown->Draft().name, this);
  document_->WhenChanged(this, [this] {
    if (binding_ != nullptr) binding_->Show();
    modifiedCheck_.start();
    marksCheck_.start();
  });
  // Listeners register with the page, but a document knows only those given to it, so each new one
  // gets the whole list again. The loop at the end calls them once directly, since opening another
  // race counts as an edit for them.
  for (const auto& [context, edited] : raceEdited_) {
    if (context) document_->WhenChanged(context, edited);
  }
  // A fresh history has nothing to undo or redo, and its signals come only when that changes, so
  // the state left by the old document is cleared by hand.
  undo_->setEnabled(false);
  redo_->setEnabled(false);
  connect(&document_->History(), &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
  connect(&document_->History(), &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
  changedBar->hide();
  fileWatch_->Watch(raceIndex);
  // The callbacks above were added after the document was made and heard nothing of its first
  // content, so the first showing is started here.
  if (binding_ != nullptr) binding_->Show();
  modifiedCheck_.start();
  marksCheck_.start();
  for (const auto& [context, edited] : raceEdited_) {
    if (context) edited();
  }
}

void RaceDesignerPage::ShowStats() {
  if (!IsBuilt()) return;  // Build shows them
  controls_->statsPanel->Show(moddata::DescribeRaceStats(
      moddata::RecordOfRace(context_.tables.Of(raceSet_).stats, RaceIndex())));
}

void RaceDesignerPage::RaceNumberChange() {
  // Stays false unless the changes were really settled, so an attempt cut short by an error counts
  // as a refusal.
  bool settled = false;
  RunGuarded(context_.dialogs, [this, &settled] { settled = SettleUnsavedChanges(); });
  // With race 4 shown and 7 picked, a cancel leaves the document at 4, and the selector goes back
  // from 7 to 4.
  if (!settled) {
    // The race shown stays, with everything typed on it.
    SelectRaceQuietly(ShownRace());
    return;
  }
  RunGuarded(context_.dialogs, [this] {
    // The order matters: ShowRace makes the document from the tables and the names list, so both
    // are read before it, and ShowRaceName writes to the current document, so it comes after.
    ClearRaceTables();
    LoadRaceFiles();  // reports its own failures; the page shows what was read
    // The names as they are now: `vantorra` or another panel may have named a race since.
    if (const auto read = ReadNamesQuietly()) names = *read;
    ShowRace();
    context_.showStats();
    ShowRaceName();
  });
  context_.raceShown();
}

std::optional<moddata::NamesList> RaceDesignerPage::ReadNamesQuietly() const {
  try {
    return moddata::ReadNamesFile(context_.folder, moddata::NamesFilePath(raceSet_));
  } catch (const moddata::ModError&) {
    return std::nullopt;  // the list read before still names every race
  }
}

bool RaceDesignerPage::HasUnsavedChanges() {
  // Text still in an editor is not in the document yet, so it must be taken before the comparison.
  // This may itself change the document, which is why the const ShowsUnsavedChanges leaves it out.
  TakeTypedText();
  return document_->IsModified();
}

bool RaceDesignerPage::ShowsUnsavedChanges() const {
  return document_->IsModified();
}

bool RaceDesignerPage::SettleUnsavedChanges() {
  if (!HasUnsavedChanges()) return true;
  const BoxAnswer answer = context_.dialogs.Show(
      {QStringLiteral("Confirm"),
       ShownRaceName() + QStringLiteral(" has changes that are not saved.\r\nSave them first?"),
       BoxIcon::None, BoxButtons::SaveDiscardCancel});
  switch (answer) {
    case BoxAnswer::Save:
      return SaveShownRace();
    // Nothing is rolled back here; the edits stay in the document until the caller replaces it or
    // closes.
    case BoxAnswer::Discard:
      return true;
    default:
      return false;
  }
}

void RaceDesignerPage::ResetStatsClick() {
  RunGuarded(context_.dialogs, [this] {
    if (!Confirm(context_.dialogs, QStringLiteral("Reset Stats for this Race?"))) return;
    // Held to the end of the lambda, so the turn spans both the change to the tables and the write
    // to the file. An empty one ends the command before either.
    const std::optional<WriteTurn> turn =
        KeepCopyFirst(context_.dialogs, context_.reporter, context_.folder, "ResetStats",
                      moddata::FilesResetStatsChanges(raceSet_, RaceIndex()),
                      moddata::KeptRace{raceSet_, RaceIndex()});
    if (!turn) return;
    // The tables are reset first so that the panels show it at once; the same function is then
    // passed on to be applied for the file.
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
  TakeTypedText();
  // The reference outlasts the questions below: a reload chosen in MayOverwriteDisk refills this
  // document and does not replace it.
  document::RaceDocument& race = *document_;
  const int k = race.RaceIndex();
  // One copy serves the conversion, the files and MarkSaved, so what is marked as saved is exactly
  // what was written.
  const document::RaceDraft draft = race.Draft();
  // Converted whole before anything is written: a refused Save leaves the
  // tables and the files as stored.
  moddata::RaceValues values;
  try {
    values = moddata::ValuesToSave(draft.page, race.Stored());
  } catch (const moddata::PageTextError& error) {
    ShowStandardError(context_.dialogs, error.what());
    ShowField(error.field());
    return false;
  }
  if (!MayOverwriteDisk()) return false;
  const std::optional<WriteTurn> turn =
      KeepCopyFirst(context_.dialogs, context_.reporter, context_.folder, "Save",
                    moddata::FilesSaveChanges(raceSet_, k), moddata::KeptRace{raceSet_, k});
  if (!turn) return false;
  moddata::RaceSetTables& tables = context_.tables.Of(raceSet_);
  moddata::PutRaceValues(values, tables, k);
  // The save calls report a failed file to the reporter and their results are not looked at here,
  // so the count is compared afterwards. If it goes from 2 to 3, a write failed, MarkSaved is
  // skipped and the changes still count as unsaved.
  const std::size_t failuresBefore = context_.reporter.Reported();
  moddata::SaveRaceFiles(context_.folder, context_.tables, raceSet_, k);
  moddata::ExportRaceText(context_.folder, context_.tables, raceSet_, k);
  // The draft's name is a QString, which toStdString gives as UTF-8, while the names file takes
  // Windows-1252.
  std::string name = moddata::Utf8ToWindows1252(draft.name.toStdString());
  names = moddata::WriteNameLine(context_.folder, moddata::NamesFilePath(raceSet_), k, name, names);
  // A file the game held, or a full disk, kept the changes from reaching it.
  if (context_.reporter.Reported() != failuresBefore) return false;
  // The new stored state is read back from the tables, not taken from `values`, so it is what the
  // tables hold. The name is moved only now, after its last use.
  race.MarkSaved({moddata::ValuesOfRace(tables, k), draft.page, std::move(name)}, draft);
  changedBar->hide();
  return true;
}

bool RaceDesignerPage::MayOverwriteDisk() {
  const std::optional<moddata::StoredRace> onDisk =
      moddata::ReadStoredRace(context_.folder.root(), raceSet_, ShownRace());
  // The disk is compared with what was last loaded or saved, not with the edits on the page. A
  // race that cannot be read raises no question.
  if (!onDisk || moddata::SameStoredBytes(*onDisk, document_->Stored())) return true;
  const BoxAnswer answer = context_.dialogs.Show(
      {QStringLiteral("Confirm"),
       ShownRaceName() + QStringLiteral(" was changed on disk since it was loaded.\r\n"
                                        "Overwrite it with what the page shows?"),
       BoxIcon::None, BoxButtons::OverwriteReloadCancel});
  // Reload also returns false: the page then has new content, and the Save that asked must not go
  // on.
  if (answer == BoxAnswer::Reload) ReloadFromDisk();
  return answer == BoxAnswer::Overwrite;
}

void RaceDesignerPage::ReloadFromDisk() {
  ClearRaceTables();
  LoadRaceFiles();  // reports its own failures, as a pick does
  if (const auto read = ReadNamesQuietly()) names = *read;
  const int k = ShownRace();
  // Unlike a pick, this keeps the document object, so those listening to it stay connected.
  document_->Reload(
      moddata::StoredRaceOf(context_.tables.Of(raceSet_), k, moddata::NameLine(names, k)));
  context_.showStats();
  changedBar->hide();
}

void RaceDesignerPage::LookForChangeOnDisk() {
  // With changes unsaved, Save asks instead.
  if (document_->IsModified() || changedBar->isVisible()) return;
  const std::optional<moddata::StoredRace> onDisk =
      moddata::ReadStoredRace(context_.folder.root(), raceSet_, ShownRace());
  // Only this race's own stored state counts; a write to the files that leaves it the same brings
  // up no bar.
  if (onDisk && !moddata::SameStoredBytes(*onDisk, document_->Stored())) {
    changedBar->ShowFor(ShownRaceName());
  }
}

void RaceDesignerPage::LoadTextClick() {
  RunGuarded(context_.dialogs, [this] {
    const int k = ShownRace();
    Notice(context_.dialogs, QStringLiteral("Remember"),
           QStringLiteral("The file must not have any empty lines.\r\nSee Readme."));
    const QString folder =
        QString::fromStdString(context_.folder.Resolve(moddata::kRaceFolder).string());
    const auto chosen = context_.dialogs.ChooseTextFile(folder);
    if (!chosen) return;  // nothing picked: the page stays as it is
    // Read over a copy of the stored race: the import is an unsaved change of
    // the page until Save, and no other command may write it meanwhile.
    moddata::RaceTables imported = context_.tables;
    const std::filesystem::path file = QFile::encodeName(*chosen).toStdString();
    // When the file does not open, the notice is shown and the copy still holds the stored race,
    // which the step below then puts on the page.
    if (moddata::ImportRaceText(file, imported, raceSet_, k) == moddata::ImportResult::NotOpened) {
      Notice(context_.dialogs, QStringLiteral("Error"), QStringLiteral("File not found.\n"));
    }
    // The whole import is one step, which Undo takes back.
    document_->Apply(QStringLiteral("Load txt"), moddata::PageContentOf(imported.Of(raceSet_), k));
  });
}

void RaceDesignerPage::RestoreDraft(const document::RaceDraft& draft) {
  document_->Apply(QStringLiteral("Recovered"), draft);
}

void RaceDesignerPage::Undo() {
  // A number still being typed is taken first, so that Undo starts from what the boxes show and
  // not from an older state.
  TakeTypedThresholds();
  document_->Undo();
}

void RaceDesignerPage::Redo() {
  document_->Redo();
}

void RaceDesignerPage::TakeTypedText() {
  if (!IsBuilt()) return;  // nothing can have been typed
  TakeTypedThresholds();
  controls_->checkpointGrid->TakeEditorText();
}

void RaceDesignerPage::TakeTypedThresholds() {
  if (!IsBuilt()) return;
  for (const RacePageControls::ThresholdRow& row : controls_->thresholds) {
    row.minutes->TakeTypedValue();
    row.seconds->TakeTypedValue();
  }
}

int RaceDesignerPage::PlacementRow() const {
  if (!IsBuilt()) return 0;
  const auto& startEdits = controls_->startEdits;
  // The page's focusWidget remembers the last child that had the focus, even while another window,
  // such as the map, is active.
  const QWidget* focused = focusWidget();
  if (std::find(startEdits.begin(), startEdits.end(), focused) != startEdits.end()) return 0;
  const int current = controls_->checkpointGrid->currentRow();
  // Grid rows count from 0 and placement rows from 1, as 0 is the start: current row 4 gives 5,
  // and -1, no current row, gives 0.
  return current < 0 ? 0 : current + 1;
}

void RaceDesignerPage::SetPoint(int row, const moddata::WorldPoint& point) {
  // Changes a copy and applies it whole, so X and Y make one step. No controls are needed, so this
  // works on a page not yet built.
  moddata::RacePageContent content = Content();
  moddata::PlacePoint(content, row, moddata::FormatCoordinate(static_cast<float>(point.x)),
                      moddata::FormatCoordinate(static_cast<float>(point.y)));
  document_->Apply(QStringLiteral("Place checkpoint"), content);
}

void RaceDesignerPage::InsertPoint(int row, const moddata::WorldPoint& point) {
  // editing_ exists only once the page is built, so a request from the map may have to build it
  // first.
  Build();
  editing_->InsertPlace(row, moddata::FormatCoordinate(static_cast<float>(point.x)),
                        moddata::FormatCoordinate(static_cast<float>(point.y)));
}

void RaceDesignerPage::DeleteCheckpoint(int row) {
  Build();
  editing_->DeleteRowRange(row, row);
}

void RaceDesignerPage::SetMapArea(const moddata::WorldArea& area) {
  // Kept for Build, which passes it on if the area is known before the checks exist.
  mapArea_ = area;
  if (marks_ != nullptr) marks_->SetMapArea(area);
  marksCheck_.start();
}

// A field's row picks the kind of control: the thresholds row, 0 for the start edits, or a grid
// row from 1. Columns count from 1 in each kind, so row 5, column 2 is grid cell 4, 1. A threshold
// finding goes to the medal's minutes box.
void RaceDesignerPage::ShowField(const moddata::PageField& field) {
  const RacePageControls& controls = Controls();
  if (field.row == moddata::kThresholdsFindingRow) {
    SpinEdit* box = controls.thresholds[static_cast<std::size_t>(field.column - 1)].minutes;
    box->setFocus();
    box->selectAll();
    return;
  }
  if (field.row == 0) {
    QLineEdit* edit = controls.startEdits[static_cast<std::size_t>(field.column - 1)];
    edit->setFocus();
    edit->selectAll();
    return;
  }
  CheckpointGrid& grid = *controls.checkpointGrid;
  grid.setCurrentCell(field.row - 1, field.column - 1);
  grid.scrollToItem(grid.item(field.row - 1, field.column - 1));
  grid.setFocus();
}

void RaceDesignerPage::GrowGrid(QSize growth) {
  gridGrowth_ = growth;
  if (!IsBuilt()) return;  // Build grows it
  // The growth is the total beyond the designed size, not an addition to the last one, so
  // repeating a call changes nothing. The problems line is placed after the grid has its new size.
  controls_->checkpointGrid->resize(kDesignedGridSize + growth);
  PlaceProblemsLine(*controls_);
}

void RaceDesignerPage::SelectRowAfter(int row) {
  CheckpointGrid& grid = *Controls().checkpointGrid;
  // Row 0, the start, leads to row 1, which is grid index 0; the last row stays on itself instead
  // of running off the grid.
  const int next = std::min(row + 1, moddata::kCheckpointsPerRace);
  const int column = std::max(grid.currentColumn(), 0);
  grid.setCurrentCell(next - 1, column);
  grid.scrollToItem(grid.item(next - 1, column));
  // Placing goes on in the grid, not in the start edits.
  if (row == 0) grid.setFocus();
}

void RaceDesignerPage::WhenPlacementRowMoves(QObject* context, const std::function<void()>& moved) {
  placementRowMoved_.emplace_back(context, moved);
  if (IsBuilt()) ConnectPlacementRowMoves(context, moved);
}

void RaceDesignerPage::ConnectPlacementRowMoves(QObject* context,
                                                const std::function<void()>& moved) {
  // This also signals a move within one row, so `moved` may run though the placement row is the
  // same.
  connect(controls_->checkpointGrid, &QTableWidget::currentCellChanged, context, moved);
  // A start edit taking the focus makes the start the placement row. Watched
  // on the edits, not the application, whose focus changes go on while the
  // windows are taken down.
  auto* watcher = new FocusInWatcher(moved, context);
  for (QLineEdit* edit : controls_->startEdits) edit->installEventFilter(watcher);
}

void RaceDesignerPage::WhenRaceEdited(QObject* context, const std::function<void()>& edited) {
  // Stored for the documents still to come and hooked to the present one; `edited` is not called
  // until something changes.
  raceEdited_.emplace_back(context, edited);
  document_->WhenChanged(context, edited);
}

}  // namespace ui
