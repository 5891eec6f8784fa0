#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "moddata/mod_folder.h"
#include "moddata/names_file.h"
#include "moddata/race_set.h"

namespace ui {

// A race designer page, bound to one race set. The North and South pages are
// two instances; their differences (names of controls, captions) are data.
class RaceDesignerPage : public QWidget {
 public:
  RaceDesignerPage(moddata::RaceSet raceSet, QWidget* parent = nullptr);

  moddata::RaceSet raceSet() const { return raceSet_; }
  // The race index k (0..49) of the race number selector.
  int RaceIndex() const { return raceSelector->currentIndex(); }

  // Replaces the names list with the set's names file.
  void LoadNames(const moddata::ModFolder& folder);
  // Selects race index k without running the selection handler.
  void SelectRaceQuietly(int raceIndex);
  // The race name edit takes the names list's line for the selected race.
  void ShowRaceName();

  QLineEdit* raceNameEdit;   // MaskEdit1 / MaskEdit2
  QLabel* raceNumberCaption;
  QComboBox* raceSelector;   // ComboBox1 / ComboBox2
  moddata::NamesList names = moddata::DefaultNamesList();  // LMDStrList1 / LMDStrList2

 private:
  moddata::RaceSet raceSet_;
};

}  // namespace ui
