#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "checkpoint_grid.h"
#include "document/race_document.h"
#include "moddata/races/checkpoint_edits.h"
#include "ui/common/dialogs.h"

class QAction;

namespace ui {

// What a table editor offers on a designer page's checkpoint grid, from its
// context menu and the usual keys: copy, cut, paste and clear blocks of cells
// as tab-separated text, fill down, insert and delete checkpoints, reverse the route,
// and undo and redo, which the page adds. Every change is one step of the
// history of the race the page shows.
class CheckpointEditing : public QObject {
 public:
  // `document` answers the race the page shows now.
  using CurrentDocument = std::function<document::RaceDocument&()>;
  CheckpointEditing(CheckpointGrid& grid, CurrentDocument document, Dialogs& dialogs);

  void Copy();
  void Cut();
  void Paste();
  void Clear();
  // The first selected row down the selection: its Z and car id when whole
  // rows are selected, the selected columns of a block of cells.
  void FillDown();
  // An empty row above the current one; asks first when row 100, which falls
  // off the end, is used.
  void InsertRow();
  // A row at `row` holding a place's X and Y texts, the Z and car id of the
  // row it pushes down; asks first as InsertRow does.
  void InsertPlace(int row, std::string x, std::string y);
  // The selected rows, or the current one.
  void DeleteRows();
  void DeleteRowRange(int firstRow, int lastRow);
  void ReverseRoute();

 private:
  QAction* AddAction(const QString& text, const QList<QKeySequence>& keys,
                     void (CheckpointEditing::*run)());
  void AddSeparator();
  // The selected block, or the current cell; none when there is neither.
  std::optional<moddata::CellBlock> Selection() const;
  void Select(const moddata::CellBlock& block);
  // Empties the selected cells as one step named `what`.
  void ClearSelection(const QString& what);
  // Whether inserting a row may go on: asks when row 100, which falls off the
  // end, is used.
  bool MayDropRow100(const moddata::RacePageContent& page);

  CheckpointGrid& grid_;
  CurrentDocument document_;
  Dialogs& dialogs_;
};

}  // namespace ui
