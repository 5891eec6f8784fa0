#pragma once

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTableWidget>

namespace ui {

// A string grid of 5 columns and 101 rows with one fixed row and one fixed
// column, addressed as (column, row) with the fixed ones at 0. The fixed row and
// column are Qt's headers, so they stay in view while the checkpoints scroll
// and cannot be edited; their corner cell is the table's corner button. The grid
// writes its headings and row numbers itself; the data cells start empty.
class CheckpointGrid : public QTableWidget {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 101;

  explicit CheckpointGrid(QWidget* parent);

  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  // The open cell editor's text into its cell, as leaving the cell would put it.
  void TakeEditorText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter moves to the cell below, as in a spreadsheet: after an edit it ends
  // and without one.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Watches each cell editor it opens, for Enter and for the grid's keys.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  void MoveDown();
  bool KeyBelongsToGrid(const QKeyEvent& key, const QLineEdit& editor) const;
  // The headings of row 0 and the row numbers of column 0.
  void WriteHeadings();
  void PaintCorner();

  QAbstractButton* corner_;
  bool enterPressed_ = false;  // the open editor is being closed by Enter
};

}  // namespace ui
