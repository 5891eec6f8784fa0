/*
 * Turns the grid's menu entries and shortcuts into edits of the race that the page shows. An edit
 * reads the selection as a block counted from 1, changes a copy of the page's content with a
 * moddata function, and gives the copy to the document's Apply under the name of the step. The
 * document is asked for anew through the callback each time, so no race is remembered here. Edits
 * that move the selection do so after Apply.
 */
#include "checkpoint_editing.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <utility>

namespace ui {

CheckpointEditing::CheckpointEditing(CheckpointGrid& grid, CurrentDocument document,
                                     Dialogs& dialogs)
    : QObject(&grid), grid_(grid), document_(std::move(document)), dialogs_(dialogs) {
  // With this policy Qt builds the context menu from the grid's own actions, so the order of the
  // calls below is the order of the menu.
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
  AddAction(QStringLiteral("Cut"), QKeySequence::keyBindings(QKeySequence::Cut),
            &CheckpointEditing::Cut);
  AddAction(QStringLiteral("Copy"), QKeySequence::keyBindings(QKeySequence::Copy),
            &CheckpointEditing::Copy);
  AddAction(QStringLiteral("Paste"), QKeySequence::keyBindings(QKeySequence::Paste),
            &CheckpointEditing::Paste);
  // Ctrl+D, which the desktop may count among the keys of Delete, fills down
  // here, as in spreadsheets.
  const QKeySequence fillDown(Qt::CTRL | Qt::Key_D);
  QList<QKeySequence> clearKeys = QKeySequence::keyBindings(QKeySequence::Delete);
  // If Ctrl+D stayed in both lists, Qt would find the shortcut ambiguous and trigger neither
  // action.
  clearKeys.removeAll(fillDown);
  AddAction(QStringLiteral("Clear"), clearKeys, &CheckpointEditing::Clear);
  AddAction(QStringLiteral("Fill down"), {fillDown}, &CheckpointEditing::FillDown);
  AddSeparator();
  AddAction(QStringLiteral("Insert checkpoint"),
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            &CheckpointEditing::InsertRow);
  AddAction(QStringLiteral("Delete checkpoints"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
            &CheckpointEditing::DeleteRows);
  AddAction(QStringLiteral("Reverse route"), {}, &CheckpointEditing::ReverseRoute);
  AddSeparator();
}

QAction* CheckpointEditing::AddAction(const QString& text, const QList<QKeySequence>& keys,
                                      void (CheckpointEditing::*run)()) {
  auto* action = new QAction(text, this);
  action->setShortcuts(keys);
  // Also while a cell's editor is open; it keeps the keys it needs itself
  // (CheckpointGrid::KeyBelongsToGrid).
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(action, &QAction::triggered, this, run);
  // Adding the action to the grid both puts it in the menu and makes its shortcut work there; this
  // object stays its owner.
  grid_.addAction(action);
  return action;
}

void CheckpointEditing::AddSeparator() {
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  grid_.addAction(separator);
}

// Qt counts data cells from 0 and the moddata functions from 1, so each bound gains 1: Qt rows 0
// to 2 in column 1 become the block {1, 2, 3, 2}.
std::optional<moddata::CellBlock> CheckpointEditing::Selection() const {
  const QList<QTableWidgetSelectionRange> ranges = grid_.selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& range = ranges.front();
    return moddata::CellBlock{range.topRow() + 1, range.leftColumn() + 1, range.bottomRow() + 1,
                              range.rightColumn() + 1};
  }
  // With nothing selected the current cell stands in as a block of one. A current row of -1 means
  // there is no cell to work on.
  if (grid_.currentRow() < 0) return std::nullopt;
  const int row = grid_.currentRow() + 1;
  const int column = std::max(grid_.currentColumn(), 0) + 1;
  return moddata::CellBlock{row, column, row, column};
}

// The reverse of Selection. The current cell is set first because setting it changes the selection
// too; done last, it would replace the range with a single cell.
void CheckpointEditing::Select(const moddata::CellBlock& block) {
  grid_.setCurrentCell(block.firstRow - 1, block.firstColumn - 1);
  grid_.clearSelection();
  grid_.setRangeSelected(
      {block.firstRow - 1, block.firstColumn - 1, block.lastRow - 1, block.lastColumn - 1}, true);
}

void CheckpointEditing::Copy() {
  const std::optional<moddata::CellBlock> block = Selection();
  if (!block) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(
      moddata::FormatTable(moddata::CopyCells(document_().Content(), *block))));
}

