#pragma once

#include <QTabWidget>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "moddata/files/mod_folder.h"
#include "moddata/mission/mission_record.h"
#include "moddata/races/race_tables.h"
#include "ui/common/dialog_reporter.h"
#include "ui/common/dialogs.h"
#include "ui/common/process_hooks.h"
#include "ui/designer/race_designer_page.h"
#include "ui/mission/mission_page.h"
#include "ui/mission/packages_page.h"

namespace ui {

class MapPictureLoad;
class TForm2;

// The main window: five pages over the mod's files in one game folder.
class TForm1 : public QWidget {
 public:
  TForm1(const std::filesystem::path& gameFolder, Dialogs& dialogs, ProcessHooks hooks);
  ~TForm1() override;

  // The start-up sequence after the window is built, on an installed mod: every
  // page loads and shows its first state. Errors propagate to the caller's guard.
  void Start();

  // Start-up step after Start: the map window, hidden until a View button shows
  // it, over the picture being read. Throws when the picture's header refuses
  // it; a picture whose data turn out damaged later ends the program then, after
  // the standard error box.
  void CreateMapWindow(std::unique_ptr<MapPictureLoad> picture);
  // Both View buttons: shows the map without blocking this window and brings it
  // to the front; it is drawn anew only when it was hidden. While the picture
  // is still being decoded, waits for it first.
  void Button11Click();

  // The mission page's buttons: the pause switch, the reset of the whole mod
  // (which ends the process) and the two package test setters.
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();

  // The program must end now (SIGTERM): what the designer pages hold unsaved
  // goes to the game folder's recovery file, then the process ends.
  void KeepUnsavedAndEnd();
  // At start-up: each race left unsaved when the program last had to end is
  // offered back, and restored on the page as one step when the user says Yes.
  void OfferRecoveredDrafts();

  // Both package pages from the four package files; neither when one failed to read.
  void ShowPackageFlags();
  // The statistics panels of both designer pages.
  void ShowStats();
  // Every page not built yet is built: queued by the window's first paint, so
  // a window that is never shown has all its pages only when this is called.
  void BuildPagesNotInFront();

  QTabWidget* PageControl1;
  PackagesPage* TabSheet1;      // "A Packages"
  PackagesPage* TabSheet2;      // "B Packages"
  MissionPage* TabSheet3;       // "Vantorra"
  RaceDesignerPage* TabSheet5;  // "Race Design North"
  RaceDesignerPage* TabSheet6;  // "Race Design South"
  TForm2* Form2 = nullptr;      // the map window, a window of its own owned by this one

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The first paint: what the pages not in front still lack is built just after it.
  void paintEvent(QPaintEvent* event) override;

 private:
  // Asks about each designer page's unsaved changes, bringing it to the front:
  // true when none is left unsaved by the user's wish or a failed Save.
  bool SettleUnsavedPages();
  void ShowMissionStatus();
  void ShowPauseSwitchCaption(bool paused);
  void SetTestPackages(int packages);
  // The page the map plots and places points on: the designer page shown, if one is.
  RaceDesignerPage* ActiveRacePage() const;
  // Another page came to the front, or a page showed another race: the map
  // follows, or tells that it shows a race no longer current.
  void ActiveRaceChanged();
  // Gives the map window its picture once it is decoded, waiting for it when
  // need be. False when it cannot be had: the error has been shown and the
  // program ended.
  bool TakeMapPicture();
  // The page brought forward is built, if it was not yet.
  void BuildPageInFront();

  Dialogs& dialogs_;
  DialogReporter reporter_;
  moddata::ModFolder folder_;
  moddata::RaceTables raceTables_;         // both race sets, for the whole run
  moddata::MissionBlock missionBuffer_{};  // pause switch and test setters, whole run
  ProcessHooks hooks_;
  std::unique_ptr<MapPictureLoad> mapPicture_;  // until the map window has its picture
  bool painted_ = false;                        // the first paint has happened
};

}  // namespace ui
