#pragma once

#include <QLineEdit>
#include <QObject>
#include <array>

#include "checkpoint_editing.h"
#include "checkpoint_grid.h"
#include "document/race_document.h"
#include "race_name_edit.h"
#include "spin_edit.h"

namespace ui {

// The fields of a designer page that show a race's draft.
struct DraftFields {
  RaceNameEdit& name;
  std::array<std::array<SpinEdit*, 2>, 3> thresholds;  // minutes, seconds by Medal
  std::array<QLineEdit*, 3> start;                     // X, Y, Z
  CheckpointGrid& grid;
};

// Ties a page's fields to the document of the race it shows: Show puts the
// draft into them, and whatever is typed into one goes back as a step of the
// document, one per field until it is left. The fields' own undo keys are the
// document's (HistoryKeys).
class DraftBinding : public QObject {
 public:
  DraftBinding(const DraftFields& fields, CheckpointEditing::CurrentDocument document,
               QObject* parent);

  // The document's draft into the fields, leaving alone what a field already
  // shows, so the one typed in keeps its cursor.
  void Show();

 private:
  void ConnectTextFields();
  void ConnectThresholds();
  void ConnectGrid();
  // Typing, unless the binding itself writes the fields.
  void Type(const document::TypedField& field, const document::RaceDraft& draft);

  DraftFields fields_;
  CheckpointEditing::CurrentDocument document_;
  bool showing_ = false;
};

}  // namespace ui
