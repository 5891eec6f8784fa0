/*
 * Runs the main window: builds its tabs, fills them from the game folder and carries out the
 * mission buttons. The constructor creates the pages and connects their signals; Start then loads
 * names, races, package ticks and mission status into them. The designer pages share one set of
 * race tables and report back through callbacks, which the window passes on to the map window once
 * CreateMapWindow has made it. The mission buttons work inside RunGuarded and need a WriteTurn
 * from KeepCopyFirst before they change files. Unsaved race changes are settled before a close or
 * a reset.
 */
#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <utility>

#include "document/draft_recovery.h"
#include "moddata/files/block_file.h"
#include "moddata/files/mod_paths.h"
#include "moddata/mission/mission_controls.h"
#include "moddata/mission/mod_reset.h"
#include "moddata/mission/package_flags.h"
#include "moddata/store/command_files.h"
#include "moddata/store/snapshot_error.h"
#include "ui/common/guard.h"
#include "ui/common/placement.h"
#include "ui/common/snapshot_guard.h"
#include "ui/map/Unit2.h"
#include "ui/map/map_picture_load.h"

namespace ui {
namespace {

// The wait cursor while the user waits for something the window cannot go on without.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  // Qt stacks override cursors, so each one set needs exactly one restore. Doing it here covers
  // exceptions too, and a copy of the object would restore twice.
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

const QString kPauseCaption = QStringLiteral("Pause Vantorra / Enable Racing");
const QString kUnPauseCaption = QStringLiteral("Un-Pause Vantorra / Disable Racing");
constexpr QSize kDesignedSize(569, 554);
constexpr QSize kDesignedPageControlSize(537, 521);

const QString kRestartNotice =
    QStringLiteral("You must restart the game or reload a save game\r\n to finish this operation.");

}  // namespace

TForm1::TForm1(const std::filesystem::path& gameFolder, Dialogs& dialogs, ProcessHooks hooks)
    : PageControl1(Place<QTabWidget>(this, "PageControl1", {{16, 24}, kDesignedPageControlSize})),
      TabSheet1(new PackagesPage(moddata::Phase::A)),
      TabSheet2(new PackagesPage(moddata::Phase::B)),
      TabSheet3(new MissionPage),
      dialogs_(dialogs),
      reporter_(dialogs),
      folder_(gameFolder, reporter_),
      hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("Form1"));
  // "[*]": Qt's mark of unsaved changes, shown only while a page has some.
  setWindowTitle(QStringLiteral("GTA San Andreas Vantorra[*]"));
  // Opens at the designed size; larger, the designer pages' grids take the room.
  setMinimumSize(kDesignedSize);
  // The window is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
  // uses TabSheet5 and TabSheet6, which are created further down.
  resize(kDesignedSize);
  move(0, 0);
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  // Built here, once the folder and the race tables they work on exist.
  const RaceDesignerContext designer{
      .folder = folder_,
      .reporter = reporter_,
      .tables = raceTables_,
      .dialogs = dialogs_,
      .showStats = [this] { ShowStats(); },
      .showModified =
          [this] {
            // One mark serves both pages, so it is worked out from both: saving the North race
            // must not clear it while the South page still has changes.
            setWindowModified(TabSheet5->ShowsUnsavedChanges() || TabSheet6->ShowsUnsavedChanges());
          },
      .raceShown = [this] { ActiveRaceChanged(); },
      .showMap = [this] { Button11Click(); }};
  TabSheet5 = new RaceDesignerPage(moddata::RaceSet::North, designer);
  TabSheet6 = new RaceDesignerPage(moddata::RaceSet::South, designer);
  PageControl1->addTab(TabSheet1, QStringLiteral("A Packages"));
  PageControl1->addTab(TabSheet2, QStringLiteral("B Packages"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Vantorra"));
  PageControl1->addTab(TabSheet5, QStringLiteral("Race Design North"));
  PageControl1->addTab(TabSheet6, QStringLiteral("Race Design South"));
  PageControl1->setCurrentWidget(TabSheet6);  // as the window was designed
  // Connected after the tabs are added and the first one is chosen, so those steps run neither
  // slot. Qt calls slots in the order of connection: the page in front is built before the map
  // window hears of the change.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::BuildPageInFront);
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::ActiveRaceChanged);
  connect(TabSheet3->Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
  connect(TabSheet3->Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
  connect(TabSheet3->Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
  connect(TabSheet3->Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
}

TForm1::~TForm1() = default;

// Nothing is written when the window closes, so unsaved changes are settled first.
void TForm1::closeEvent(QCloseEvent* event) {
  if (!SettleUnsavedPages()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Asks North first, then South, and stops at the first page that is not settled. A page settled
// before that stays settled, even though the caller then gives up.
bool TForm1::SettleUnsavedPages() {
  for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) {
    // Starts as false, so a page counts as not settled if RunGuarded returns before the assignment
    // below was reached.
    bool settled = false;
    RunGuarded(dialogs_, [this, page, &settled] {
      if (page->HasUnsavedChanges()) PageControl1->setCurrentWidget(page);
      settled = page->SettleUnsavedChanges();
    });
    if (!settled) return false;
  }
  return true;
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At 669 x 654 the growth is 100 x 100 and the tabs become 637 x 621. It is measured from the
  // designed size each time, so repeated resizing does not add up errors.
  const QSize growth = size() - kDesignedSize;
  PageControl1->resize(kDesignedPageControlSize + growth);
  for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) page->GrowGrid(growth);
}

void TForm1::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // Queued: the user sees the window first; the pages behind follow at once.
  QMetaObject::invokeMethod(this, &TForm1::BuildPagesNotInFront, Qt::QueuedConnection);
}

void TForm1::BuildPageInFront() {
  // The cast gives null for a tab that is no LazyPage, and such a tab is left alone.
  if (auto* page = dynamic_cast<LazyPage*>(PageControl1->currentWidget())) page->Build();
}

void TForm1::BuildPagesNotInFront() {
  // This goes over the page in front as well, so Build can be called again on a page that
  // BuildPageInFront has already built.
  for (int index = 0; index < PageControl1->count(); ++index) {
    if (auto* page = dynamic_cast<LazyPage*>(PageControl1->widget(index))) page->Build();
  }
}

// Each step finishes on both designer pages before the next begins. Clearing has to come before
// LoadRaceFiles, or it would wipe what was just read, and ShowRace needs the loaded tables.
// Recovered drafts come last, so that they land on top of the loaded races and a restored page
// stays in front instead of TabSheet3.
void TForm1::Start() {
  const std::initializer_list<RaceDesignerPage*> designers = {TabSheet5, TabSheet6};
  for (RaceDesignerPage* page : designers) page->LoadNames();
  for (RaceDesignerPage* page : designers) page->SelectRaceQuietly(0);
  for (RaceDesignerPage* page : designers) page->ShowRaceName();
  for (RaceDesignerPage* page : designers) page->ClearRaceTables();
  for (RaceDesignerPage* page : designers) page->LoadRaceFiles();
  for (RaceDesignerPage* page : designers) page->ShowRace();
  ShowStats();
  PageControl1->setCurrentWidget(TabSheet3);
  ShowPackageFlags();
  ShowMissionStatus();
  ShowPauseSwitchCaption(moddata::IsMissionPaused(folder_));
  OfferRecoveredDrafts();
}

// Ends the process without asking: drafts of changed pages go into the recovery file, which
// OfferRecoveredDrafts reads at a later start. With no changes, no file is written.
void TForm1::KeepUnsavedAndEnd() {
  std::vector<document::RecoveredDraft> unsaved;
  for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) {
    if (!page->HasUnsavedChanges()) continue;
    const document::RaceDocument& race = page->Document();
    unsaved.push_back({race.Set(), race.RaceIndex(), race.Draft()});
  }
  try {
    if (!unsaved.empty()) {
      (void)document::WriteRecovery(document::RecoveryFileOf(folder_.root()), unsaved);
    }
  } catch (const moddata::SnapshotError&) {
    // No data folder to keep them in: nothing more can be done on the way out.
  }
  hooks_.endProcess(0);
}

void TForm1::OfferRecoveredDrafts() {
  std::filesystem::path file;
  try {
    file = document::RecoveryFileOf(folder_.root());
  } catch (const moddata::SnapshotError&) {
    // Without a path for the recovery file there is nothing to offer, and the start goes on.
    return;
  }
  for (const document::RecoveredDraft& recovered : document::ReadRecovery(file)) {
    if (!Confirm(dialogs_, document::RaceTitle(recovered.set, recovered.raceIndex) +
                               QStringLiteral(" has unsaved changes from the last session.\r\n"
                                              "Restore them?"))) {
      continue;
    }
    RaceDesignerPage* page = recovered.set == moddata::RaceSet::North ? TabSheet5 : TabSheet6;
    // The race is picked first, so the draft is restored onto the race it belongs to. If several
    // drafts are taken back, the page of the last one ends up in front.
    page->PickRace(recovered.raceIndex);
    page->RestoreDraft(recovered.draft);
    PageControl1->setCurrentWidget(page);
  }
  // Offered once: what was not taken back is gone, as the user chose.
  std::error_code ec;
  // Removed only after the loop, so the drafts are still on disk while the questions are open. The
  // error_code form does not throw, so a missing file does not disturb the start.
  std::filesystem::remove(file, ec);
}

// Both pages are ticked only when all four files were read.
void TForm1::ShowPackageFlags() {
  const auto flags = moddata::ReadPackageFlags(folder_);
  if (!flags) return;
  const moddata::PackageTicks ticks = moddata::TicksOf(*flags);
  TabSheet1->ShowTicks(ticks);
  TabSheet2->ShowTicks(ticks);
}

void TForm1::ShowStats() {
  TabSheet5->ShowStats();
  TabSheet6->ShowStats();
}

void TForm1::ShowMissionStatus() {
  // Without a record the page keeps what it showed before.
  const auto record = moddata::ReadMissionStatus(folder_);
  if (record) TabSheet3->ShowStatus(moddata::DescribeMission(*record));
}

void TForm1::ShowPauseSwitchCaption(bool paused) {
  TabSheet3->Button7->setText(paused ? kUnPauseCaption : kPauseCaption);
}

// A step that failed has shown its own box; the caption then stays as it is.
// Un-pausing tells the user before it changes the caption, pausing after.
void TForm1::Button7Click() {
  RunGuarded(dialogs_, [this] {
    // Read from the folder at every click, not from the caption, which can be out of date if the
    // files were changed elsewhere.
    const bool paused = moddata::IsMissionPaused(folder_);
    std::optional<WriteTurn> turn =
        KeepCopyFirst(dialogs_, reporter_, folder_, paused ? "Resume" : "Pause",
                      moddata::FilesPauseSwitchChanges());
    if (!turn) return;
    if (paused) {
      if (moddata::ResumeMission(folder_) == moddata::Outcome::Failed) return;
      turn.reset();  // written: the folder is free for others while the notice waits
      Notice(dialogs_, QStringLiteral("Error"), kRestartNotice);
      ShowPauseSwitchCaption(false);
    } else {
      // missionBuffer_ belongs to the window and is also handed to SetPackagesCollected. The wait
      // comes in as a hook, so the caller of the constructor decides how a second passes.
      if (moddata::PauseMission(folder_, missionBuffer_, hooks_.waitOneSecond) ==
          moddata::Outcome::Failed) {
        return;
      }
      turn.reset();
      ShowPauseSwitchCaption(true);
      Notice(dialogs_, QStringLiteral("Error"), kRestartNotice);
    }
  });
}

// The race tables in memory are not cleared: the process ends right after,
// before anything could show or save them. So the pages' unsaved changes are
// settled first; a Cancel ends the reset before its own question.
void TForm1::Button8Click() {
  if (!SettleUnsavedPages()) return;
  RunGuarded(dialogs_, [this] {
    if (!Confirm(dialogs_, QStringLiteral("This will re-install the mod from the start\r\n"
                                          "All Progress will be LOST!\r\nContinue?"))) {
      return;
    }
    // Taken after the question, so a refusal leaves before this step and no turn is held while the
    // box is open.
    std::optional<WriteTurn> turn =
        KeepCopyFirst(dialogs_, reporter_, folder_, "Reset", moddata::FilesResetModChanges());
    if (!turn) return;
    moddata::ResetMod(folder_);
    turn.reset();
    Notice(dialogs_, QStringLiteral("Error"),
           kRestartNotice + QStringLiteral("\r\nSoftware Exit..."));
    hooks_.endProcess(0);
  });
}

void TForm1::Button9Click() {
  SetTestPackages(100);
}

void TForm1::Button10Click() {
  SetTestPackages(200);
}

void TForm1::SetTestPackages(int packages) {
  RunGuarded(dialogs_, [this, packages] {
    std::optional<WriteTurn> turn = KeepCopyFirst(dialogs_, reporter_, folder_, "TestPackages",
                                                  moddata::FilesTestSetterChanges());
    if (!turn) return;
    // On failure the function leaves without the notice, so the user is not told that the packages
    // were set.
    if (moddata::SetPackagesCollected(folder_, missionBuffer_, packages) ==
        moddata::Outcome::Failed) {
      return;
    }
    turn.reset();
    Notice(dialogs_, QStringLiteral("Error"),
           QString::number(packages) + QStringLiteral(" Pacages set\r\n") + kRestartNotice);
  });
}

void TForm1::CreateMapWindow(std::unique_ptr<MapPictureLoad> picture) {
  // Checked before anything is created: if this throws, there is no map window and no picture is
  // kept.
  picture->CheckHeader();
  Form2 = new TForm2(this, picture->calibration(), dialogs_,
                     [this]() -> DesignerView* { return ActiveRacePage(); });
  for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) {
    page->WhenRaceEdited(Form2, [map = Form2, page] { map->RaceEdited(&page->Document()); });
    page->WhenPlacementRowMoves(Form2, [map = Form2, page] { map->PlacementRowMoved(page); });
  }
  // Stored before the callback is registered, because TakeMapPicture takes an empty mapPicture_ to
  // mean that the picture was already fetched.
  mapPicture_ = std::move(picture);
  mapPicture_->WhenDecoded(this, [this] { TakeMapPicture(); });
}

// Called both when decoding ends and when the user opens the map, whichever comes first. The first
// call moves the picture out of mapPicture_; later ones only report whether the map window has
// one.
bool TForm1::TakeMapPicture() {
  if (!mapPicture_) return Form2->HasPicture();
  const std::unique_ptr<MapPictureLoad> picture = std::move(mapPicture_);
  try {
    QImage image;
    {
      // The inner block ends the wait cursor before the picture is shown or, after an exception,
      // before the error box opens.
      const BusyCursor busy;
      image = picture->TakePicture();
    }
    // Worked out before the image is moved into the map window, since its size cannot be relied on
    // afterwards.
    const moddata::WorldArea area =
        moddata::WorldAreaOf(image.width(), image.height(), Form2->Calibration());
    Form2->ShowPicture(std::move(image));
    for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) page->SetMapArea(area);
    return true;
  } catch (const std::exception& error) {
    // As at start-up: the standard error box, then the end; never half a map.
    ShowStandardError(dialogs_, error.what());
    hooks_.endProcess(0);
    return false;
  }
}

void TForm1::ActiveRaceChanged() {
  // A page can report a shown race before CreateMapWindow has run; there is no map to tell then.
  if (Form2 != nullptr) Form2->ActiveRaceChanged();
}

// Gives null while a packages or mission tab is in front, so callers have to allow for no active
// race.
RaceDesignerPage* TForm1::ActiveRacePage() const {
  for (RaceDesignerPage* page : {TabSheet5, TabSheet6}) {
    if (PageControl1->currentWidget() == page) return page;
  }
  return nullptr;
}

void TForm1::Button11Click() {
  if (!TakeMapPicture()) return;
  Form2->show();
  // Clears only the minimised bit, so a maximised map window comes back maximised.
  Form2->setWindowState(Form2->windowState() & ~Qt::WindowMinimized);
  Form2->raise();
  Form2->activateWindow();
}

}  // namespace ui
