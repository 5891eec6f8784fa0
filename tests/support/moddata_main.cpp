#include <gtest/gtest.h>

#include <clocale>
#include <csignal>

int main(int argc, char** argv) {
  // Take the locale from the environment as the program does (Qt sets it), so a
  // run under a comma-decimal locale proves the texts do not depend on it.
  std::setlocale(LC_ALL, "");
  std::signal(SIGXFSZ, SIG_IGN);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
