#include <gtest/gtest.h>

#include <clocale>

#include "moddata/files/disk_steps.h"

int main(int argc, char** argv) {
  // Take the locale from the environment as the program does (Qt sets it), so a
  // run under a comma-decimal locale proves the texts do not depend on it.
  std::setlocale(LC_ALL, "");
  moddata::TreatFileSizeLimitAsError();
  // The order of writes and syncs is tested through the disk-step hook; the
  // disk itself is never cut off, so its flushes would only cost time.
  moddata::SetSyncsReachTheDisk(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