// Copying leaves the document alone, so a cut is one step of the history. With no selection both
// halves do nothing, and the clipboard keeps its text.
void CheckpointEditing::Cut() {
  Copy();
  ClearSelection(QStringLiteral("Cut"));
}

// Only the top left cell of the selection counts: the text is laid out from there, and the block
// that was really written is selected afterwards. When PasteCells reports no block, no step is
// made.
void CheckpointEditing::Paste() {
  const std::optional<moddata::CellBlock> at = Selection();
  if (!at) return;
  moddata::RacePageContent page = document_().Content();
  const std::optional<moddata::CellBlock> written =
      moddata::PasteCells(page, at->firstRow, at->firstColumn,
                          moddata::ParseTable(QGuiApplication::clipboard()->text().toStdString()));
  if (!written) return;
  document_().Apply(QStringLiteral("Paste"), page);
  Select(*written);
}

void CheckpointEditing::Clear() {
  ClearSelection(QStringLiteral("Clear"));
}

void CheckpointEditing::FillDown() {
  const std::optional<moddata::CellBlock> block = Selection();
  if (!block) return;
  moddata::RacePageContent page = document_().Content();
  moddata::FillDown(page, *block);
  document_().Apply(QStringLiteral("Fill down"), page);
}

void CheckpointEditing::ClearSelection(const QString& what) {
  const std::optional<moddata::CellBlock> block = Selection();
  if (!block) return;
  moddata::RacePageContent page = document_().Content();
  moddata::ClearCells(page, *block);
  document_().Apply(what, page);
}

void CheckpointEditing::InsertRow() {
  const std::optional<moddata::CellBlock> at = Selection();
  if (!at) return;
  moddata::RacePageContent page = document_().Content();
  // Asked while the copy is still unchanged, since the question is about the row 100 that the
  // insertion would push out. Answering No leaves document and selection as they were.
  if (!MayDropRow100(page)) return;
  moddata::InsertCheckpoint(page, at->firstRow);
  document_().Apply(QStringLiteral("Insert checkpoint"), page);
  Select({at->firstRow, 1, at->firstRow, 1});
}

// Takes its row from the caller, counted from 1, and not from the selection; otherwise it goes the
// same way as InsertRow.
void CheckpointEditing::InsertPlace(int row, std::string x, std::string y) {
  moddata::RacePageContent page = document_().Content();
  if (!MayDropRow100(page)) return;
  moddata::InsertPlace(page, row, std::move(x), std::move(y));
  document_().Apply(QStringLiteral("Insert checkpoint"), page);
  Select({row, 1, row, 1});
}

// The box is shown only when the last row is used. Its text spells out row 100 while the test uses
// kCheckpointsPerRace, so the two must change together.
bool CheckpointEditing::MayDropRow100(const moddata::RacePageContent& page) {
  return !moddata::RowIsUsed(page, moddata::kCheckpointsPerRace) ||
         Confirm(dialogs_, QStringLiteral("Row 100 holds a checkpoint, which inserting a row "
                                          "drops.\r\nInsert a row all the same?"));
}

void CheckpointEditing::DeleteRows() {
  const std::optional<moddata::CellBlock> block = Selection();
  if (!block) return;
  // Only the rows of the block count: a selection of one cell in each of rows 3 to 5 deletes those
  // three checkpoints whole.
  DeleteRowRange(block->firstRow, block->lastRow);
}

void CheckpointEditing::DeleteRowRange(int firstRow, int lastRow) {
  moddata::RacePageContent page = document_().Content();
  moddata::DeleteCheckpoints(page, firstRow, lastRow);
  document_().Apply(QStringLiteral("Delete checkpoints"), page);
  Select({firstRow, 1, firstRow, 1});
}

// Works on the whole race, so it needs no selection and leaves the present one alone.
void CheckpointEditing::ReverseRoute() {
  moddata::RacePageContent page = document_().Content();
  moddata::ReverseRoute(page);
  document_().Apply(QStringLiteral("Reverse route"), page);
}

}  // namespace ui
