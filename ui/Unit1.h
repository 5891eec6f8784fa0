#pragma once

#include <QTabWidget>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "dialog_reporter.h"
#include "dialogs.h"
#include "mission_page.h"
#include "moddata/mission_record.h"
#include "moddata/mod_folder.h"
#include "moddata/race_tables.h"
#include "packages_page.h"
#include "process_hooks.h"
#include "race_designer_page.h"

namespace ui {

class MapPictureLoad;
class TForm2;

// The main window: five pages over the mod's files in one game folder.
class TForm1 : public QWidget {
 public:
  TForm1(const std::filesystem::path& gameFolder, Dialogs& dialogs, ProcessHooks hooks);

  // The start-up sequence after the window is built: the installation check,
  // then every page loads and shows its first state. False when the program
  // must end at once because the mod is not installed. Errors propagate to the
  // caller's guard.
  bool Start();

  // Start-up step after Start: the map window over the picture being loaded,
  // hidden until a View button shows it. Throws when the picture cannot be loaded.
  void CreateMapWindow(MapPictureLoad& picture);
  // Both View buttons: shows the map without blocking this window and brings it
  // to the front; it is drawn anew only when it was hidden.
  void Button11Click();

  // The mission page's buttons: the pause switch, the reset of the whole mod
  // (which ends the process) and the two package test setters.
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();

  // Both package pages from the four package files; neither when one failed to read.
  void ShowPackageFlags();
  // The statistics panels of both designer pages.
  void ShowStats();

  QTabWidget* PageControl1;
  PackagesPage* TabSheet1;      // "A Packages"
  PackagesPage* TabSheet2;      // "B Packages"
  MissionPage* TabSheet3;       // "Vantorra"
  RaceDesignerPage* TabSheet5;  // "Race Design North"
  RaceDesignerPage* TabSheet6;  // "Race Design South"
  TForm2* Form2 = nullptr;      // the map window, a window of its own owned by this one

 private:
  void ShowMissionStatus();
  void ShowPauseSwitchCaption(bool paused);
  void SetTestPackages(int packages);
  // What the map plots: the content of the designer page shown, if one is.
  std::optional<moddata::RacePageContent> ActiveRaceContent() const;

  Dialogs& dialogs_;
  DialogReporter reporter_;
  moddata::ModFolder folder_;
  moddata::RaceTables raceTables_;         // both race sets, for the whole run
  moddata::MissionBlock missionBuffer_{};  // pause switch and test setters, whole run
  ProcessHooks hooks_;
};

}  // namespace ui
