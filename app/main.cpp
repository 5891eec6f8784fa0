#include <QApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dialogs.h"
#include "look.h"
#include "startup.h"

// The panel works on the game folder it is started in; it takes no arguments
// and ends with exit code 0 in every case.
int main(int argc, char* argv[]) {
  // A write past a file-size limit then fails with an error the panel reports,
  // instead of killing the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  ui::ApplyDesignedLook(app);
  ui::QtDialogs dialogs;
  std::error_code ec;
  const std::filesystem::path gameFolder = std::filesystem::current_path(ec);
  const ui::ProcessHooks hooks{[] { std::this_thread::sleep_for(std::chrono::seconds(1)); },
                               [](int exitCode) { std::_Exit(exitCode); }};
  const auto form = ui::StartPanel(gameFolder, dialogs, hooks);
  if (!form) return 0;
  form->show();
  QApplication::exec();
  return 0;
}
