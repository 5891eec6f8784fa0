/*
 * Ties a designer page's fields to the draft of the race it shows, in both directions. A change in
 * a field copies the draft, alters one value and passes it to the document together with a key
 * naming the field; the end of editing closes that run of typing. Show goes the other way and
 * writes the draft into the fields. The flag showing_ is shared by both, so that what Show writes
 * does not come back as typing.
 */
#include "draft_binding.h"

#include <string>
#include <utility>

#include "ui/common/history_keys.h"

namespace ui {
namespace {

using Field = document::TypedField;

}  // namespace

DraftBinding::DraftBinding(const DraftFields& fields, CheckpointEditing::CurrentDocument document,
                           QObject* parent)
    : QObject(parent), fields_(fields), document_(std::move(document)) {
  ConnectTextFields();
  ConnectThresholds();
  ConnectGrid();
  // A field's own undo would be a change of its own: the race's history takes the keys.
  auto* keys = new HistoryKeys(this);
  // One filter serves all these fields. The grid gets none, because CheckpointGrid decides itself
  // which keys its open editor keeps.
  fields_.name.installEventFilter(keys);
  for (QLineEdit* edit : fields_.start) edit->installEventFilter(keys);
  for (const auto& row : fields_.thresholds) {
    for (SpinEdit* box : row) box->installEventFilter(keys);
  }
}

void DraftBinding::ConnectTextFields() {
  const auto endTyping = [this] { document_().EndTyping(); };
  connect(&fields_.name, &QLineEdit::textChanged, this, [this](const QString& text) {
    document::RaceDraft draft = document_().Draft();
    draft.name = text;
    Type({Field::Kind::Name, {}, 0}, draft);
  });
  connect(&fields_.name, &QLineEdit::editingFinished, this, endTyping);
  for (std::size_t axis = 0; axis < fields_.start.size(); ++axis) {
    connect(fields_.start[axis], &QLineEdit::textChanged, this, [this, axis](const QString& text) {
      document::RaceDraft draft = document_().Draft();
      draft.page.start[axis] = text.toStdString();
      // The start position is keyed as row 0, which no checkpoint uses since those begin at row 1.
      // The third start field thus has the key {0, 3}.
      Type({Field::Kind::Text, {0, static_cast<int>(axis) + 1}, 0}, draft);
    });
    connect(fields_.start[axis], &QLineEdit::editingFinished, this, endTyping);
  }
}

void DraftBinding::ConnectThresholds() {
  for (std::size_t medal = 0; medal < fields_.thresholds.size(); ++medal) {
    // Part 0 is the minutes box and part 1 the seconds box, the same order as in Show.
    for (std::size_t part = 0; part < 2; ++part) {
      SpinEdit* box = fields_.thresholds[medal][part];
      connect(box, &QSpinBox::valueChanged, this, [this, medal, part](int value) {
        document::RaceDraft draft = document_().Draft();
        moddata::ThresholdTime& time = draft.page.thresholds[medal];
        (part == 0 ? time.minutes : time.seconds) = value;
        Type({part == 0 ? Field::Kind::ThresholdMinutes : Field::Kind::ThresholdSeconds,
              {},
              static_cast<int>(medal)},
             draft);
      });
      connect(box, &QAbstractSpinBox::editingFinished, this, [this] { document_().EndTyping(); });
    }
  }
}

void DraftBinding::ConnectGrid() {
  // A cell's editor closed: its typing is one step.
  connect(&fields_.grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // From Qt's count to the grid's, where the headers are row and column 0: item (4, 1) becomes
    // row 5, column 2, and so changes y of checkpoints[4].
    const int row = item->row() + 1;
    const int column = item->column() + 1;
    // Must come before EndTyping below, which Type's own check does not cover. It also spares a
    // copy of the draft for each cell that Show writes.
    if (showing_ || row < 1 || column < 1) return;
    document::RaceDraft draft = document_().Draft();
    moddata::CheckpointCells& cells = draft.page.checkpoints[static_cast<std::size_t>(row - 1)];
    // In the order of the grid's columns 1 to 4; Show lists the same members in the same order,
    // and the two must agree.
    std::string* cell[] = {&cells.x, &cells.y, &cells.z, &cells.carId};
    *cell[column - 1] = item->text().toStdString();
    Type({Field::Kind::Text, {row, column}, 0}, draft);
    document_().EndTyping();
  });
}

// Setting a field from code emits the same change signals as typing does, so changes made during
// Show are dropped here.
void DraftBinding::Type(const Field& field, const document::RaceDraft& draft) {
  if (!showing_) document_().Type(field, draft);
}

void DraftBinding::Show() {
  // Every way out of Show has to clear this flag again; left set, it would make the page ignore
  // all further typing.
  showing_ = true;
  const document::RaceDraft& draft = document_().Draft();
  if (fields_.name.text() != draft.name) fields_.name.ShowName(draft.name);
  for (std::size_t medal = 0; medal < fields_.thresholds.size(); ++medal) {
    const moddata::ThresholdTime& time = draft.page.thresholds[medal];
    const int parts[] = {time.minutes, time.seconds};
    for (std::size_t part = 0; part < 2; ++part) {
      SpinEdit* box = fields_.thresholds[medal][part];
      if (box->value() != parts[part]) box->setValue(parts[part]);
    }
  }
  for (std::size_t axis = 0; axis < fields_.start.size(); ++axis) {
    const QString text = QString::fromStdString(draft.page.start[axis]);
    // Only a differing text is written, because setText moves the cursor to the end and clears the
    // field's selection.
    if (fields_.start[axis]->text() != text) fields_.start[axis]->setText(text);
  }
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    const moddata::CheckpointCells& cells =
        draft.page.checkpoints[static_cast<std::size_t>(row - 1)];
    const std::string* texts[] = {&cells.x, &cells.y, &cells.z, &cells.carId};
    for (int column = 1; column <= 4; ++column) {
      const QString text = QString::fromStdString(*texts[column - 1]);
      // The same test keeps unchanged cells from emitting itemChanged and being repainted.
      if (fields_.grid.Cell(column, row) != text) fields_.grid.SetCell(column, row, text);
    }
  }
  showing_ = false;
}

}  // namespace ui
