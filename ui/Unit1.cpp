#include "Unit1.h"

#include "moddata/block_file.h"
#include "moddata/mod_paths.h"
#include "placement.h"

namespace ui {
namespace {

constexpr int kMissionPageIndex = 2;
constexpr int kDesignedPageIndex = 4;

}  // namespace

TForm1::TForm1(const std::filesystem::path& gameFolder, Dialogs& dialogs)
    : PageControl1(Place<QTabWidget>(this, "PageControl1", {16, 24, 537, 521})),
      TabSheet1(new QWidget),
      TabSheet2(new QWidget),
      TabSheet3(new MissionPage),
      TabSheet5(new RaceDesignerPage(moddata::RaceSet::North)),
      TabSheet6(new RaceDesignerPage(moddata::RaceSet::South)),
      dialogs_(dialogs),
      reporter_(dialogs),
      folder_(gameFolder, reporter_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("GTA San Andreas Vantorra"));
  setFixedSize(569, 554);
  move(0, 0);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  PageControl1->addTab(TabSheet1, QStringLiteral("A Packages"));
  PageControl1->addTab(TabSheet2, QStringLiteral("B Packages"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Vantorra"));
  PageControl1->addTab(TabSheet5, QStringLiteral("Race Design North"));
  PageControl1->addTab(TabSheet6, QStringLiteral("Race Design South"));
  PageControl1->setCurrentIndex(kDesignedPageIndex);
}

bool TForm1::Start() {
  if (!moddata::FileExists(folder_, moddata::kMissionSavePath)) {
    Notice(dialogs_, QStringLiteral("Error"),
           QStringLiteral("Vantorra Mod not installed\r\nInstall Mod before running Application."));
    return false;
  }
  const std::initializer_list<RaceDesignerPage*> designers = {TabSheet5, TabSheet6};
  for (RaceDesignerPage* page : designers) page->LoadNames(folder_);
  for (RaceDesignerPage* page : designers) page->SelectRaceQuietly(0);
  for (RaceDesignerPage* page : designers) page->ShowRaceName();
  PageControl1->setCurrentIndex(kMissionPageIndex);
  ShowMissionStatus();
  ShowPauseSwitchCaption();
  return true;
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

}  // namespace ui
