#include <QApplication>

#include "app/panel_program.h"
#include "first_paint.h"

// The program's own start-up in the current directory, ended at the first paint
// of the main window.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return app::RunPanel(app, bench::QuitAtFirstPaint);
}
