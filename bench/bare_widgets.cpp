/*
 * Bare Qt widgets that take the same texts, places and ticks as the panel's own, so a benchmark
 * can time the toolkit alone. CellTextsOf and StatesOf copy what the panel shows, and the Bare
 * classes replay it.
 */
#include "bare_widgets.h"

#include "moddata/races/race_page_content.h"

namespace bench {
namespace {

constexpr int kGridRows = moddata::kCheckpointsPerRace;
constexpr int kGridColumns = ui::CheckpointGrid::kColumns - 1;

}  // namespace

// The grid's cells count from 1 here, the list's from 0: column 3 of row 2 lands at index 6.
CellTexts CellTextsOf(const ui::CheckpointGrid& grid) {
  CellTexts texts;
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) texts.push_back(grid.Cell(column, row));
  }
  return texts;
}

// Each cell gets its item now, because item() returns null for a cell never set and the other
// methods use it unchecked.
BareGrid::BareGrid() : table_(kGridRows, kGridColumns) {
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      table_.setItem(row, column, new QTableWidgetItem);
    }
  }
  table_.resize(505, 217);
  table_.show();
}

void BareGrid::SetTexts(const CellTexts& texts) {
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      table_.item(row, column)
          ->setText(texts[static_cast<std::size_t>(row * kGridColumns + column)]);
    }
  }
}

std::vector<std::string> BareGrid::ReadTexts() const {
  std::vector<std::string> texts;
  texts.reserve(kGridRows * kGridColumns);
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      texts.push_back(table_.item(row, column)->text().toStdString());
    }
  }
  return texts;
}

// The canvas owns the labels and deletes them; the vector only points at them.
BareLabels::BareLabels(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) labels_.push_back(new QLabel(&canvas_));
}

void BareLabels::Set(const std::vector<LabelState>& states) {
  for (std::size_t i = 0; i < states.size(); ++i) {
    QLabel* label = labels_[i];
    label->setText(states[i].text);
    label->move(states[i].at);
    // After setText, as the size follows from the text.
    label->adjustSize();
    label->setVisible(states[i].shown);
  }
}

// isHidden() tells a label's own state; isVisible() would be false for all of them while their
// window is hidden.
std::vector<LabelState> StatesOf(const std::vector<QLabel*>& labels) {
  std::vector<LabelState> states;
  for (const QLabel* label : labels)
    states.push_back({label->text(), label->pos(), !label->isHidden()});
  return states;
}

BareCheckBoxes::BareCheckBoxes(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) boxes_.push_back(new QCheckBox(&page_));
}

void BareCheckBoxes::Set(const std::vector<bool>& ticks) {
  for (std::size_t i = 0; i < ticks.size(); ++i) boxes_[i]->setChecked(ticks[i]);
}

}  // namespace bench
