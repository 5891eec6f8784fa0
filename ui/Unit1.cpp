#include "Unit1.h"
#include "Unit2.h"

#include "moddata/block_file.h"
#include "moddata/mod_paths.h"
#include "moddata/package_flags.h"
#include "placement.h"
#include "race_map_texts.h"

namespace ui {
namespace {

constexpr int kMissionPageIndex = 2;
constexpr int kDesignedPageIndex = 4;

}  // namespace

TForm1::TForm1(const std::filesystem::path& gameFolder, Dialogs& dialogs)
    : PageControl1(Place<QTabWidget>(this, "PageControl1", {16, 24, 537, 521})),
      TabSheet1(new PackagesPage(moddata::Phase::A)),
      TabSheet2(new PackagesPage(moddata::Phase::B)),
      TabSheet3(new MissionPage),
      dialogs_(dialogs),
      reporter_(dialogs),
      folder_(gameFolder, reporter_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("GTA San Andreas Vantorra"));
  setFixedSize(569, 554);
  move(0, 0);
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  // Built here, once the folder and the race tables they work on exist.
  const RaceDesignerContext designer{folder_, raceTables_, dialogs_, [this] { ShowStats(); }};
  TabSheet5 = new RaceDesignerPage(moddata::RaceSet::North, designer);
  TabSheet6 = new RaceDesignerPage(moddata::RaceSet::South, designer);
  PageControl1->addTab(TabSheet1, QStringLiteral("A Packages"));
  PageControl1->addTab(TabSheet2, QStringLiteral("B Packages"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Vantorra"));
  PageControl1->addTab(TabSheet5, QStringLiteral("Race Design North"));
  PageControl1->addTab(TabSheet6, QStringLiteral("Race Design South"));
  PageControl1->setCurrentIndex(kDesignedPageIndex);
  for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) {
    connect(page->viewButton, &QPushButton::clicked, this, &TForm1::Button11Click);
  }
}

bool TForm1::Start() {
  if (!moddata::FileExists(folder_, moddata::kMissionSavePath)) {
    Notice(dialogs_, QStringLiteral("Error"),
           QStringLiteral("Vantorra Mod not installed\r\nInstall Mod before running Application."));
    return false;
  }
  SetupCheckpointGrids();
  const std::initializer_list<RaceDesignerPage*> designers = {TabSheet5, TabSheet6};
  for (RaceDesignerPage* page : designers) page->LoadNames();
  for (RaceDesignerPage* page : designers) page->SelectRaceQuietly(0);
  for (RaceDesignerPage* page : designers) page->ShowRaceName();
  for (RaceDesignerPage* page : designers) page->ClearRaceTables();
  for (RaceDesignerPage* page : designers) page->LoadRaceFiles();
  for (RaceDesignerPage* page : designers) page->ShowRace();
  ShowStats();
  PageControl1->setCurrentIndex(kMissionPageIndex);
  ShowPackageFlags();
  ShowMissionStatus();
  ShowPauseSwitchCaption();
  return true;
}

// Both pages are ticked only when all four files were read.
int TForm1::ShowPackageFlags() {
  const auto flags = moddata::ReadPackageFlags(folder_);
  if (!flags) return 1;
  const moddata::PackageTicks ticks = moddata::TicksOf(*flags);
  TabSheet1->ShowTicks(ticks);
  TabSheet2->ShowTicks(ticks);
  return 0;
}

void TForm1::SetupCheckpointGrids() {
  TabSheet5->checkpointGrid->WriteHeadings();
  TabSheet6->checkpointGrid->WriteHeadings();
}

void TForm1::ShowStats() {
  TabSheet5->ShowStats();
  TabSheet6->ShowStats();
}

int TForm1::ShowMissionStatus() {
  const auto record = moddata::ReadMissionStatus(folder_);
  if (!record) return 1;
  TabSheet3->ShowStatus(moddata::DescribeMission(*record));
  return 0;
}

void TForm1::ShowPauseSwitchCaption() {
  TabSheet3->Button7->setText(moddata::FileExists(folder_, moddata::kMissionBackupPath)
                                  ? QStringLiteral("Un-Pause Vantorra / Disable Racing")
                                  : QStringLiteral("Pause Vantorra / Enable Racing"));
}

void TForm1::CreateMapWindow() {
  Form2 = new TForm2(this, folder_, dialogs_,
                     [this] { return ActiveRaceMapTexts(*PageControl1, *TabSheet5, *TabSheet6); });
}

void TForm1::Button11Click() {
  Form2->show();
  Form2->setWindowState(Form2->windowState() & ~Qt::WindowMinimized);
  Form2->raise();
  Form2->activateWindow();
}

}  // namespace ui
