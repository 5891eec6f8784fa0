#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "checkpoint_grid.h"
#include "problems_line.h"
#include "race_name_edit.h"
#include "race_page_design.h"
#include "race_stats_panel.h"
#include "spin_edit.h"

namespace ui {

// The controls of a designer page, with their designed names and places.
struct RacePageControls {
  struct ThresholdRow {
    SpinEdit* minutes;
    SpinEdit* seconds;
  };

  RaceNameEdit* raceNameEdit;              // MaskEdit1 / MaskEdit2
  QComboBox* raceSelector;                 // ComboBox1 / ComboBox2
  QPushButton* saveButton;                 // Button1 / Button2
  std::array<ThresholdRow, 3> thresholds;  // by Medal: LMDSpinEdit1..6 / 7..12
  std::array<QLineEdit*, 3> startEdits;    // X, Y, Z: MaskEdit4..6 / 10..12
  CheckpointGrid* checkpointGrid;          // StringGrid1 / StringGrid2
  QPushButton* loadTextButton;             // Button5 / Button6
  QPushButton* viewButton;                 // Button11 / Button12
  QComboBox* referenceList;                // ComboBox3 / ComboBox4
  RaceStatsPanel* statsPanel;              // GroupBox1 / GroupBox2
  ProblemsLine* problemsLine;  // RaceProblems1 / RaceProblems2: the race checks' findings
};

// The designed size of the grid, which takes what the window grows by.
inline constexpr QSize kDesignedGridSize(505, 217);
// Where the grid sits on its page.
inline constexpr QPoint kGridPosition(16, 256);

// Builds the page's controls and their captions on `page`, as designed; the
// race selector lists the races 1 to 50 and none is selected yet.
RacePageControls BuildRacePageControls(QWidget& page, const RacePageDesign& design);

// The problems line under the grid, as wide as the grid is now.
void PlaceProblemsLine(const RacePageControls& controls);

}  // namespace ui
