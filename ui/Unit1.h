#pragma once

#include <QTabWidget>
#include <QWidget>
#include <filesystem>

#include "dialog_reporter.h"
#include "dialogs.h"
#include "mission_page.h"
#include "moddata/mod_folder.h"
#include "race_designer_page.h"

namespace ui {

// The main window: five pages over the mod's files in one game folder.
class TForm1 : public QWidget {
 public:
  TForm1(const std::filesystem::path& gameFolder, Dialogs& dialogs);

  // The start-up sequence after the window is built: the installation check,
  // then every page loads and shows its first state. False when the program
  // must end at once because the mod is not installed. Errors propagate to the
  // caller's guard.
  bool Start();

  QTabWidget* PageControl1;
  QWidget* TabSheet1;           // "A Packages"
  QWidget* TabSheet2;           // "B Packages"
  MissionPage* TabSheet3;       // "Vantorra"
  RaceDesignerPage* TabSheet5;  // "Race Design North"
  RaceDesignerPage* TabSheet6;  // "Race Design South"

 private:
  int ShowMissionStatus();
  void ShowPauseSwitchCaption();

  Dialogs& dialogs_;
  DialogReporter reporter_;
  moddata::ModFolder folder_;
};

}  // namespace ui
