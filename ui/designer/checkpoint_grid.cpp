/*
 * Shows a race's checkpoints as a QTableWidget whose headers and corner button play the part of
 * row 0 and column 0. The constructor creates every header and cell item, which Cell and SetCell
 * then use without a check. Each cell editor that opens is watched by the grid's event filter,
 * which notes Enter for closeEditor and decides whether a shortcut key goes to the editor or to
 * the grid's actions.
 */
#include "checkpoint_grid.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <utility>

#include "moddata/files/number_text.h"
#include "moddata/races/text_table.h"
#include "ui/common/look.h"

namespace ui {
namespace {

constexpr int kColumnWidth = 96;
constexpr int kRowHeight = 24;

}  // namespace

CheckpointGrid::CheckpointGrid(QWidget* parent)
    : QTableWidget(parent), corner_(findChild<QAbstractButton*>()) {
  // The font and the fixed section sizes come before the rows, so the 100
  // rows are laid out once, at their final size, rather than measured again
  // for each change.
  setFont(DesignedFont(12));
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
  }
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setFixedHeight(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setFixedWidth(kColumnWidth);
  // The fixed column and row live in the headers, so the table itself has 4 columns and 100 rows.
  setColumnCount(kColumns - 1);
  setRowCount(kRows - 1);
  // Setting labels, even empty ones, makes Qt create the header items. Without them SetCell would
  // follow a null pointer when WriteHeadings runs.
  setHorizontalHeaderLabels(QStringList(kColumns - 1, QString()));
  setVerticalHeaderLabels(QStringList(kRows - 1, QString()));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  // A QTableWidget has no item for a cell until one is set, and Cell and SetCell expect one
  // everywhere.
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column)
      setItem(row, column, new QTableWidgetItem);
  }
  corner_->installEventFilter(this);
  WriteHeadings();
}

// The base class closes the editor first, so the move starts from a grid that is no longer
// editing. The flag is cleared on each close, so an Enter counts for one move only.
void CheckpointGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableWidget::closeEditor(editor, hint);
  if (std::exchange(enterPressed_, false)) MoveDown();
}

void CheckpointGrid::keyPressEvent(QKeyEvent* event) {
  // While a cell is being edited, Enter is left to the editor and closeEditor makes the move;
  // handling it here as well could move two rows.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      state() != QAbstractItemView::EditingState) {
    MoveDown();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void CheckpointGrid::MoveDown() {
  // Does nothing without a current cell or on the last row: Enter in checkpoint 100 stays there.
  if (currentRow() < 0 || currentRow() + 1 >= rowCount()) return;
  setCurrentCell(currentRow() + 1, currentColumn());
}

QString CheckpointGrid::Cell(int column, int row) const {
  if (row == 0 && column == 0) return corner_->text();
  if (row == 0) return horizontalHeaderItem(column - 1)->text();
  if (column == 0) return verticalHeaderItem(row - 1)->text();
  // Data cells are stored without the fixed row and column, so Cell(2, 5) reads item(4, 1), the Y
  // of checkpoint 5.
  return item(row - 1, column - 1)->text();
}

void CheckpointGrid::SetCell(int column, int row, const QString& text) {
  if (row == 0 && column == 0) {
    corner_->setText(text);
    corner_->update();
  } else if (row == 0) {
    horizontalHeaderItem(column - 1)->setText(text);
  } else if (column == 0) {
    verticalHeaderItem(row - 1)->setText(text);
  } else {
    item(row - 1, column - 1)->setText(text);
  }
}

void CheckpointGrid::TakeEditorText() {
  // Commits the text but leaves the editor open. The changed item emits itemChanged, just as
  // leaving the cell would; with no open editor nothing happens.
  if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
}

void CheckpointGrid::WriteHeadings() {
  const char* const headings[kColumns] = {"Check Points", "   X", "   Y", "   Z", "  Car ID"};
  for (int column = 0; column < kColumns; ++column) {
    SetCell(column, 0, QString::fromLatin1(headings[column]));
  }
  for (int row = 1; row < kRows; ++row) {
    SetCell(0, row, QString::fromStdString("  " + moddata::FormatDecimal(row)));
  }
}

// Qt's corner button draws an empty header section; the grid's corner heading
// is drawn over it the way the other headings are drawn.
bool CheckpointGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    PaintCorner();
    return true;
  }
  if (auto* editor = qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Only noted here: the event still goes on, so that the delegate commits the text and closes
      // the editor.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) enterPressed_ = true;
    }
    // Not accepted, the key goes on to the grid's own shortcuts.
    if (event->type() == QEvent::ShortcutOverride &&
        KeyBelongsToGrid(*static_cast<QKeyEvent*>(event), *editor)) {
      return true;
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

// An open cell editor keeps the text keys for its own text, unless the user
// means the grid: a block of cells selected, a block of text or a point to paste, or
// nothing of the editor's own to undo.
bool CheckpointGrid::KeyBelongsToGrid(const QKeyEvent& key, const QLineEdit& editor) const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  // More than one cell selected, such as 2 rows by 1 column. A single selected cell is the one
  // being edited, so its keys stay with the editor.
  const bool block =
      ranges.size() > 1 ||
      (ranges.size() == 1 && ranges.front().rowCount() * ranges.front().columnCount() > 1);
  if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut) ||
      key.matches(QKeySequence::Delete)) {
    return block;
  }
  if (key.matches(QKeySequence::Paste)) {
    // Text with a tab or a line break spreads over several cells, so the grid takes it. A lone
    // number goes into the editor at its cursor, unless a block is selected.
    const QString text = QGuiApplication::clipboard()->text();
    return block || text.contains(u'\t') || text.contains(u'\n') ||
           moddata::IsPointText(text.toStdString());
  }
  if (key.matches(QKeySequence::Undo)) return !editor.isUndoAvailable();
  // Ctrl+Y is tested apart because the platform's own redo keys may not include it.
  if (key.matches(QKeySequence::Redo) ||
      key.keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
    return !editor.isRedoAvailable();
  }
  return false;
}

bool CheckpointGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opened = QTableWidget::edit(index, trigger, event);
  if (opened) {
    // During editing indexWidget returns the cell's editor. Qt runs the filter installed last
    // first, so the grid sees a key before the delegate does; installing it again on the same
    // editor does not make it run twice.
    if (QWidget* editor = indexWidget(index)) editor->installEventFilter(this);
  }
  return opened;
}

void CheckpointGrid::PaintCorner() {
  QStyleOptionHeader option;
  // Takes the palette, font and state from the button, so the corner follows the grid's look,
  // enabled or disabled.
  option.initFrom(corner_);
  option.rect = corner_->rect();
  option.text = corner_->text();
  option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.position = QStyleOptionHeader::OnlyOneSection;
  QStylePainter painter(corner_);
  painter.drawControl(QStyle::CE_Header, option);
}

}  // namespace ui
