#pragma once

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/race_document.h"
#include "moddata/files/mod_folder.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_page_content.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_tables.h"
#include "race_changed_bar.h"
#include "race_page_controls.h"
#include "ui/common/designer_view.h"
#include "ui/common/dialog_reporter.h"
#include "ui/common/dialogs.h"
#include "ui/common/lazy_page.h"

namespace ui {

class CheckpointEditing;
class DraftBinding;
class RaceFileWatch;
class RaceMarks;

// What both designer pages work on: the game folder and the reporter of its
// failures, the race tables of both sets (a load or save of either set moves
// both start files), the message boxes, and what the window does for a page:
// ShowStats, which refreshes the statistics panels of both pages; showModified,
// after a page's unsaved changes may have come or gone; raceShown, after a page
// has shown another race; showMap, the map window brought forward.
struct RaceDesignerContext {
  const moddata::ModFolder& folder;
  DialogReporter& reporter;
  moddata::RaceTables& tables;
  Dialogs& dialogs;
  std::function<void()> showStats;
  std::function<void()> showModified;
  std::function<void()> raceShown;
  std::function<void()> showMap;  // the View button
};

// A race designer page, bound to one race set. The North and South pages are
// two instances; their differences (names of controls, captions) are data.
class RaceDesignerPage : public QWidget, public DesignerView, public LazyPage {
 public:
  RaceDesignerPage(moddata::RaceSet raceSet, const RaceDesignerContext& context,
                   QWidget* parent = nullptr);

  // The race index k (0..49) of the race number selector.
  int RaceIndex() const { return selectedRace_; }
  // The race index of the race the page shows: the selector's but while a pick
  // waits for the user to settle the page's unsaved changes.
  int ShownRace() const { return document_->RaceIndex(); }
  // "North race 7": the race the page shows, as messages name it.
  QString ShownRaceName() const;

  // Replaces the names list with the set's names file.
  void LoadNames();
  // Selects race index k without running the selection handler.
  void SelectRaceQuietly(int raceIndex);
  // Selects race index k as the user would: the page shows it once its
  // unsaved changes are settled.
  void PickRace(int raceIndex);
  // The race name edit takes the names list's line for the selected race.
  void ShowRaceName();

  // The set's table operations, for the race the selector shows. Showing a
  // race makes a new document of it, with a fresh history.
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
  // shown as one step; a file not found shows the stored race again, and a
  // cancelled choice changes nothing.
  void LoadTextClick();

  // The race the page shows, the one copy every view draws and edits.
  document::RaceDocument& Document() const override { return *document_; }
  // Puts a draft on the page as one step, as typing would (a recovered session).
  void RestoreDraft(const document::RaceDraft& draft);

  // The set's race names, as read at start-up or since.
  moddata::NamesList names = moddata::DefaultNamesList();  // LMDStrList1 / LMDStrList2

  // The page's controls, which are built by Build: a page not in front at
  // start-up is built after the window's first paint, or at once when it is
  // brought forward before. Until then the page keeps its race in its document
  // and shows it when built.
  void Build() override;
  bool IsBuilt() const { return controls_.has_value(); }
  // The controls, the page built first if it was not.
  const RacePageControls& Controls();

  // What the page shows of its race, saved or not: the thresholds as the boxes
  // hold them, the start and the grid as texts.
  const moddata::RacePageContent& Content() const { return document_->Content(); }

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
  int PlacementRow() const override;
  // Writes a point's X and Y ("%.5f") into the start edits (row 0) or grid row
  // `row`, as one step of the page's history; Z and the car id stay, but for a
  // row that held nothing, which takes those of the row before (PlacePoint).
  void SetPoint(int row, const moddata::WorldPoint& point) override;
  // A new grid row `row` (1..100) at a place, later rows moving down as the
  // grid's Insert does, with its question; one step of the page's history.
  void InsertPoint(int row, const moddata::WorldPoint& point) override;
  // Grid row `row` goes, later rows moving up, as the grid's Delete does.
  void DeleteCheckpoint(int row) override;
  // The grid row after `row` becomes current and selected, so that points placed
  // one after the other lay out a race; after the start, row 1.
  void SelectRowAfter(int row) override;
  // Calls `moved` whenever the grid's current cell or the focus moves, so the
  // row a point would go to (PlacementRow) may have changed.
  void WhenPlacementRowMoves(QObject* context, const std::function<void()>& moved);
  // Calls `edited` whenever the race the page shows changes, typed or written,
  // and when the page shows another race.
  void WhenRaceEdited(QObject* context, const std::function<void()>& edited);
  // The map picture's area on the world, once it is known: the checks mark
  // points off it from then on.
  void SetMapArea(const moddata::WorldArea& area);

  // Brings a text the user must correct into view: the grid cell made current
  // and selected, the start edit or threshold box focused with its text selected.
  void ShowField(const moddata::PageField& field) override;
  // The window grew by `growth` beyond its designed size: the grid takes it all.
  void GrowGrid(QSize growth);

  // The history of the race shown: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z anywhere
  // on the page, a field's own undo included.
  void Undo() override;
  void Redo() override;
  RaceChangedBar* changedBar;  // RaceChangedBar1 / RaceChangedBar2: the race changed on disk

 private:
  // A new document for race `raceIndex` as the tables hold it; the views follow it.
  void OpenDocument(int raceIndex);
  // Undo and redo of the race's history, on the page; the grid's menu takes them when built.
  void AddHistoryActions();
  // What the built controls do, and what they tell the page.
  void ConnectControls();
  // The race checks on what the page shows, if it is built.
  void ShowMarks();
  // Whether another program changed the race's own bytes since the page loaded
  // or saved it; asks what to do then. True when the Save may write.
  [[nodiscard]] bool MayOverwriteDisk();
  // The race as its files hold it now, as one step.
  void ReloadFromDisk();
  // The race's files changed on disk: while nothing is unsaved, the bar offers
  // the new version when the race's own bytes changed.
  void LookForChangeOnDisk();
  // The set's names file as it is now; none when it cannot be read.
  std::optional<moddata::NamesList> ReadNamesQuietly() const;
  // A threshold box still being typed in takes the value it shows.
  void TakeTypedThresholds();
  // And the grid's open editor its text.
  void TakeTypedText();
  void ConnectPlacementRowMoves(QObject* context, const std::function<void()>& moved);
  // Save without its question: the race shown into the tables and its files.
  // True when every file took it; a text that is no number, a snapshot the
  // user would not go on without or a file that failed leaves it unsaved.
  [[nodiscard]] bool SaveShownRace();

  moddata::RaceSet raceSet_;
  RaceDesignerContext context_;
  std::optional<RacePageControls> controls_;  // once built
  int selectedRace_ = 0;                      // the race selector's index, built or not
  QSize gridGrowth_;                          // what the window grew by beyond its designed size
  std::optional<moddata::WorldArea> mapArea_;
  // Who waits for the placement row to move, told from the moment the grid is built.
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> placementRowMoved_;
  CheckpointEditing* editing_ = nullptr;  // the grid's edits, also for the map's route tools
  RaceMarks* marks_ = nullptr;            // the race checks on what the page shows
  document::RaceDocument* document_ = nullptr;
  QAction* undo_;  // the race's history, on the page and in the grid's menu
  QAction* redo_;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> raceEdited_;
  DraftBinding* binding_ = nullptr;     // the fields show the document and type into it
  RaceFileWatch* fileWatch_ = nullptr;  // the race's files on disk
  QTimer modifiedCheck_;                // one look for unsaved changes after a burst of edits
  QTimer marksCheck_;                   // and one run of the race checks
};

}  // namespace ui
