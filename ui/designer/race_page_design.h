#pragma once

#include <array>

#include "moddata/races/race_set.h"
#include "race_stats_panel.h"

namespace ui {

// What tells the North and the South designer page apart: the names of their
// controls, the threshold captions and the end of the reference list.
struct RacePageDesign {
  const char* page;
  const char* nameEdit;
  const char* selector;
  const char* saveButton;
  std::array<const char*, 3> thresholdCaptions;  // by Medal
  std::array<const char*, 3> minutesEdits;       // by Medal
  std::array<const char*, 3> secondsEdits;       // by Medal
  std::array<const char*, 3> startEdits;         // X, Y, Z
  const char* grid;
  const char* loadTextButton;
  const char* viewButton;
  const char* referenceList;
  bool referenceListEndsEmpty;
  const char* problemsLine;  // under the grid: the race checks' findings
  StatsPanelDesign stats;
};

const RacePageDesign& DesignOf(moddata::RaceSet set);

}  // namespace ui
