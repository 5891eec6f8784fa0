#include <gtest/gtest.h>

#include <QApplication>
#include <csignal>
#include <cstdlib>

#include "ui/look.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);  // sets the process locale from the environment
  ui::ApplyDesignedLook(app);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
