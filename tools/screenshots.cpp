#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

#include "ui/Unit1.h"
#include "ui/common/dialogs.h"
#include "ui/common/look.h"
#include "ui/designer/race_designer_page.h"
#include "ui/map/Unit2.h"
#include "ui/startup.h"

// Renders the panel on the game folder it is started in, the way a user sees
// it, into PNG files: each page of the main window and the North page with the
// race checks' marks, then the map window with
// the North page's first race fitted and a zoomed view round its row 12.
// Usage: vantorra-screenshots OUTPUT_FOLDER
namespace {

void Save(QWidget& window, const QDir& folder, const char* name) {
  const QString file = folder.filePath(QString::fromLatin1(name));
  if (!window.grab().save(file)) {
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
    std::exit(1);
  }
  std::printf("%s\n", qPrintable(file));
}

void Click(QWidget& window, const char* button) {
  window.findChild<QToolButton*>(QString::fromLatin1(button))->click();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "Usage: vantorra-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  ui::ApplyDesignedLook(app);
  ui::QtDialogs dialogs;
  const ui::ProcessHooks hooks{
      .waitOneSecond = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); },
      .endProcess = [](int exitCode) { std::exit(exitCode == 0 ? 1 : exitCode); },
      .holdMapDecode = {}};
  const auto form = ui::StartPanel(std::filesystem::current_path(), dialogs, hooks);
  if (!form) return 1;
  form->show();
  const std::pair<QWidget*, const char*> pages[] = {
      {form->TabSheet3, "page-mission.png"},    {form->TabSheet1, "page-packages-a.png"},
      {form->TabSheet2, "page-packages-b.png"}, {form->TabSheet5, "page-race-north.png"},
      {form->TabSheet6, "page-race-south.png"},
  };
  for (const auto& [page, name] : pages) {
    form->PageControl1->setCurrentWidget(page);
    QApplication::processEvents();
    Save(*form, output, name);
  }
  form->PageControl1->setCurrentWidget(form->TabSheet5);
  // The race checks' marks: a car id that is no vehicle in row 3, and row 7's
  // X = 0 ending the race before the rows after it; then undone.
  ui::RaceDesignerPage& north = *form->TabSheet5;
  moddata::RacePageContent marked = north.Content();
  marked.checkpoints[2].carId = "9999";
  marked.checkpoints[6].x = "0";
  north.Document().Apply(QStringLiteral("Marks"), marked);
  north.Controls().checkpointGrid->setCurrentCell(0, 0);
  QApplication::processEvents();
  Save(*form, output, "page-race-marked.png");
  north.Undo();
  north.Controls().viewButton->click();  // waits for the picture
  ui::TForm2& map = *form->Form2;
  QTimer::singleShot(0, &app, [&] {
    Click(map, "MapFitRace");
    QApplication::processEvents();
    Save(map, output, "map-fitted-race.png");
    // Row 12 current, ringed, at 141 % round its point.
    form->TabSheet5->findChild<QTableWidget*>(QStringLiteral("StringGrid1"))->setCurrentCell(11, 0);
    const moddata::PicturePoint row12 = map.route->Route().at(12);
    const QPoint onCanvas(static_cast<int>(row12.x * map.Zoom()),
                          static_cast<int>(row12.y * map.Zoom()));
    map.ZoomTo(std::sqrt(2.0), onCanvas + map.widget()->pos());
    QApplication::processEvents();
    Save(map, output, "map-zoomed.png");
    QApplication::quit();
  });
  return QApplication::exec();
}
