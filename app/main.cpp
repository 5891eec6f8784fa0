#include <QApplication>

#include "panel_program.h"

// The panel works on the game folder it is started in; it takes no arguments
// and ends with exit code 0 in every case.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return app::RunPanel(app);
}
