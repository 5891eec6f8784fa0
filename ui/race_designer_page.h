#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "checkpoint_grid.h"
#include "dialog_reporter.h"
#include "dialogs.h"
#include "moddata/map_calibration.h"
#include "moddata/mod_folder.h"
#include "moddata/names_file.h"
#include "moddata/race_page_content.h"
#include "moddata/race_set.h"
#include "moddata/race_tables.h"
#include "page_history.h"
#include "problems_line.h"
#include "race_name_edit.h"
#include "race_stats_panel.h"
#include "spin_edit.h"

namespace ui {

class CheckpointEditing;
class RaceMarks;

// What both designer pages work on: the game folder and the reporter of its
// failures, the race tables of both sets (a load or save of either set moves
// both start files), the message boxes, and what the window does for a page:
// ShowStats, which refreshes the statistics panels of both pages; showModified,
// after a page's unsaved changes may have come or gone; raceShown, after a page
// has shown another race.
struct RaceDesignerContext {
  const moddata::ModFolder& folder;
  const DialogReporter& reporter;
  moddata::RaceTables& tables;
  Dialogs& dialogs;
  std::function<void()> showStats;
  std::function<void()> showModified;
  std::function<void()> raceShown;
};

// A race designer page, bound to one race set. The North and South pages are
// two instances; their differences (names of controls, captions) are data.
class RaceDesignerPage : public QWidget {
 public:
  RaceDesignerPage(moddata::RaceSet raceSet, const RaceDesignerContext& context,
                   QWidget* parent = nullptr);

  // The race index k (0..49) of the race number selector.
  int RaceIndex() const { return raceSelector->currentIndex(); }
  // The race index of the race the page shows: the selector's but while a pick
  // waits for the user to settle the page's unsaved changes.
  int ShownRace() const { return shownRace_; }
  // "North race 7": the race the page shows, as messages name it.
  QString ShownRaceName() const;

  // Replaces the names list with the set's names file.
  void LoadNames();
  // Selects race index k without running the selection handler.
  void SelectRaceQuietly(int raceIndex);
  // The race name edit takes the names list's line for the selected race.
  void ShowRaceName();

  // The set's table operations, for the race the selector shows. Showing a
  // race starts a fresh history of the page's edits.
  void ClearRaceTables();
  void LoadRaceFiles();
  void ShowRace();
  // This page's statistics panel; the window's ShowStats runs it for both pages.
  void ShowStats();

  // ComboBox1Change / ComboBox2Change: shows the race picked. Unsaved changes
  // are first saved, dropped or kept with the race, as the user answers.
  void RaceNumberChange();
  // Button3Click / Button4Click: clears the selected race's results after a question.
  void ResetStatsClick();
  // Button1Click / Button2Click: after a question, the page into the tables, the
  // race files, the race text file and the names file.
  void SaveClick();
  // Button5Click / Button6Click: a race text file the user picks into the race
  // shown, then the page shows the tables again (also when nothing was read).
  void LoadTextClick();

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
  moddata::NamesList names = moddata::DefaultNamesList();  // LMDStrList1 / LMDStrList2

  // What the page shows of its race, saved or not: the thresholds as the boxes
  // hold them, the start and the grid as texts.
  moddata::RacePageContent Content() const;

  // Whether what the page shows differs from what it last loaded or saved: its
  // content and the race name. Text still being typed counts, once taken as
  // leaving its box would take it.
  bool HasUnsavedChanges();
  // The same without taking what is being typed, for the window's modified mark.
  bool ShowsUnsavedChanges() const;
  // Before the page's content would go (a pick, the window closed): with
  // unsaved changes, asks whether to save them first. True when the content
  // may go: nothing was unsaved, it was saved, or the user chose to discard
  // it; false when the user cancelled or the save did not write it all.
  bool SettleUnsavedChanges();

  // Where a point placed on the map goes: the grid's current row (1..100), or
  // 0, the start edits, when one of those was the last to have the focus or
  // no grid row is current.
  int PlacementRow() const;
  // Writes a point's X and Y ("%.5f") into the start edits (row 0) or grid row
  // `row`, as one step of the page's history; Z and the car id stay.
  void SetPoint(int row, const moddata::WorldPoint& point);
  // A new grid row `row` (1..100) at a place, later rows moving down as the
  // grid's Insert does, with its question; one step of the page's history.
  void InsertPoint(int row, const moddata::WorldPoint& point);
  // Grid row `row` goes, later rows moving up, as the grid's Delete does.
  void DeleteCheckpoint(int row);
  // The grid row after `row` becomes current and selected, so that points placed
  // one after the other lay out a race; after the start, row 1.
  void SelectRowAfter(int row);
  // Calls `moved` whenever the grid's current cell or the focus moves, so the
  // row a point would go to (PlacementRow) may have changed.
  void WhenPlacementRowMoves(QObject* context, const std::function<void()>& moved);
  // Calls `edited` whenever the start or a grid cell changes, typed or written.
  void WhenPointsEdited(QObject* context, const std::function<void()>& edited);
  // The map picture's area on the world, once it is known: the checks mark
  // points off it from then on.
  void SetMapArea(const moddata::WorldArea& area);
  RaceMarks* marks = nullptr;  // the race checks on what the page shows

  // Brings a text the user must correct into view: the grid cell made current
  // and selected, the start edit or threshold box focused with its text selected.
  void ShowField(const moddata::PageField& field);
  // The window grew by `growth` beyond its designed size: the grid takes it all.
  void GrowGrid(QSize growth);

  PageHistory* history;  // undo and redo of the page's texts

 private:
  void ShowContent(const moddata::RacePageContent& content);
  // A threshold box still being typed in takes the value it shows.
  void TakeTypedThresholds();
  // Save without its question: the race shown into the tables and its files.
  // True when every file took it; a text that is no number, a snapshot the
  // user would not go on without or a file that failed leaves it unsaved.
  [[nodiscard]] bool SaveShownRace();

  moddata::RaceSet raceSet_;
  RaceDesignerContext context_;
  CheckpointEditing* editing_ = nullptr;  // the grid's edits, also for the map's route tools
  int shownRace_ = 0;
  moddata::RacePageContent savedContent_;  // what the page last loaded or saved
  QString savedName_;
  QTimer modifiedCheck_;  // one look for unsaved changes after a burst of edits
  QTimer marksCheck_;     // and one run of the race checks
};

}  // namespace ui
