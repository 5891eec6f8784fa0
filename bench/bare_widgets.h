#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "ui/designer/checkpoint_grid.h"

namespace bench {

// The texts of a checkpoint grid's 400 cells, row by row.
using CellTexts = std::vector<QString>;
CellTexts CellTextsOf(const ui::CheckpointGrid& grid);

// A plain table of the checkpoint grid's 100 x 4 cells, shown in a window of its
// own as large as the grid: the floor of showing or reading a race's cells.
class BareGrid {
 public:
  BareGrid();
  void SetTexts(const CellTexts& texts);
  // Every cell's text as the 8-bit text a race is collected from.
  std::vector<std::string> ReadTexts() const;

 private:
  QTableWidget table_;
};

// A label as a command leaves it: its text, where it stands, shown or not.
struct LabelState {
  QString text;
  QPoint at;
  bool shown = false;
};

// Plain labels on a hidden canvas, set as the given ones were: the floor of
// filling a panel of labels or placing a race's markers.
class BareLabels {
 public:
  explicit BareLabels(std::size_t count);
  void Set(const std::vector<LabelState>& states);

 private:
  QWidget canvas_;
  std::vector<QLabel*> labels_;
};

std::vector<LabelState> StatesOf(const std::vector<QLabel*>& labels);

// Plain check boxes on a hidden page: the floor of ticking the package pages.
class BareCheckBoxes {
 public:
  explicit BareCheckBoxes(std::size_t count);
  void Set(const std::vector<bool>& ticks);

 private:
  QWidget page_;
  std::vector<QCheckBox*> boxes_;
};

}  // namespace bench
