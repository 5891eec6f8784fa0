#include <QApplication>
#include <QTimer>
#include <cstring>

#include "app/panel_program.h"
#include "first_paint.h"
#include "ui/Unit1.h"
#include "ui/map/Unit2.h"

namespace {

// Ends the event loop once the map window has its decoded picture: how long
// the map takes to be ready after the program starts.
void QuitWhenTheMapIsReady(QWidget& mainWindow) {
  auto& form = dynamic_cast<ui::TForm1&>(mainWindow);
  auto* poll = new QTimer(&form);
  QObject::connect(poll, &QTimer::timeout, &form, [&form, poll] {
    if (form.Form2 == nullptr || !form.Form2->HasPicture()) return;
    poll->stop();
    bench::ReportSinceLaunch("map_ready");
    QCoreApplication::quit();
  });
  poll->start(1);
}

}  // namespace

// The program's own start-up in the current directory, ended at the first paint
// of whatever window comes first (the main window, or the box that ends
// start-up), or with --until-map-ready once the map picture is decoded.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--until-map-ready") == 0) {
    return app::RunPanel(app, {}, QuitWhenTheMapIsReady);
  }
  bench::QuitAtFirstPaint(app);
  return app::RunPanel(app);
}
