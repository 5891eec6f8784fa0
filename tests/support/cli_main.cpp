#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#include "moddata/files/disk_steps.h"

int main(int argc, char** argv) {
  // One application for the whole run: the plot draws text, which needs it.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  moddata::TreatFileSizeLimitAsError();
  // The order of writes and syncs is tested through the disk-step hook; the
  // disk itself is never cut off, so its flushes would only cost time.
  moddata::SetSyncsReachTheDisk(false);
  QGuiApplication app(argc, argv);  // sets the process locale from the environment
  // The snapshots the commands keep go to a folder of this run, never the user's.
  const QTemporaryDir data;
  setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1);
  // Local times, as snapshots are listed, in one zone on every machine: an
  // hour east of UTC, so a listing that showed UTC would show.
  setenv("TZ", "CET-1", 1);
  tzset();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
