#include <QApplication>
#include <iostream>

#include "command_line.h"
#include "moddata/files/disk_steps.h"
#include "panel_program.h"

// The panel works on the game folder it is started in, or the one its command
// line names or has the user choose. The arguments are read before the window
// system is, so --help and --version need no display.
int main(int argc, char* argv[]) {
  moddata::TreatFileSizeLimitAsError();
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const app::PanelOptions options = app::ParsePanelArguments(arguments, std::cout, std::cerr);
  if (options.exitCode) return *options.exitCode;
  if (const auto refused = app::RefuseMissingGameFolder(options, std::cerr)) return *refused;
  QApplication app(argc, argv);
  // Lets a desktop match the window to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vantorra.Panel"));
  return app::RunPanel(app, options);
}
